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

  // Saving and launching, beyond the texts above.
  MsgChangedOnDisk = 61001,    // another program changed the file since it was loaded or saved
  MsgNotRestored = 61002,      // a write in place failed and the old bytes could not be put back
  MsgPartlyWritten = 61003,    // a device failed part-way
  MsgUnresolvableLink = 61004, // a symbolic link whose target cannot be made out
  MsgCannotKeepCopy = 61005,   // no room for a copy of the old bytes before a write in place
  MsgCannotLaunchFor = 61006,  // another instance for a file could not be started
  MsgCannotLaunch = 61007,     // another, empty instance could not be started

  // The journal of unsaved edits.
  MsgRestoreEdits = 61101,   // a journal fits the file just loaded: bring its edits back?
  MsgStaleJournal = 61102,   // a journal that does not fit the file, put aside
  MsgPartlyRestored = 61103, // a damaged journal gave back only its first steps
  MsgJournalOff = 61104,     // the journal cannot be written and is switched off

  // Go to and Find.
  MsgAddressOutOfRange = 61201,     // "アドレス %s は範囲外です。"
  MsgAddressNotValid = 61202,       // "アドレス %s が正しくありません。"
  MsgNotFound = 61203,              // "「%s」は見つかりません。"
  MsgPatternEmpty = 61204,          // nothing to search for
  MsgPatternBadCharacter = 61205,   // a character hexadecimal has no place for
  MsgPatternOddDigits = 61206,      // digits that do not make whole bytes
  MsgPatternHalfWildcard = 61207,   // "?" beside a digit
  MsgPatternOnlyWildcards = 61208,  // nothing but "??"
  MsgPatternNotConvertible = 61209, // a character the encoding has no bytes for

  // Selection, clipboard and insert mode.
  MsgEditCut = 61301,           // "切り取り(&T)"
  MsgEditCopy = 61302,          // "コピー(&C)"
  MsgEditPaste = 61303,         // "貼り付け(&P)"
  MsgEditSelectAll = 61304,     // "すべて選択(&A)"
  MsgEditSaveSelection = 61305, // "選択範囲を保存(&S)..."
  MsgStateModified = 61306,     // "変更あり"
  MsgStateOverwrite = 61307,    // "上書き"
  MsgStateInsert = 61308,       // "挿入"
  MsgStateSelection = 61309,    // "選択: %s – %s (%s バイト)"
  MsgPasteBadCharacter = 61310, // clipboard text that is no hexadecimal
  MsgPasteOddDigits = 61311,    // clipboard digits that do not make whole bytes
  MsgPasteTooLarge = 61312,     // a paste would make the document 2 GiB or more
  MsgCopiedRawOnly = 61313,     // a copy above 64 MiB offers no text form
};

// The text of a message; empty for a number the table does not hold.
std::string_view LoadStr(int id);
