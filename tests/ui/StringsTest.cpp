// Every message the program shows, held to its number and its literal text,
// so that a wrong text or a renumbered message cannot pass unnoticed.
#include "Strings.h"
#include "Main.h"
#include "Messages.h"

#include <QTest>

// Each `_data` slot adds named rows, and the slot of the same name without the suffix runs once
// per row with the values fetched by column name, so a failure is reported under the row's name.
class StringsTest : public QObject {
  Q_OBJECT

private slots:
  // messages() reads all four columns. A row gives the program's id for a message, its number in
  // the table, the raw table text with any %s still in it, and the text expected after the name "a
  // b.bin" is filled in.
  void messages_data() {
    QTest::addColumn<MessageId>("id"); // as the program names it
    QTest::addColumn<int>("number");   // as the string table numbers it
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("forAFile"); // with the name "a b.bin" put in
    // forAFile is a pointer so that a row can pass nullptr. The usage row does this, and its
    // expected filled text is then the raw text itself.
    const auto row = [](const char* name, MessageId id, int number, const char* text, const char* forAFile) {
      // A text without %s comes back as it is.
      QTest::newRow(name) << id << number << QString::fromUtf8(text) << QString::fromUtf8(forAFile ? forAFile : text);
    };
    // In each row the name fills only the first %s. The name goes in whole, space included, so
    // "ファイル %s を作成できません" becomes "ファイル a b.bin を作成できません".
    row("cannot create", MsgCannotCreate, 60060, "ファイル %s を作成できません", "ファイル a b.bin を作成できません");
    // Rows without %s list the same text twice, so messages() checks that FmtMessage drops a given
    // name when the text has nowhere to put it.
    row("untitled", MsgUntitled, 60061, "無題", "無題");
    row("save changes", MsgSaveChanges, 60065, "ファイル %s は更新されています。保存しますか？",
        "ファイル a b.bin は更新されています。保存しますか？");
    row("cannot open", MsgCannotOpen, 60066, "ファイル %s は開けません", "ファイル a b.bin は開けません");
    row("cannot overwrite", MsgCannotOverwrite, 60067, "ファイル %s を上書きできません",
        "ファイル a b.bin を上書きできません");
    row("already exists", MsgAlreadyExists, 60068, "ファイル %s は既に存在します。置き換えますか？",
        "ファイル a b.bin は既に存在します。置き換えますか？");
    row("out of memory", MsgOutOfMemory, 60239, "メモリが足りません", "メモリが足りません");
    row("InspectorCharacter", MsgInspectorCharacter, 62207, "文字 (%s)", "文字 (a b.bin)");
    // A text with two %s and one name keeps the second %s as it is: "%s (%s バイト)" becomes "a b.bin
    // (%s バイト)". Later placeholders are neither blanked nor removed.
    row("InspectorLeb128", MsgInspectorLeb128, 62206, "%s (%s バイト)", "a b.bin (%s バイト)");
    // The name goes in unchanged even right after "0x", where the text expects a hex number,
    // giving "0xa b.bin".
    row("InspectorSelection", MsgInspectorSelection, 62205, "選択範囲: 先頭 0x%s 長さ %s バイト",
        "選択範囲: 先頭 0xa b.bin 長さ %s バイト");
    // The gap before 長さ is a full-width space in both texts, so a half-width space in the table
    // fails this row.
    row("RangeLine", MsgRangeLine, 62403, "先頭アドレス: %s　長さ: %s バイト",
        "先頭アドレス: a b.bin　長さ: %s バイト");
    row("HashUnavailable", MsgHashUnavailable, 62410, "%s を計算できません。", "a b.bin を計算できません。");
    row("ResultsCount", MsgResultsCount, 62421, "%s 件", "a b.bin 件");
    row("ResultsCancelled", MsgResultsCancelled, 62422, "%s 件 (中断)", "a b.bin 件 (中断)");
    row("StatisticsEntropy", MsgStatisticsEntropy, 62429, "エントロピー: %s ビット/バイト",
        "エントロピー: a b.bin ビット/バイト");
    row("StatisticsUnderMouse", MsgStatisticsUnderMouse, 62430, "値 %s: %s 回", "値 a b.bin: %s 回");

    // Rows do not follow their numbers' order. Each row is checked on its own, so a row can be
    // added anywhere in this table.
    row("changed on disk", MsgChangedOnDisk, 61001,
        "ファイル %s は他のプログラムによって変更されています。上書きしますか？",
        "ファイル a b.bin は他のプログラムによって変更されています。上書きしますか？");
    row("not restored", MsgNotRestored, 61002,
        "ファイル %s の書き込みに失敗し、元の内容に戻せませんでした。元の内容は %s に残っています。",
        "ファイル a b.bin の書き込みに失敗し、元の内容に戻せませんでした。元の内容は %s に残っています。");
    row("partly written", MsgPartlyWritten, 61003,
        "ファイル %s への書き込みが途中で失敗しました。内容が不完全なおそれがあります。",
        "ファイル a b.bin への書き込みが途中で失敗しました。内容が不完全なおそれがあります。");
    row("unresolvable link", MsgUnresolvableLink, 61004,
        "シンボリックリンク %s のリンク先がわからないため、保存できません",
        "シンボリックリンク a b.bin のリンク先がわからないため、保存できません");
    row("cannot keep a copy", MsgCannotKeepCopy, 61005,
        "ファイル %s の元の内容を控える場所がないため、上書きできません",
        "ファイル a b.bin の元の内容を控える場所がないため、上書きできません");
    row("cannot launch for a file", MsgCannotLaunchFor, 61006, "プログラムを起動できないため、ファイル %s を開けません",
        "プログラムを起動できないため、ファイル a b.bin を開けません");
    row("cannot launch", MsgCannotLaunch, 61007, "新しいウィンドウのプログラムを起動できません",
        "新しいウィンドウのプログラムを起動できません");

    row("restore edits", MsgRestoreEdits, 61101, "ファイル %s には保存されていない変更が残っています。復元しますか？",
        "ファイル a b.bin には保存されていない変更が残っています。復元しますか？");
    row("stale journal", MsgStaleJournal, 61102,
        "ファイル %s の保存されていない変更の記録は、今のファイルと合わないため使えません。記録は %s "
        "に残してあります。",
        "ファイル a b.bin の保存されていない変更の記録は、今のファイルと合わないため使えません。記録は %s "
        "に残してあります。");
    row("partly restored", MsgPartlyRestored, 61103,
        "ファイル %s の保存されていない変更は、記録が傷んでいたため途中までしか復元できませんでした",
        "ファイル a b.bin の保存されていない変更は、記録が傷んでいたため途中までしか復元できませんでした");
    row("journal off", MsgJournalOff, 61104,
        "保存されていない変更を %s に記録できないため、記録を止めます。編集は続けられますが、"
        "プログラムが異常終了すると変更は失われます。",
        "保存されていない変更を a b.bin に記録できないため、記録を止めます。編集は続けられますが、"
        "プログラムが異常終了すると変更は失われます。");
    row("restore edits of a moved file", MsgRestoreEditsMoved, 61105,
        "ファイル %s には保存されていない変更が残っています。ファイルの日付などは変わっていますが、"
        "内容は変更を記録したときと同じです。復元しますか？",
        "ファイル a b.bin には保存されていない変更が残っています。ファイルの日付などは変わっていますが、"
        "内容は変更を記録したときと同じです。復元しますか？");
    row("journal off notice", MsgJournalOffNotice, 61106, "変更を記録できません", "変更を記録できません");
    row("no display", MsgNoDisplay, 61150, "ディスプレイ %s に接続できません。",
        "ディスプレイ a b.bin に接続できません。");
    row("display unset", MsgDisplayUnset, 61151, "(未設定)", "(未設定)");

    row("address out of range", MsgAddressOutOfRange, 61201, "アドレス %s は範囲外です。",
        "アドレス a b.bin は範囲外です。");
    row("address not valid", MsgAddressNotValid, 61202, "アドレス %s が正しくありません。",
        "アドレス a b.bin が正しくありません。");
    // The corner brackets stay around the placeholder, so the name ends up inside 「」.
    row("not found", MsgNotFound, 61203, "「%s」は見つかりません。", "「a b.bin」は見つかりません。");
    row("empty pattern", MsgPatternEmpty, 61204, "検索する文字列を入力してください。",
        "検索する文字列を入力してください。");
    row("bad character", MsgPatternBadCharacter, 61205,
        "16進数の検索文字列に「%s」は使えません。使えるのは 0～9、A～F、?? と空白です。",
        "16進数の検索文字列に「a b.bin」は使えません。使えるのは 0～9、A～F、?? と空白です。");
    row("odd digits", MsgPatternOddDigits, 61206, "16進数の桁数が奇数です。1バイトは2桁で入力してください。",
        "16進数の桁数が奇数です。1バイトは2桁で入力してください。");
    row("half a wildcard", MsgPatternHalfWildcard, 61207,
        "「%s」は使えません。どのバイトにも一致させるには ?? と2文字続けてください。",
        "「a b.bin」は使えません。どのバイトにも一致させるには ?? と2文字続けてください。");
    row("wildcards only", MsgPatternOnlyWildcards, 61208,
        "?? だけでは検索できません。少なくとも1バイトは16進数で入力してください。",
        "?? だけでは検索できません。少なくとも1バイトは16進数で入力してください。");
    row("not convertible", MsgPatternNotConvertible, 61209, "文字「%s」は %s に変換できません。",
        "文字「a b.bin」は %s に変換できません。");

    // The compiler joins these literals into one text, with its \n breaks and its final newline.
    // The text holds no %s, so it passes nullptr and expects the same text after filling.
    row("usage", MsgUsage, 61600,
        "使い方: kelvane [オプション] [ファイル]\n"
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
        "つないで一つの名前にします。\n",
        nullptr);
    // The program name in these texts is literal, so only the %s after オプション takes the name.
    row("unknown option", MsgUnknownOption, 61601, "kelvane: オプション %s はありません",
        "kelvane: オプション a b.bin はありません");
    row("--goto without a file", MsgGoToWithoutFile, 61602, "kelvane: --goto には開くファイルが必要です",
        "kelvane: --goto には開くファイルが必要です");
    row("--goto without an address", MsgGoToWithoutAddress, 61608, "kelvane: --goto にはアドレスが必要です",
        "kelvane: --goto にはアドレスが必要です");
    row("confirmation title", MsgConfirmTitle, 61603, "確認", "確認");
    row("changed, reload", MsgChangedReload, 61604,
        "ファイル %s は他のプログラムによって変更されました。再読み込みしますか？",
        "ファイル a b.bin は他のプログラムによって変更されました。再読み込みしますか？");
    row("edits will be lost", MsgEditsWillBeLost, 61605, "未保存の変更は失われます。", "未保存の変更は失われます。");
    // The &R marks Qt's mnemonic letter. It is stored in the table and compared with the rest of
    // the text.
    row("recent files", MsgRecentFiles, 61606, "最近使ったファイル(&R)", "最近使ったファイル(&R)");
    row("clear recent files", MsgClearRecent, 61607, "履歴を消去(&C)", "履歴を消去(&C)");
    row("cut", MsgEditCut, 61301, "切り取り(&T)", "切り取り(&T)");
    row("copy", MsgEditCopy, 61302, "コピー(&C)", "コピー(&C)");
    row("paste", MsgEditPaste, 61303, "貼り付け(&P)", "貼り付け(&P)");
    row("select all", MsgEditSelectAll, 61304, "すべて選択(&A)", "すべて選択(&A)");
    row("save selection", MsgEditSaveSelection, 61305, "選択範囲を保存(&S)...", "選択範囲を保存(&S)...");
    row("modified", MsgStateModified, 61306, "変更あり", "変更あり");
    row("overwrite mode", MsgStateOverwrite, 61307, "上書き", "上書き");
    row("insert mode", MsgStateInsert, 61308, "挿入", "挿入");
    // The two positions are joined by a dash that must match exactly. The name takes the first %s,
    // and the other two placeholders remain.
    row("selection", MsgStateSelection, 61309, "選択: %s – %s (%s バイト)", "選択: a b.bin – %s (%s バイト)");
    // The expected text is split across literals at other points than the raw text, but adjacent
    // literals join before comparing, so only the joined characters count.
    row("paste bad character", MsgPasteBadCharacter, 61310,
        "クリップボードの「%s」は16進数として貼り付けられません。使えるのは 0～9、A～F と空白、タブ、改行、コンマ、0x "
        "です。",
        "クリップボードの「a b.bin」は16進数として貼り付けられません。使えるのは 0～9、A～F "
        "と空白、タブ、改行、コンマ、"
        "0x です。");
    row("paste odd digits", MsgPasteOddDigits, 61311,
        "クリップボードの16進数の桁数が奇数です。1バイトは2桁で表してください。",
        "クリップボードの16進数の桁数が奇数です。1バイトは2桁で表してください。");
    // The size in these limit messages is literal text, not a placeholder, so the row holds the
    // exact wording, commas included.
    row("paste too large", MsgPasteTooLarge, 61312,
        "貼り付けるとファイルが 2 GiB (2,147,483,648 バイト) 以上になるため、貼り付けられません。",
        "貼り付けるとファイルが 2 GiB (2,147,483,648 バイト) 以上になるため、貼り付けられません。");
    row("copied raw only", MsgCopiedRawOnly, 61313,
        "選択範囲が 64 MiB "
        "を超えるため、クリップボードにはバイナリのまま置きました。16進数のテキストとしては貼り付けられ"
        "ません。",
        "選択範囲が 64 MiB "
        "を超えるため、クリップボードにはバイナリのまま置きました。16進数のテキストとしては貼り付けられ"
        "ません。");
    row("replaced count", MsgReplacedCount, 61407, "%s 個の箇所を置換しました。", "a b.bin 個の箇所を置換しました。");
    // The table holds no version. The %s takes whatever is passed, here the test name.
    row("about version", MsgAboutVersion, 62062, "Version %s", "Version a b.bin");
    row("replace too large", MsgReplaceTooLarge, 61408,
        "置換するとファイルが 2 GiB (2,147,483,648 バイト) 以上になるため、置換できません。",
        "置換するとファイルが 2 GiB (2,147,483,648 バイト) 以上になるため、置換できません。");
    // This is the smallest case of one name and two placeholders: "%s: %s" gives "a b.bin: %s".
    row("field problem", MsgFieldProblem, 61409, "%s: %s", "a b.bin: %s");
    row("replacement wildcard", MsgReplacementWildcard, 61412,
        "置換後の文字列に ?? は使えません。書き込むバイトを16進数で入力してください。",
        "置換後の文字列に ?? は使えません。書き込むバイトを16進数で入力してください。");
    row("paste nothing", MsgPasteNothing, 61701, "クリップボードから貼り付けるバイトを受け取れませんでした。",
        "クリップボードから貼り付けるバイトを受け取れませんでした。");
    row("file too large", MsgFileTooLarge, 61702, "ファイル %s は 2 GB 以上のため開けません。",
        "ファイル a b.bin は 2 GB 以上のため開けません。");
    row("insert mode", MsgEditInsertMode, 61703, "挿入モード(&M)", "挿入モード(&M)");
    row("ASCII", MsgEncodingAscii, 61704, "ASCII(&A)", "ASCII(&A)");
    row("Shift_JIS", MsgEncodingShiftJis, 61705, "Shift_JIS(&S)", "Shift_JIS(&S)");
    row("EUC-JP", MsgEncodingEucJp, 61706, "EUC-JP(&E)", "EUC-JP(&E)");
    row("UTF-8", MsgEncodingUtf8, 61707, "UTF-8(&U)", "UTF-8(&U)");
    row("PaneHex", MsgPaneHex, 62100, "16進", "16進");
    row("PaneChar", MsgPaneChar, 62101, "文字", "文字");
    row("CopyAsMenu", MsgCopyAsMenu, 62102, "形式を指定してコピー(&F)", "形式を指定してコピー(&F)");
    row("PasteAsMenu", MsgPasteAsMenu, 62103, "形式を指定して貼り付け(&E)", "形式を指定して貼り付け(&E)");
    row("FormHexPlain", MsgFormHexPlain, 62104, "16進数 (区切りなし)", "16進数 (区切りなし)");
    row("FormCArray", MsgFormCArray, 62105, "C 言語の配列", "C 言語の配列");
    row("FormPythonBytes", MsgFormPythonBytes, 62106, "Python の bytes", "Python の bytes");
    row("FormBase64", MsgFormBase64, 62107, "Base64", "Base64");
    row("FormText", MsgFormText, 62108, "テキスト", "テキスト");
    row("FormHex", MsgFormHex, 62109, "16進数", "16進数");
    row("TextNotEncodable", MsgTextNotEncodable, 62110,
        "クリップボードの「%s」は %s では表せないため、貼り付けられません。",
        "クリップボードの「a b.bin」は %s では表せないため、貼り付けられません。");
    row("Base64BadCharacter", MsgBase64BadCharacter, 62111,
        "クリップボードの「%s」は Base64 として貼り付けられません。使えるのは A～Z、a～z、0～9、+、/、= "
        "と空白、タブ、改行です。",
        "クリップボードの「a b.bin」は Base64 として貼り付けられません。使えるのは A～Z、a～z、0～9、+、/、= "
        "と空白、タブ、改行です。");
    row("Base64BadLength", MsgBase64BadLength, 62112, "クリップボードの Base64 の文字数が4の倍数ではありません。",
        "クリップボードの Base64 の文字数が4の倍数ではありません。");
    row("Base64BadPadding", MsgBase64BadPadding, 62113,
        "クリップボードの Base64 の「=」の位置が正しくありません。「=」は末尾に1つか2つだけ置けます。",
        "クリップボードの Base64 の「=」の位置が正しくありません。「=」は末尾に1つか2つだけ置けます。");
    // Row names from here describe where a text appears in the window. They only label rows in the
    // test output.
    row("検索 menu: chooses the reference file", MsgActionCompare, 62300, "ファイルと比較(&M)...",
        "ファイルと比較(&M)...");
    row("the next run of differing bytes", MsgActionNextDifference, 62301, "次の相違(&D)", "次の相違(&D)");
    row("the previous run of differing bytes", MsgActionPreviousDifference, 62302, "前の相違(&U)", "前の相違(&U)");
    row("counts the differing bytes and runs", MsgActionCountDifferences, 62303, "相違の数(&C)", "相違の数(&C)");
    row("ends the comparison", MsgActionEndComparison, 62304, "比較を終了(&E)", "比較を終了(&E)");
    row("F6 found nothing", MsgNoDifferenceAfter, 62305, "これより後に相違はありません。",
        "これより後に相違はありません。");
    row("Shift+F6 found nothing", MsgNoDifferenceBefore, 62306, "これより前に相違はありません。",
        "これより前に相違はありません。");
    row("the state line while comparing", MsgComparingWith, 62307, "比較: %s", "比較: a b.bin");
    row("the count: bytes, then runs", MsgDifferenceCount, 62308, "相違: %s バイト (%s か所)",
        "相違: a b.bin バイト (%s か所)");
    row("the reference changed on disk", MsgReferenceChanged, 62309,
        "比較先のファイル %s は変更されました。読み込み直しますか？",
        "比較先のファイル a b.bin は変更されました。読み込み直しますか？");
    row("the count's progress", MsgCountingDifferences, 62310, "相違を数えています...", "相違を数えています...");
    row("the count's progress caption", MsgCountTitle, 62311, "相違の数", "相違の数");
    row("the bookmarks menu", MsgMenuBookmarks, 62320, "ブックマーク(&B)", "ブックマーク(&B)");
    row("Ctrl+B", MsgActionToggleBookmark, 62321, "ブックマークの設定/解除(&K)", "ブックマークの設定/解除(&K)");
    row("F2", MsgActionNextBookmark, 62322, "次のブックマーク(&N)", "次のブックマーク(&N)");
    row("Shift+F2", MsgActionPreviousBookmark, 62323, "前のブックマーク(&P)", "前のブックマーク(&P)");
    row("the list dialog", MsgActionBookmarkList, 62324, "ブックマークの一覧(&L)...", "ブックマークの一覧(&L)...");
    row("the list dialog: takes every mark off", MsgBookmarkClearAll, 62325, "すべて解除", "すべて解除");
    row("F2 went round the end", MsgBookmarkWrappedToFirst, 62326, "最後のブックマークの次は最初のブックマークです",
        "最後のブックマークの次は最初のブックマークです");
    row("Shift+F2 went round the start", MsgBookmarkWrappedToLast, 62327,
        "最初のブックマークの前は最後のブックマークです", "最初のブックマークの前は最後のブックマークです");
    row("F2 or Shift+F2 without marks", MsgNoBookmarks, 62328, "ブックマークはありません", "ブックマークはありません");
    row("marks past a shrunk file's end: short", MsgBookmarksDroppedNotice, 62329, "ブックマークを削除しました",
        "ブックマークを削除しました");
    row("marks past a shrunk file's end", MsgBookmarksDropped, 62330,
        "ファイル %s が短くなったため、終わりより後にあったブックマーク %s 個を削除しました。",
        "ファイル a b.bin が短くなったため、終わりより後にあったブックマーク %s 個を削除しました。");
    row("the kept bookmarks were damaged: short", MsgBookmarkFileAsideNotice, 62331, "ブックマークを読めません",
        "ブックマークを読めません");
    row("the kept bookmarks were damaged", MsgBookmarkFileAside, 62332,
        "ブックマークの記録が壊れていたため読めませんでした。記録は %s に残してあります。",
        "ブックマークの記録が壊れていたため読めませんでした。記録は a b.bin に残してあります。");
    row("the list dialog's caption", MsgBookmarkListTitle, 62333, "ブックマークの一覧", "ブックマークの一覧");
    row("the list's column", MsgBookmarkAddress, 62334, "アドレス", "アドレス");
    row("the list's column", MsgBookmarkName, 62335, "名前", "名前");
    row("the list's column", MsgBookmarkBytes, 62336, "先頭の 16 バイト", "先頭の 16 バイト");
    row("the list dialog: takes the chosen mark off", MsgBookmarkRemove, 62337, "削除", "削除");
    row("the kept bookmarks could not be written: short", MsgBookmarkCannotKeepNotice, 62338,
        "ブックマークを保存できません", "ブックマークを保存できません");
    row("the kept bookmarks could not be written", MsgBookmarkCannotKeep, 62339,
        "ブックマークを %s に保存できません。次に開いたときには残っていません。",
        "ブックマークを a b.bin に保存できません。次に開いたときには残っていません。");
  }
  // Writing a value, the readings' tips and byte order, the character pane's encoding.
  void valueTexts_data() {
    // The id column is a plain int, not MessageId, so each Msg constant passed to row converts
    // implicitly to int.
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, int id, int number, const char* text) {
      QTest::newRow(name) << id << number << QString::fromUtf8(text);
    };
    row("write value command", MsgWriteValueCommand, 61501, "値を書き込む(&V)...");
    row("write value caption", MsgWriteValueCaption, 61502, "値の書き込み");
    row("type label", MsgValueTypeLabel, 61503, "型(&T):");
    row("value label", MsgValueLabel, 61504, "値(&V):");
    row("int8", MsgTypeInt8, 61505, "8ビット整数");
    row("int16", MsgTypeInt16, 61506, "16ビット整数");
    row("int32", MsgTypeInt32, 61507, "32ビット整数");
    row("int64", MsgTypeInt64, 61508, "64ビット整数");
    row("float32", MsgTypeFloat32, 61509, "4バイト浮動小数点数");
    row("float64", MsgTypeFloat64, 61510, "8バイト浮動小数点数");
    row("float80", MsgTypeFloat80, 61511, "10バイト浮動小数点数");
    row("little-endian choice", MsgLittleEndianChoice, 61512, "リトルエンディアン(&L)");
    row("big-endian choice", MsgBigEndianChoice, 61513, "ビッグエンディアン(&B)");
    row("write button", MsgWriteButton, 61514, "書き込み");
    row("cancel button", MsgCancelButton, 61515, "キャンセル");
    // This text has four placeholders. valueTexts() loads only the raw text and fills nothing, so
    // these rows guard the wording, not the filling.
    row("out of range", MsgValueOutOfRange, 61516, "「%s」は%sの範囲外です。%s から %s までの値を入力してください。");
    row("not valid", MsgValueNotValid, 61517, "「%s」は%sの値として正しくありません。");
    row("integer reading", MsgIntegerReading, 61518, "%s (符号なし・符号付き)");
    // This text is nothing but placeholders. Only the raw text is checked, so the row guards the
    // single half-width space between them.
    row("panel tip", MsgPanelTip, 61519, "%s %s");
    row("little-endian", MsgLittleEndian, 61520, "リトルエンディアン");
    row("big-endian", MsgBigEndian, 61521, "ビッグエンディアン");
    row("byte order tip", MsgByteOrderTip, 61522, "値の表示と書き込みのバイト順");
    row("encoding menu", MsgCharEncodingMenu, 61523, "文字コード(&C)");
    row("little-endian, short", MsgLittleEndianShort, 61524, "LE");
    row("big-endian, short", MsgBigEndianShort, 61525, "BE");
  }
  // Unlike messages(), this slot checks only the number and the raw text from LoadStr; it makes no
  // FmtMessage call for these ids.
  void valueTexts() {
    QFETCH(int, id);
    QFETCH(int, number);
    QFETCH(QString, text);
    // A renumbered constant fails here, before its text is looked at.
    QCOMPARE(id, number);
    // LoadStr's result is decoded as UTF-8, so a table stored in another encoding fails even when
    // every number matches.
    QCOMPARE(QString::fromUtf8(LoadStr(number)), text);
  }

  // The window's own words, which hold no name.
  void words_data() {
    // None of these texts holds %s, and words() formats them with no name, so what is compared is
    // what the window shows.
    QTest::addColumn<MessageId>("id");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, MessageId id, int number, const char* text) {
      QTest::newRow(name) << id << number << QString::fromUtf8(text);
    };
    row("TitleWarning", MsgTitleWarning, 62001, "警告");
    row("TitleError", MsgTitleError, 62002, "エラー");
    row("TitleInformation", MsgTitleInformation, 62003, "情報");
    row("ButtonYes", MsgButtonYes, 62004, "はい(&Y)");
    row("ButtonNo", MsgButtonNo, 62005, "いいえ(&N)");
    row("ButtonCancel", MsgButtonCancel, 62006, "キャンセル");
    row("MenuFile", MsgMenuFile, 62010, "ファイル(&F)");
    row("MenuEdit", MsgMenuEdit, 62011, "編集(&E)");
    row("MenuSearch", MsgMenuSearch, 62012, "検索(&S)");
    row("MenuView", MsgMenuView, 62013, "表示(&V)");
    row("MenuHelp", MsgMenuHelp, 62014, "ヘルプ(&H)");
    row("ActionNew", MsgActionNew, 62020, "新規作成(&N)");
    row("ActionOpen", MsgActionOpen, 62021, "開く(&O)...");
    row("ActionSave", MsgActionSave, 62022, "上書き保存(&S)");
    row("ActionSaveAs", MsgActionSaveAs, 62023, "名前を付けて保存(&A)...");
    row("ActionClose", MsgActionClose, 62024, "閉じる(&C)");
    row("ActionExit", MsgActionExit, 62025, "終了(&X)");
    row("ActionUndo", MsgActionUndo, 62026, "元に戻す(&U)");
    row("ActionRedo", MsgActionRedo, 62027, "やり直し(&R)");
    row("ActionFind", MsgActionFind, 62028, "検索(&F)...");
    row("ActionFindNext", MsgActionFindNext, 62029, "次を検索(&N)");
    row("ActionFindPrevious", MsgActionFindPrevious, 62030, "前を検索(&P)");
    row("ActionGoTo", MsgActionGoTo, 62031, "指定位置へ移動(&G)...");
    row("ActionBigEndian", MsgActionBigEndian, 62032, "ビッグエンディアン(&B)");
    row("ActionAbout", MsgActionAbout, 62033, "バージョン情報(&A)...");
    row("FindTitle", MsgFindTitle, 62040, "検索");
    row("FindPatternLabel", MsgFindPatternLabel, 62041, "検索する文字列(&N):");
    row("FindHex", MsgFindHex, 62042, "16進数(&H)");
    row("FindText", MsgFindText, 62043, "テキスト(&T)");
    row("FindEncodingLabel", MsgFindEncodingLabel, 62044, "文字コード(&E):");
    row("FindIgnoreCase", MsgFindIgnoreCase, 62045, "大文字と小文字を区別しない(&I)");
    row("FindNextButton", MsgFindNextButton, 62046, "次を検索");
    row("Searching", MsgSearching, 62047, "検索しています...");
    row("GoToTitle", MsgGoToTitle, 62050, "指定位置へ移動");
    row("GoToAddressLabel", MsgGoToAddressLabel, 62051, "アドレス(&A):");
    row("ButtonOk", MsgButtonOk, 62060, "OK");
    // This title and a few other texts are not in Japanese. The rows compare whatever the table
    // holds, whatever its language.
    row("AboutTitle", MsgAboutTitle, 62061, "Version Information");
    row("AboutCopyright", MsgAboutCopyright, 62063, "© 2026 Kelvane developers");
    row("ActionReplace", MsgActionReplace, 61400, "置換(&R)...");
    row("ReplaceTitle", MsgReplaceTitle, 61401, "置換");
    row("ReplaceWithLabel", MsgReplaceWithLabel, 61402, "置換後の文字列(&W):");
    row("ReplaceFindNext", MsgReplaceFindNext, 61403, "次を検索(&F)");
    row("ReplaceButton", MsgReplaceButton, 61404, "置換(&R)");
    row("ReplaceAllButton", MsgReplaceAllButton, 61405, "すべて置換(&A)");
    row("ButtonClose", MsgButtonClose, 61406, "閉じる");
    row("PatternField", MsgPatternField, 61410, "検索する文字列");
    row("ReplacementField", MsgReplacementField, 61411, "置換後の文字列");
    row("InspectorAction", MsgInspectorAction, 62200, "データインスペクタ(&I)");
    row("InspectorCaption", MsgInspectorCaption, 62201, "データインスペクタ");
    row("InspectorNameColumn", MsgInspectorNameColumn, 62202, "読み方");
    row("InspectorCutShort", MsgInspectorCutShort, 62203, "—");
    row("InspectorInvalid", MsgInspectorInvalid, 62204, "無効");
    row("InspectorRowUInt8", MsgInspectorRowUInt8, 62210, "8ビット符号なし整数");
    row("InspectorRowInt8", MsgInspectorRowInt8, 62211, "8ビット符号付き整数");
    row("InspectorRowUInt16", MsgInspectorRowUInt16, 62212, "16ビット符号なし整数");
    row("InspectorRowInt16", MsgInspectorRowInt16, 62213, "16ビット符号付き整数");
    row("InspectorRowUInt32", MsgInspectorRowUInt32, 62214, "32ビット符号なし整数");
    row("InspectorRowInt32", MsgInspectorRowInt32, 62215, "32ビット符号付き整数");
    row("InspectorRowUInt64", MsgInspectorRowUInt64, 62216, "64ビット符号なし整数");
    row("InspectorRowInt64", MsgInspectorRowInt64, 62217, "64ビット符号付き整数");
    row("InspectorRowFloat16", MsgInspectorRowFloat16, 62218, "2バイト浮動小数点数");
    row("InspectorRowFloat32", MsgInspectorRowFloat32, 62219, "4バイト浮動小数点数");
    row("InspectorRowFloat64", MsgInspectorRowFloat64, 62220, "8バイト浮動小数点数");
    row("InspectorRowFloat80", MsgInspectorRowFloat80, 62221, "10バイト浮動小数点数");
    row("InspectorRowBinary", MsgInspectorRowBinary, 62222, "2進数");
    row("InspectorRowCharacter", MsgInspectorRowCharacter, 62223, "文字");
    row("InspectorRowUnixTime32", MsgInspectorRowUnixTime32, 62224, "UNIX時刻 (32ビット)");
    row("InspectorRowUnixTime64", MsgInspectorRowUnixTime64, 62225, "UNIX時刻 (64ビット)");
    row("InspectorRowFileTime", MsgInspectorRowFileTime, 62226, "FILETIME");
    row("InspectorRowDosDateTime", MsgInspectorRowDosDateTime, 62227, "MS-DOS日時");
    row("InspectorRowGuid", MsgInspectorRowGuid, 62228, "GUID");
    row("InspectorRowULeb128", MsgInspectorRowULeb128, 62229, "LEB128 (符号なし)");
    row("InspectorRowSLeb128", MsgInspectorRowSLeb128, 62230, "LEB128 (符号付き)");
    row("MenuTools", MsgMenuTools, 62400, "ツール(&T)");
    row("ActionHashes", MsgActionHashes, 62401, "チェックサムとハッシュ(&H)...");
    row("HashesTitle", MsgHashesTitle, 62402, "チェックサムとハッシュ");
    row("HashNameColumn", MsgHashNameColumn, 62404, "名前");
    row("HashValueColumn", MsgHashValueColumn, 62405, "値");
    row("HashVerifyLabel", MsgHashVerifyLabel, 62406, "照合(&V):");
    row("HashMatch", MsgHashMatch, 62407, "一致");
    row("HashNoMatch", MsgHashNoMatch, 62408, "一致なし");
    row("Hashing", MsgHashing, 62409, "計算しています...");
    row("ActionFill", MsgActionFill, 62411, "選択範囲を埋める(&I)...");
    row("FillTitle", MsgFillTitle, 62412, "選択範囲を埋める");
    row("FillPatternLabel", MsgFillPatternLabel, 62413, "埋める値(&P):");
    row("FillHex", MsgFillHex, 62414, "16進数の並び(&H)");
    row("FillByte", MsgFillByte, 62415, "1 バイトの数値(&D)");
    row("FillBadHex", MsgFillBadHex, 62416, "16進数を2桁ずつ入力してください (例: FF、DE AD BE EF)。");
    row("FillBadByte", MsgFillBadByte, 62417, "0 から 255 までの数値を入力してください (16進数は 0x を付けて: 0xFF)。");
    row("ActionFindAll", MsgActionFindAll, 62418, "すべて検索(&L)...");
    row("FindAllTitle", MsgFindAllTitle, 62419, "すべて検索");
    row("ResultsTitle", MsgResultsTitle, 62420, "検索結果");
    row("ResultsStale", MsgResultsStale, 62423, "古い結果");
    row("ResultsAddressColumn", MsgResultsAddressColumn, 62424, "アドレス");
    row("ResultsBytesColumn", MsgResultsBytesColumn, 62425, "前後のバイト");
    row("ActionStatistics", MsgActionStatistics, 62426, "統計(&S)...");
    row("StatisticsTitle", MsgStatisticsTitle, 62427, "統計");
    row("StatisticsLogScale", MsgStatisticsLogScale, 62428, "対数目盛(&L)");
    row("StatisticsStrip", MsgStatisticsStrip, 62431, "ファイル全体のエントロピー (クリックでその位置へ移動)");
    row("StatisticsSavePng", MsgStatisticsSavePng, 62432, "PNG で保存(&P)...");
    row("StatisticsSaveTitle", MsgStatisticsSaveTitle, 62433, "PNG で保存");
    row("Counting", MsgCounting, 62434, "集計しています...");
  }
  // The text comes through FmtMessage(id) with no name rather than through LoadStr, so formatting
  // must leave these texts untouched.
  void words() {
    QFETCH(MessageId, id);
    QFETCH(int, number);
    QFETCH(QString, text);
    // The cast to int lets QCOMPARE match a MessageId against the plain number column.
    QCOMPARE(int(id), number);
    QCOMPARE(FmtMessage(id), text);
  }

  // Each row gets three checks in this order: the id's value, the raw text through LoadStr, then
  // the text filled through FmtMessage. A failure at the second means the table changed; a failure
  // only at the third means the filling did.
  void messages() {
    QFETCH(MessageId, id);
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(QString, forAFile);
    QCOMPARE(int(id), number);
    QCOMPARE(QString::fromUtf8(LoadStr(number)), text);
    // The name must be exactly the "a b.bin" written into every forAFile value in messages_data.
    QCOMPARE(FmtMessage(id, QStringLiteral("a b.bin")), forAFile);
  }

  // Names go in as text, in order; a name that holds "%s" is not filled in again.
  void twoNamesGoInInOrder() {
    // The first name holds "%s" yet stays as "x%s.bin", and the second name still lands in the
    // second placeholder. Inserted text is not scanned again, and the names fill the placeholders
    // first to first.
    QCOMPARE(
        FmtMessage(MsgNotRestored, {QStringLiteral("x%s.bin"), QStringLiteral("/tmp/copy")}),
        QStringLiteral(
            "ファイル x%s.bin の書き込みに失敗し、元の内容に戻せませんでした。元の内容は /tmp/copy に残っています。"));
  }

  void aNumberWithoutAMessageIsEmpty() {
    // 60062 lies between the table entries 60061 and 60065, and 60240 just past 60239, so these
    // probe gaps beside real numbers as well as 0. Each must load as an empty string.
    for (int number : {0, 60062, 60240})
      QVERIFY(LoadStr(number).empty());
  }
};

// The test runs with a core application and no GUI, enough for loading and formatting strings.
QTEST_GUILESS_MAIN(StringsTest)
#include "StringsTest.moc"
