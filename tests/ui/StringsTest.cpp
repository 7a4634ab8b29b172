// Every message the program shows, held to its number and its literal text,
// so that a wrong text or a renumbered message cannot pass unnoticed.
#include "Strings.h"
#include "Main.h"
#include "Messages.h"

#include <QTest>

class StringsTest : public QObject {
  Q_OBJECT

private slots:
  void messages_data() {
    QTest::addColumn<int>("id");     // as the program names it
    QTest::addColumn<int>("number"); // as the string table numbers it
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("forAFile"); // with the name "a b.bin" put in
    const auto row = [](const char* name, int id, int number, const char* text, const char* forAFile) {
      QTest::newRow(name) << id << number << QString::fromUtf8(text) << QString::fromUtf8(forAFile);
    };
    row("cannot create", MsgCannotCreate, 60060, "ファイル %s を作成できません", "ファイル a b.bin を作成できません");
    row("untitled", MsgUntitled, 60061, "無題", "無題");
    row("save changes", MsgSaveChanges, 60065, "ファイル %s は更新されています。保存しますか？",
        "ファイル a b.bin は更新されています。保存しますか？");
    row("cannot open", MsgCannotOpen, 60066, "ファイル %s は開けません", "ファイル a b.bin は開けません");
    row("cannot overwrite", MsgCannotOverwrite, 60067, "ファイル %s を上書きできません",
        "ファイル a b.bin を上書きできません");
    row("already exists", MsgAlreadyExists, 60068, "ファイル %s は既に存在します。置き換えますか？",
        "ファイル a b.bin は既に存在します。置き換えますか？");
    row("out of memory", MsgOutOfMemory, 60239, "メモリが足りません", "メモリが足りません");

    row("changed on disk", MsgChangedOnDisk, 61001,
        "ファイル %s は他のプログラムによって変更されています。上書きしますか?",
        "ファイル a b.bin は他のプログラムによって変更されています。上書きしますか?");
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

    row("restore edits", MsgRestoreEdits, 61101, "ファイル %s には保存されていない変更が残っています。復元しますか?",
        "ファイル a b.bin には保存されていない変更が残っています。復元しますか?");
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

    row("address out of range", MsgAddressOutOfRange, 61201, "アドレス %s は範囲外です。",
        "アドレス a b.bin は範囲外です。");
    row("address not valid", MsgAddressNotValid, 61202, "アドレス %s が正しくありません。",
        "アドレス a b.bin が正しくありません。");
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

    row("cut", MsgEditCut, 61301, "切り取り(&T)", "切り取り(&T)");
    row("copy", MsgEditCopy, 61302, "コピー(&C)", "コピー(&C)");
    row("paste", MsgEditPaste, 61303, "貼り付け(&P)", "貼り付け(&P)");
    row("select all", MsgEditSelectAll, 61304, "すべて選択(&A)", "すべて選択(&A)");
    row("save selection", MsgEditSaveSelection, 61305, "選択範囲を保存(&S)...", "選択範囲を保存(&S)...");
    row("modified", MsgStateModified, 61306, "変更あり", "変更あり");
    row("overwrite mode", MsgStateOverwrite, 61307, "上書き", "上書き");
    row("insert mode", MsgStateInsert, 61308, "挿入", "挿入");
    row("selection", MsgStateSelection, 61309, "選択: %s – %s (%s バイト)", "選択: a b.bin – %s (%s バイト)");
    row("paste bad character", MsgPasteBadCharacter, 61310,
        "クリップボードの「%s」は16進数として貼り付けられません。使えるのは 0～9、A～F と空白、タブ、改行、コンマ、0x "
        "です。",
        "クリップボードの「a b.bin」は16進数として貼り付けられません。使えるのは 0～9、A～F "
        "と空白、タブ、改行、コンマ、"
        "0x です。");
    row("paste odd digits", MsgPasteOddDigits, 61311,
        "クリップボードの16進数の桁数が奇数です。1バイトは2桁で表してください。",
        "クリップボードの16進数の桁数が奇数です。1バイトは2桁で表してください。");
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
  }
  void messages() {
    QFETCH(int, id);
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(QString, forAFile);
    QCOMPARE(id, number);
    QCOMPARE(QString::fromUtf8(LoadStr(number)), text);
    QCOMPARE(FmtMessage(number, QStringLiteral("a b.bin")), forAFile);
  }

  // Names go in as text, in order; a name that holds "%s" is not filled in again.
  void twoNamesGoInInOrder() {
    QCOMPARE(
        FmtMessage(MsgNotRestored, {QStringLiteral("x%s.bin"), QStringLiteral("/tmp/copy")}),
        QStringLiteral(
            "ファイル x%s.bin の書き込みに失敗し、元の内容に戻せませんでした。元の内容は /tmp/copy に残っています。"));
  }

  void aNumberWithoutAMessageIsEmpty() {
    for (int number : {0, 60062, 60240})
      QVERIFY(LoadStr(number).empty());
  }
};

QTEST_GUILESS_MAIN(StringsTest)
#include "StringsTest.moc"
