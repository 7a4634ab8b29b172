#pragma once
// The message texts, looked up by number.

#include <string_view>

enum MessageId : int {
  MsgCannotCreate = 60060,    // "ファイル %s を作成できません"
  MsgUntitled = 60061,        // "無題"
  MsgSaveChanges = 60065,     // "ファイル %s は更新されています。保存しますか？"
  MsgCannotOpen = 60066,      // "ファイル %s は開けません"
  MsgCannotOverwrite = 60067, // "ファイル %s を上書きできません"
  MsgAlreadyExists = 60068,   // "ファイル %s は既に存在します。置き換えますか？"
  MsgOutOfMemory = 60239,     // "メモリが足りません"
};

// The text of a message; empty for a number the table does not hold.
std::string_view LoadStr(int id);
