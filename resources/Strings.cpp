/*
 * Holds the text of each message the program shows, keyed by the MessageId numbers from Strings.h,
 * and hands one back on request. A constant table pairs each number with its text, and LoadStr
 * scans it for the number asked. Many texts carry printf-style placeholders (%s, %d) that callers
 * fill in, and many menu and button captions mark their access key with "(&X)". Nothing here is
 * built at run time or changes after start, so lookups need no lock and may run from any thread.
 */
#include "Strings.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Each entry pairs a MessageId with a view of a string literal. Literals have static storage, so a
// view returned by LoadStr stays valid for the whole run. Entries sit in no particular order,
// since the lookup walks the whole table. A text's placeholders are part of its contract with the
// caller and must keep their number and order when a text is changed: MsgValueOutOfRange takes
// four %s, which are the field, the type, and its lowest and highest value. MsgUsage is several
// adjacent literals that the compiler joins into one text.
constexpr std::pair<int, std::string_view> Table[] = {
    {MsgCannotCreate, "ファイル %s を作成できません"},
    {MsgUntitled, "無題"},
    {MsgSaveChanges, "ファイル %s は更新されています。保存しますか？"},
    {MsgCannotOpen, "ファイル %s は開けません"},
    {MsgCannotOverwrite, "ファイル %s を上書きできません"},
    {MsgAlreadyExists, "ファイル %s は既に存在します。置き換えますか？"},
    {MsgOutOfMemory, "メモリが足りません"},

    {MsgChangedOnDisk, "ファイル %s は他のプログラムによって変更されています。上書きしますか？"},
    {MsgNotRestored, "ファイル %s の書き込みに失敗し、元の内容に戻せませんでした。元の内容は %s に残っています。"},
    {MsgPartlyWritten, "ファイル %s への書き込みが途中で失敗しました。内容が不完全なおそれがあります。"},
    {MsgUnresolvableLink, "シンボリックリンク %s のリンク先がわからないため、保存できません"},
    {MsgCannotKeepCopy, "ファイル %s の元の内容を控える場所がないため、上書きできません"},
    {MsgCannotLaunchFor, "プログラムを起動できないため、ファイル %s を開けません"},
    {MsgCannotLaunch, "新しいウィンドウのプログラムを起動できません"},

    {MsgRestoreEdits, "ファイル %s には保存されていない変更が残っています。復元しますか？"},
    {MsgStaleJournal,
     "ファイル %s の保存されていない変更の記録は、今のファイルと合わないため使えません。記録は %s に残してあります。"},
    {MsgPartlyRestored, "ファイル %s の保存されていない変更は、記録が傷んでいたため途中までしか復元できませんでした"},
    {MsgJournalOff, "保存されていない変更を %s に記録できないため、記録を止めます。編集は続けられますが、"
                    "プログラムが異常終了すると変更は失われます。"},
    {MsgRestoreEditsMoved, "ファイル %s には保存されていない変更が残っています。ファイルの日付などは変わっていますが、"
                           "内容は変更を記録したときと同じです。復元しますか？"},
    {MsgJournalOffNotice, "変更を記録できません"},

    {MsgNoDisplay, "ディスプレイ %s に接続できません。"},
    {MsgDisplayUnset, "(未設定)"},

    {MsgAddressOutOfRange, "アドレス %s は範囲外です。"},
    {MsgAddressNotValid, "アドレス %s が正しくありません。"},
    {MsgNotFound, "「%s」は見つかりません。"},
    {MsgPatternEmpty, "検索する文字列を入力してください。"},
    {MsgPatternBadCharacter, "16進数の検索文字列に「%s」は使えません。使えるのは 0～9、A～F、?? と空白です。"},
    {MsgPatternOddDigits, "16進数の桁数が奇数です。1バイトは2桁で入力してください。"},
    {MsgPatternHalfWildcard, "「%s」は使えません。どのバイトにも一致させるには ?? と2文字続けてください。"},
    {MsgPatternOnlyWildcards, "?? だけでは検索できません。少なくとも1バイトは16進数で入力してください。"},
    {MsgPatternNotConvertible, "文字「%s」は %s に変換できません。"},

    {MsgTitleWarning, "警告"},
    {MsgTitleError, "エラー"},
    {MsgTitleInformation, "情報"},
    {MsgButtonYes, "はい(&Y)"},
    {MsgButtonNo, "いいえ(&N)"},
    {MsgButtonCancel, "キャンセル"},
    {MsgMenuFile, "ファイル(&F)"},
    {MsgMenuEdit, "編集(&E)"},
    {MsgMenuSearch, "検索(&S)"},
    {MsgMenuView, "表示(&V)"},
    {MsgMenuHelp, "ヘルプ(&H)"},
    {MsgActionNew, "新規作成(&N)"},
    {MsgActionOpen, "開く(&O)..."},
    {MsgActionSave, "上書き保存(&S)"},
    {MsgActionSaveAs, "名前を付けて保存(&A)..."},
    {MsgActionClose, "閉じる(&C)"},
    {MsgActionExit, "終了(&X)"},
    {MsgActionUndo, "元に戻す(&U)"},
    {MsgActionRedo, "やり直し(&R)"},
    {MsgActionFind, "検索(&F)..."},
    {MsgActionFindNext, "次を検索(&N)"},
    {MsgActionFindPrevious, "前を検索(&P)"},
    {MsgActionGoTo, "指定位置へ移動(&G)..."},
    {MsgActionBigEndian, "ビッグエンディアン(&B)"},
    {MsgActionAbout, "バージョン情報(&A)..."},
    {MsgFindTitle, "検索"},
    {MsgFindPatternLabel, "検索する文字列(&N):"},
    {MsgFindHex, "16進数(&H)"},
    {MsgFindText, "テキスト(&T)"},
    {MsgFindEncodingLabel, "文字コード(&E):"},
    {MsgFindIgnoreCase, "大文字と小文字を区別しない(&I)"},
    {MsgFindNextButton, "次を検索"},
    {MsgSearching, "検索しています..."},
    {MsgGoToTitle, "指定位置へ移動"},
    {MsgGoToAddressLabel, "アドレス(&A):"},
    {MsgWriteValueCommand, "値を書き込む(&V)..."},
    {MsgWriteValueCaption, "値の書き込み"},
    {MsgValueTypeLabel, "型(&T):"},
    {MsgValueLabel, "値(&V):"},
    {MsgTypeInt8, "8ビット整数"},
    {MsgTypeInt16, "16ビット整数"},
    {MsgTypeInt32, "32ビット整数"},
    {MsgTypeInt64, "64ビット整数"},
    {MsgTypeFloat32, "4バイト浮動小数点数"},
    {MsgTypeFloat64, "8バイト浮動小数点数"},
    {MsgTypeFloat80, "10バイト浮動小数点数"},
    {MsgLittleEndianChoice, "リトルエンディアン(&L)"},
    {MsgBigEndianChoice, "ビッグエンディアン(&B)"},
    {MsgWriteButton, "書き込み"},
    {MsgCancelButton, "キャンセル"},
    {MsgValueOutOfRange, "「%s」は%sの範囲外です。%s から %s までの値を入力してください。"},
    {MsgValueNotValid, "「%s」は%sの値として正しくありません。"},
    {MsgIntegerReading, "%s (符号なし・符号付き)"},
    {MsgPanelTip, "%s %s"},
    {MsgLittleEndian, "リトルエンディアン"},
    {MsgBigEndian, "ビッグエンディアン"},
    {MsgByteOrderTip, "値の表示と書き込みのバイト順"},
    {MsgCharEncodingMenu, "文字コード(&C)"},
    {MsgLittleEndianShort, "LE"},
    {MsgBigEndianShort, "BE"},
    {MsgUsage, "使い方: kelvane [オプション] [ファイル]\n"
               "ファイルを16進数で表示し、編集します。\n"
               "\n"
               "オプション:\n"
               "  -h, --help          この使い方を表示して終了します\n"
               "      --version       バージョンを表示して終了します\n"
               "      --goto ADDRESS  ファイルを開き、カーソルを ADDRESS に置きます\n"
               "                      (「指定位置へ移動」と同じ書き方: 12345、0x12345、\n"
               "                      0001:2340、#74565、カーソルからの +10、-10)\n"
               "  --                  これより後はすべてファイル名です\n"
               "\n"
               "ファイル名は一つの引数ならそのまま使い、いくつかに分かれていれば空白で\n"
               "つないで一つの名前にします。\n"},
    {MsgUnknownOption, "kelvane: オプション %s はありません"},
    {MsgGoToWithoutFile, "kelvane: --goto には開くファイルが必要です"},
    {MsgGoToWithoutAddress, "kelvane: --goto にはアドレスが必要です"},
    {MsgConfirmTitle, "確認"},
    {MsgChangedReload, "ファイル %s は他のプログラムによって変更されました。再読み込みしますか？"},
    {MsgEditsWillBeLost, "未保存の変更は失われます。"},
    {MsgRecentFiles, "最近使ったファイル(&R)"},
    {MsgClearRecent, "履歴を消去(&C)"},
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
    {MsgSaveSelectionTitle, "選択範囲を保存"},
    {MsgSelectionOverOwnFile, "ファイル %s は編集中のファイルそのものです。選択範囲は別の名前で保存してください。"},
    {MsgActionReplace, "置換(&R)..."},
    {MsgReplaceTitle, "置換"},
    {MsgReplaceWithLabel, "置換後の文字列(&W):"},
    {MsgReplaceFindNext, "次を検索(&F)"},
    {MsgReplaceButton, "置換(&R)"},
    {MsgReplaceAllButton, "すべて置換(&A)"},
    {MsgButtonClose, "閉じる"},
    {MsgReplacedCount, "%d 個の箇所を置換しました。"},
    {MsgReplaceTooLarge, "置換するとファイルが 2 GiB (2,147,483,648 バイト) 以上になるため、置換できません。"},
    {MsgFieldProblem, "%s: %s"},
    {MsgPatternField, "検索する文字列"},
    {MsgReplacementField, "置換後の文字列"},
    {MsgReplacementWildcard, "置換後の文字列に ?? は使えません。書き込むバイトを16進数で入力してください。"},
    {MsgPaneHex, "16進"},
    {MsgPaneChar, "文字"},
    {MsgCopyAsMenu, "形式を指定してコピー(&F)"},
    {MsgPasteAsMenu, "形式を指定して貼り付け(&E)"},
    {MsgFormHexPlain, "16進数 (区切りなし)"},
    {MsgFormCArray, "C 言語の配列"},
    {MsgFormPythonBytes, "Python の bytes"},
    {MsgFormBase64, "Base64"},
    {MsgFormText, "テキスト"},
    {MsgFormHex, "16進数"},
    {MsgTextNotEncodable, "クリップボードの「%s」は %s では表せないため、貼り付けられません。"},
    {MsgBase64BadCharacter, "クリップボードの「%s」は Base64 として貼り付けられません。使えるのは "
                            "A～Z、a～z、0～9、+、/、= と空白、タブ、改行です。"},
    {MsgBase64BadLength, "クリップボードの Base64 の文字数が4の倍数ではありません。"},
    {MsgBase64BadPadding,
     "クリップボードの Base64 の「=」の位置が正しくありません。「=」は末尾に1つか2つだけ置けます。"},
};

} // namespace

// Looks a text up by its number. The id is an int rather than a MessageId, so any number may be
// passed, and a number with no entry is answered rather than rejected.
std::string_view LoadStr(int id) {
  // A linear scan from the table's start, with a cost that grows with the table on every call, but
  // the table is small and is read only when a message is shown. If two entries ever share an id,
  // the earlier one always wins and the later one is never returned.
  const auto entry = std::find_if(std::begin(Table), std::end(Table), [id](const auto& e) { return e.first == id; });
  // A miss returns a default-constructed string_view: it is empty and its data() is null. Callers
  // that need a terminated C string must check for empty first. A hit's view ends where its
  // literal's terminating zero begins, so that zero is not counted in its length.
  return entry == std::end(Table) ? std::string_view{} : entry->second;
}
