#include "Strings.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<int, std::string_view>, 7> Table{{
    {MsgCannotCreate, "ファイル %s を作成できません"},
    {MsgUntitled, "無題"},
    {MsgSaveChanges, "ファイル %s は更新されています。保存しますか？"},
    {MsgCannotOpen, "ファイル %s は開けません"},
    {MsgCannotOverwrite, "ファイル %s を上書きできません"},
    {MsgAlreadyExists, "ファイル %s は既に存在します。置き換えますか？"},
    {MsgOutOfMemory, "メモリが足りません"},
}};

} // namespace

std::string_view LoadStr(int id) {
  const auto entry = std::find_if(Table.begin(), Table.end(), [id](const auto& e) { return e.first == id; });
  return entry == Table.end() ? std::string_view{} : entry->second;
}
