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

  // Writing a value, the readings' byte order, the character pane's encoding.
  MsgWriteValueCommand = 61501,  // 編集 menu caption
  MsgWriteValueCaption = 61502,  // the dialog's caption
  MsgValueTypeLabel = 61503,     // "型(&T):"
  MsgValueLabel = 61504,         // "値(&V):"
  MsgTypeInt8 = 61505,           // the types in the list, in order
  MsgTypeInt16 = 61506,          //
  MsgTypeInt32 = 61507,          //
  MsgTypeInt64 = 61508,          //
  MsgTypeFloat32 = 61509,        //
  MsgTypeFloat64 = 61510,        //
  MsgTypeFloat80 = 61511,        //
  MsgLittleEndianChoice = 61512, // radio buttons
  MsgBigEndianChoice = 61513,    //
  MsgWriteButton = 61514,        // "書き込み"
  MsgCancelButton = 61515,       // "キャンセル"
  MsgValueOutOfRange = 61516,    // the field, the type, its lowest and highest value
  MsgValueNotValid = 61517,      // the field and the type
  MsgIntegerReading = 61518,     // a panel's reading of an integer width, named by its type
  MsgPanelTip = 61519,           // a panel's reading and the byte order in force
  MsgLittleEndian = 61520,       // the byte order, in tips and in the tool bar
  MsgBigEndian = 61521,          //
  MsgByteOrderTip = 61522,       // what the tool bar's byte order says
  MsgCharEncodingMenu = 61523,   // 表示 menu: the character pane's encoding
};

// The text of a message; empty for a number the table does not hold.
std::string_view LoadStr(int id);
