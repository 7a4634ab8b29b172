#include "Strings.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr std::pair<int, std::string_view> Table[] = {
    {MsgCannotCreate, "ファイル %s を作成できません"},
    {MsgUntitled, "無題"},
    {MsgSaveChanges, "ファイル %s は更新されています。保存しますか？"},
    {MsgCannotOpen, "ファイル %s は開けません"},
    {MsgCannotOverwrite, "ファイル %s を上書きできません"},
    {MsgAlreadyExists, "ファイル %s は既に存在します。置き換えますか？"},
    {MsgOutOfMemory, "メモリが足りません"},

    {MsgChangedOnDisk, "ファイル %s は他のプログラムによって変更されています。上書きしますか?"},
    {MsgNotRestored, "ファイル %s の書き込みに失敗し、元の内容に戻せませんでした。元の内容は %s に残っています。"},
    {MsgPartlyWritten, "ファイル %s への書き込みが途中で失敗しました。内容が不完全なおそれがあります。"},
    {MsgUnresolvableLink, "シンボリックリンク %s のリンク先がわからないため、保存できません"},
    {MsgCannotKeepCopy, "ファイル %s の元の内容を控える場所がないため、上書きできません"},
    {MsgCannotLaunchFor, "プログラムを起動できないため、ファイル %s を開けません"},
    {MsgCannotLaunch, "新しいウィンドウのプログラムを起動できません"},

    {MsgRestoreEdits, "ファイル %s には保存されていない変更が残っています。復元しますか?"},
    {MsgStaleJournal,
     "ファイル %s の保存されていない変更の記録は、今のファイルと合わないため使えません。記録は %s に残してあります。"},
    {MsgPartlyRestored, "ファイル %s の保存されていない変更は、記録が傷んでいたため途中までしか復元できませんでした"},
    {MsgJournalOff, "保存されていない変更を %s に記録できないため、記録を止めます。編集は続けられますが、"
                    "プログラムが異常終了すると変更は失われます。"},

    {MsgAddressOutOfRange, "アドレス %s は範囲外です。"},
    {MsgAddressNotValid, "アドレス %s が正しくありません。"},
    {MsgNotFound, "「%s」は見つかりません。"},
    {MsgPatternEmpty, "検索する文字列を入力してください。"},
    {MsgPatternBadCharacter, "16進数の検索文字列に「%s」は使えません。使えるのは 0～9、A～F、?? と空白です。"},
    {MsgPatternOddDigits, "16進数の桁数が奇数です。1バイトは2桁で入力してください。"},
    {MsgPatternHalfWildcard, "「%s」は使えません。どのバイトにも一致させるには ?? と2文字続けてください。"},
    {MsgPatternOnlyWildcards, "?? だけでは検索できません。少なくとも1バイトは16進数で入力してください。"},
    {MsgPatternNotConvertible, "文字「%s」は %s に変換できません。"},

    {MsgEditCut, "切り取り(&T)"},
    {MsgEditCopy, "コピー(&C)"},
    {MsgEditPaste, "貼り付け(&P)"},
    {MsgEditSelectAll, "すべて選択(&A)"},
    {MsgEditSaveSelection, "選択範囲を保存(&S)..."},
    {MsgStateModified, "変更あり"},
    {MsgStateOverwrite, "上書き"},
    {MsgStateInsert, "挿入"},
    {MsgStateSelection, "選択: %s – %s (%s バイト)"},
    {MsgPasteBadCharacter, "クリップボードの「%s」は16進数として貼り付けられません。使えるのは 0～9、A～F "
                           "と空白、タブ、改行、コンマ、0x です。"},
    {MsgPasteOddDigits, "クリップボードの16進数の桁数が奇数です。1バイトは2桁で表してください。"},
    {MsgPasteTooLarge, "貼り付けるとファイルが 2 GiB (2,147,483,648 バイト) 以上になるため、貼り付けられません。"},
    {MsgCopiedRawOnly, "選択範囲が 64 MiB を超えるため、クリップボードにはバイナリのまま置きました。"
                       "16進数のテキストとしては貼り付けられません。"},
};

} // namespace

std::string_view LoadStr(int id) {
  const auto entry = std::find_if(std::begin(Table), std::end(Table), [id](const auto& e) { return e.first == id; });
  return entry == std::end(Table) ? std::string_view{} : entry->second;
}
