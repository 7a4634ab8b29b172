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
  MsgRestoreEdits = 61101,      // a journal fits the file just loaded: bring its edits back?
  MsgStaleJournal = 61102,      // a journal that does not fit the file, put aside
  MsgPartlyRestored = 61103,    // a damaged journal gave back only its first steps
  MsgJournalOff = 61104,        // the journal cannot be written and is switched off
  MsgRestoreEditsMoved = 61105, // as 61101, for a file whose date or identity changed but not its bytes
  MsgJournalOffNotice = 61106,  // the short notice in the window for 61104

  // Starting.
  MsgNoDisplay = 61150,    // no connection to the display: printed, no window
  MsgDisplayUnset = 61151, // the display's name when none is set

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

  // The window's own words: box titles and buttons, menus, commands, dialogs.
  MsgTitleWarning = 62001,       // "警告"
  MsgTitleError = 62002,         // "エラー"
  MsgTitleInformation = 62003,   // "情報"
  MsgButtonYes = 62004,          // "はい(&Y)"
  MsgButtonNo = 62005,           // "いいえ(&N)"
  MsgButtonCancel = 62006,       // "キャンセル"
  MsgMenuFile = 62010,           // "ファイル(&F)"
  MsgMenuEdit = 62011,           // "編集(&E)"
  MsgMenuSearch = 62012,         // "検索(&S)"
  MsgMenuView = 62013,           // "表示(&V)"
  MsgMenuHelp = 62014,           // "ヘルプ(&H)"
  MsgActionNew = 62020,          // "新規作成(&N)"
  MsgActionOpen = 62021,         // "開く(&O)..."
  MsgActionSave = 62022,         // "上書き保存(&S)"
  MsgActionSaveAs = 62023,       // "名前を付けて保存(&A)..."
  MsgActionClose = 62024,        // "閉じる(&C)"
  MsgActionExit = 62025,         // "終了(&X)"
  MsgActionUndo = 62026,         // "元に戻す(&U)"
  MsgActionRedo = 62027,         // "やり直し(&R)"
  MsgActionFind = 62028,         // "検索(&F)..."
  MsgActionFindNext = 62029,     // "次を検索(&N)"
  MsgActionFindPrevious = 62030, // "前を検索(&P)"
  MsgActionGoTo = 62031,         // "指定位置へ移動(&G)..."
  MsgActionBigEndian = 62032,    // "ビッグエンディアン(&B)"
  MsgActionAbout = 62033,        // "バージョン情報(&A)..."
  MsgFindTitle = 62040,          // "検索"
  MsgFindPatternLabel = 62041,   // "検索する文字列(&N):"
  MsgFindHex = 62042,            // "16進数(&H)"
  MsgFindText = 62043,           // "テキスト(&T)"
  MsgFindEncodingLabel = 62044,  // "文字コード(&E):"
  MsgFindIgnoreCase = 62045,     // "大文字と小文字を区別しない(&I)"
  MsgFindNextButton = 62046,     // "次を検索"
  MsgSearching = 62047,          // "検索しています..."
  MsgGoToTitle = 62050,          // "指定位置へ移動"
  MsgGoToAddressLabel = 62051,   // "アドレス(&A):"
  MsgButtonOk = 62060,           // the OK of boxes and dialogs
  MsgAboutTitle = 62061,         // the About box's caption
  MsgAboutVersion = 62062,       // the About box's version line; %s is the version
  MsgAboutCopyright = 62063,     // the About box's copyright line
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
  MsgLittleEndianShort = 61524,  // the byte order as the tool bar's state line shows it
  MsgBigEndianShort = 61525,     //
  // The command line, recent files, a file changed under the window.
  MsgUsage = 61600,           // what --help prints
  MsgUnknownOption = 61601,   // an option that is none of the program's
  MsgGoToWithoutFile = 61602, // --goto and no file
  MsgConfirmTitle = 61603,    // the title of a question that is no warning
  MsgChangedReload = 61604, // "ファイル %s は他のプログラムによって変更されました。再読み込みしますか？"
  MsgEditsWillBeLost = 61605,    // after the question above, when there are unsaved edits
  MsgRecentFiles = 61606,        // the submenu of recent files
  MsgClearRecent = 61607,        // the command that empties it
  MsgGoToWithoutAddress = 61608, // "--goto=" with nothing after it
  // Selection, clipboard and insert mode.
  MsgEditCut = 61301,              // "切り取り(&T)"
  MsgEditCopy = 61302,             // "コピー(&C)"
  MsgEditPaste = 61303,            // "貼り付け(&P)"
  MsgEditSelectAll = 61304,        // "すべて選択(&A)"
  MsgEditSaveSelection = 61305,    // "選択範囲を保存(&S)..."
  MsgStateModified = 61306,        // "変更あり"
  MsgStateOverwrite = 61307,       // "上書き"
  MsgStateInsert = 61308,          // "挿入"
  MsgStateSelection = 61309,       // "選択: %s – %s (%s バイト)"
  MsgPasteBadCharacter = 61310,    // clipboard text that is no hexadecimal
  MsgPasteOddDigits = 61311,       // clipboard digits that do not make whole bytes
  MsgPasteTooLarge = 61312,        // a paste would make the document 2 GiB or more
  MsgCopiedRawOnly = 61313,        // a copy above 64 MiB offers no text form
  MsgSaveSelectionTitle = 61330,   // the caption of the dialog that names a saved selection
  MsgSelectionOverOwnFile = 61331, // a selection is never saved over the document's own file
  // Replace.
  MsgActionReplace = 61400,       // 検索 menu: the Replace dialog
  MsgReplaceTitle = 61401,        // the Replace dialog's caption
  MsgReplaceWithLabel = 61402,    // the replacement's field
  MsgReplaceFindNext = 61403,     // the Replace dialog's default button
  MsgReplaceButton = 61404,       // replaces the selected hit
  MsgReplaceAllButton = 61405,    // replaces every hit
  MsgButtonClose = 61406,         // closes a dialog that stays open between commands
  MsgReplacedCount = 61407,       // after Replace All; %s is the count
  MsgReplaceTooLarge = 61408,     // a replace would make the document 2 GiB or more
  MsgFieldProblem = 61409,        // a field of the Replace dialog and what is wrong in it
  MsgPatternField = 61410,        // the pattern's field, named in a problem
  MsgReplacementField = 61411,    // the replacement's field, named in a problem
  MsgReplacementWildcard = 61412, // ?? in a replacement
  // What a user would otherwise be left guessing about, and the menus that show the keys.
  MsgPasteNothing = 61701,     // the clipboard gave no bytes to paste
  MsgFileTooLarge = 61702,     // "ファイル %s は 2 GB 以上のため開けません。"
  MsgEditInsertMode = 61703,   // "挿入モード(&M)"
  MsgEncodingAscii = 61704,    // the 文字コード menu's items, in CharEncoding order
  MsgEncodingShiftJis = 61705, //
  MsgEncodingEucJp = 61706,    //
  MsgEncodingUtf8 = 61707,     //
  // The data inspector.
  MsgInspectorAction = 62200,         // 表示 menu: the data inspector, checkable
  MsgInspectorCaption = 62201,        // the inspector window's caption
  MsgInspectorNameColumn = 62202,     // the column of the readings' names
  MsgInspectorCutShort = 62203,       // a reading past the document's end
  MsgInspectorInvalid = 62204,        // a time, date or encoding that stands for nothing
  MsgInspectorSelection = 62205,      // above the table: the selection's start and length
  MsgInspectorLeb128 = 62206,         // a LEB128 value and the bytes it took
  MsgInspectorCharacter = 62207,      // the character row, with the encoding's name
  MsgInspectorRowUInt8 = 62210,       // the rows' names, in order
  MsgInspectorRowInt8 = 62211,        //
  MsgInspectorRowUInt16 = 62212,      //
  MsgInspectorRowInt16 = 62213,       //
  MsgInspectorRowUInt32 = 62214,      //
  MsgInspectorRowInt32 = 62215,       //
  MsgInspectorRowUInt64 = 62216,      //
  MsgInspectorRowInt64 = 62217,       //
  MsgInspectorRowFloat16 = 62218,     //
  MsgInspectorRowFloat32 = 62219,     //
  MsgInspectorRowFloat64 = 62220,     //
  MsgInspectorRowFloat80 = 62221,     //
  MsgInspectorRowBinary = 62222,      //
  MsgInspectorRowCharacter = 62223,   //
  MsgInspectorRowUnixTime32 = 62224,  //
  MsgInspectorRowUnixTime64 = 62225,  //
  MsgInspectorRowFileTime = 62226,    //
  MsgInspectorRowDosDateTime = 62227, //
  MsgInspectorRowGuid = 62228,        //
  MsgInspectorRowULeb128 = 62229,     //
  MsgInspectorRowSLeb128 = 62230,     //
  MsgInspectorRowFirst = MsgInspectorRowUInt8,
  // Tools on a range: checksums and hashes, fill, Find all, statistics.
  MsgMenuTools = 62400,            // the menu of tools on a range
  MsgActionHashes = 62401,         // ツール menu: the checksums and hashes of the range
  MsgHashesTitle = 62402,          // their dialog's caption
  MsgRangeLine = 62403,            // the range a tool worked on: its first address and length
  MsgHashNameColumn = 62404,       // the column of the algorithms' names
  MsgHashValueColumn = 62405,      // the column of the values
  MsgHashVerifyLabel = 62406,      // the field for an expected value
  MsgHashMatch = 62407,            // the row whose value is the one typed
  MsgHashNoMatch = 62408,          // no row has the value typed
  MsgHashing = 62409,              // progress of the hashes
  MsgHashUnavailable = 62410,      // the crypto library lacks an algorithm
  MsgActionFill = 62411,           // 編集 menu: fill the selection with a pattern
  MsgFillTitle = 62412,            // its dialog's caption
  MsgFillPatternLabel = 62413,     // the pattern's field
  MsgFillHex = 62414,              // the pattern as hex pairs
  MsgFillByte = 62415,             // the pattern as one byte's value
  MsgFillBadHex = 62416,           // a hex pattern that is not one
  MsgFillBadByte = 62417,          // a byte value that is not one
  MsgActionFindAll = 62418,        // 検索 menu: every hit in a list
  MsgFindAllTitle = 62419,         // the dialog's caption and button
  MsgResultsTitle = 62420,         // the list's caption
  MsgResultsCount = 62421,         // the number of hits
  MsgResultsCancelled = 62422,     // the number of hits of a scan cancelled part-way
  MsgResultsStale = 62423,         // the document changed after the scan
  MsgResultsAddressColumn = 62424, // the hits' addresses
  MsgResultsBytesColumn = 62425,   // the 16 bytes around each hit
  MsgActionStatistics = 62426,     // ツール menu: the histogram and entropy
  MsgStatisticsTitle = 62427,      // its window's caption
  MsgStatisticsLogScale = 62428,   // the histogram's bars on a log scale
  MsgStatisticsEntropy = 62429,    // the range's Shannon entropy
  MsgStatisticsUnderMouse = 62430, // the bar under the mouse
  MsgStatisticsStrip = 62431,      // the strip's caption
  MsgStatisticsSavePng = 62432,    // saves the window's picture
  MsgStatisticsSaveTitle = 62433,  // the save dialog's caption
  MsgCounting = 62434,             // progress of the statistics
  // Typing in the character pane; copy and paste in other forms.
  MsgPaneHex = 62100,            // the state line: the hex pane takes the keys
  MsgPaneChar = 62101,           // the state line: the character pane takes the keys
  MsgCopyAsMenu = 62102,         // 編集 menu: the copy forms
  MsgPasteAsMenu = 62103,        // 編集 menu: the paste forms
  MsgFormHexPlain = 62104,       // copy form: hex digits without separators
  MsgFormCArray = 62105,         // copy form: a C array
  MsgFormPythonBytes = 62106,    // copy form: a Python bytes literal
  MsgFormBase64 = 62107,         // copy and paste form: Base64
  MsgFormText = 62108,           // copy and paste form: text of the pane's encoding
  MsgFormHex = 62109,            // paste form: hex digits
  MsgTextNotEncodable = 62110,   // a pasted character the pane's encoding cannot hold; then the encoding's name
  MsgBase64BadCharacter = 62111, // a character Base64 does not use
  MsgBase64BadLength = 62112,    // Base64 digits that do not make whole groups
  MsgBase64BadPadding = 62113,   // '=' anywhere but at the end
  // Comparing with another file, and bookmarks.
  MsgActionCompare = 62300,            // 検索 menu: chooses the reference file
  MsgActionNextDifference = 62301,     // the next run of differing bytes
  MsgActionPreviousDifference = 62302, // the previous run of differing bytes
  MsgActionCountDifferences = 62303,   // counts the differing bytes and runs
  MsgActionEndComparison = 62304,      // ends the comparison
  MsgNoDifferenceAfter = 62305,        // F6 found nothing
  MsgNoDifferenceBefore = 62306,       // Shift+F6 found nothing
  MsgComparingWith = 62307,            // the state line while comparing
  MsgDifferenceCount = 62308,          // the count: bytes, then runs
  MsgReferenceChanged = 62309,         // the reference changed on disk
  MsgCountingDifferences = 62310,      // the count's progress
  MsgCountTitle = 62311,               // the count's progress caption
  MsgMenuBookmarks = 62320,            // the bookmarks menu
  MsgActionToggleBookmark = 62321,     // Ctrl+B
  MsgActionNextBookmark = 62322,       // F2
  MsgActionPreviousBookmark = 62323,   // Shift+F2
  MsgActionBookmarkList = 62324,       // the list dialog
  MsgBookmarkClearAll = 62325,         // the list dialog: takes every mark off
  MsgBookmarkWrappedToFirst = 62326,   // F2 went round the end
  MsgBookmarkWrappedToLast = 62327,    // Shift+F2 went round the start
  MsgNoBookmarks = 62328,              // F2 or Shift+F2 without marks
  MsgBookmarksDroppedNotice = 62329,   // marks past a shrunk file's end: short
  MsgBookmarksDropped = 62330,         // marks past a shrunk file's end
  MsgBookmarkFileAsideNotice = 62331,  // the kept bookmarks were damaged: short
  MsgBookmarkFileAside = 62332,        // the kept bookmarks were damaged
  MsgBookmarkListTitle = 62333,        // the list dialog's caption
  MsgBookmarkAddress = 62334,          // the list's column
  MsgBookmarkName = 62335,             // the list's column
  MsgBookmarkBytes = 62336,            // the list's column
  MsgBookmarkRemove = 62337,           // the list dialog: takes the chosen mark off
  MsgBookmarkCannotKeepNotice = 62338, // the kept bookmarks could not be written: short
  MsgBookmarkCannotKeep = 62339,       // the kept bookmarks could not be written
};

// The text of a message; empty for a number the table does not hold.
std::string_view LoadStr(int id);
