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
  MsgRestoreEditsMoved = 61105, // as 61101, for a file whose date or identity changed but not its bytes
  MsgJournalOffNotice = 61106,  // the short notice in the window for 61104

  // Starting.
  MsgNoDisplay = 61150,      // no connection to the display: printed, no window
  MsgDisplayUnset = 61151,   // the display's name when none is set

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

  // The command line, recent files, a file changed under the window.
  MsgUsage = 61600,           // what --help prints
  MsgUnknownOption = 61601,   // an option that is none of the program's
  MsgGoToWithoutFile = 61602, // --goto and no file
  MsgConfirmTitle = 61603,    // the title of a question that is no warning
  MsgChangedReload = 61604, // "ファイル %s は他のプログラムによって変更されました。再読み込みしますか？"
  MsgEditsWillBeLost = 61605, // after the question above, when there are unsaved edits
  MsgRecentFiles = 61606,     // the submenu of recent files
  MsgClearRecent = 61607,     // the command that empties it
};

// The text of a message; empty for a number the table does not hold.
std::string_view LoadStr(int id);
