// ファイル > 最近使ったファイル: what is remembered, in which order, how the
// menu shows it and what choosing an entry does; the settings go to a
// folder of the test's own.
#include "RecentFiles.h"
#include "Application.h"
#include "FileCommands.h"
#include "HexView.h"
#include "Launch.h"
#include "Main.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "TextPane.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

class RecentFilesTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;
  std::unique_ptr<QTemporaryDir> Settings;
  QTemporaryDir Dir;

  std::string Make(const std::string& name, const std::string& bytes = "0123") {
    const std::string path = Dir.path().toStdString() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  static QMenu* RecentMenu(TFormMain& form) {
    auto* menu = form.findChild<QMenu*>(QStringLiteral("RecentMenu"));
    Q_EMIT menu->aboutToShow(); // filled as when it opens
    return menu;
  }

  // The entries' captions, the separator and 履歴を消去 left out.
  static QStringList Captions(QMenu* menu) {
    QStringList captions;
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && action->objectName() != QLatin1String("AFileClearRecent"))
        captions << action->text();
    return captions;
  }

private slots:
  // QTemporaryDir cannot remove names that are no UTF-8.
  void cleanupTestCase() { std::filesystem::remove_all(Dir.path().toStdString()); }
  void init() {
    State.Renew();
    Settings = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Settings->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Settings->path());
  }

  // Opened and saved files, most recent first, each once, eight at most.
  void theListKeepsTheLastEight() {
    ScriptedDialogs dialogs;
    std::vector<std::string> paths;
    for (int i = 0; i < 10; ++i) {
      paths.push_back(Make("r" + std::to_string(i) + ".bin"));
      TFormMain form(paths.back());
    }
    {
      TFormMain again(paths[4]); // opened again: first, and not twice
    }
    const std::vector<std::string> expected{paths[4], paths[9], paths[8], paths[7],
                                            paths[6], paths[5], paths[3], paths[2]};
    QCOMPARE(RecentFiles(), expected);

    // Save As puts the new name first; a save of the same file keeps it there.
    TFormMain form(paths[0]);
    const std::string saved = Dir.path().toStdString() + "/saved as.bin";
    dialogs.FileNames = {QString::fromStdString(saved)};
    QVERIFY(form.Files().SaveFileAs());
    QCOMPARE(RecentFiles().front(), saved);
    QCOMPARE(RecentFiles()[1], paths[0]);
    QTest::keyClicks(form.View().LaidOutPane(Pane::Data), QStringLiteral("1"));
    // The settings file is left alone when the list stays: its write syncs,
    // and would wait behind the save's own blocks.
    const std::string conf = Settings->path().toStdString() + "/kelvane/kelvane.conf";
    struct stat before {
    }, after{};
    QCOMPARE(stat(conf.c_str(), &before), 0);
    QVERIFY(form.Files().SaveFile());
    QCOMPARE(stat(conf.c_str(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(RecentFiles().front(), saved);
    QCOMPARE(RecentFiles().size(), RecentFileCount);
  }

  // A relative name is kept absolute, and a name's bytes come back as they
  // were, also when they are no UTF-8 and hold an "&".
  void namesAreKeptAsTheirBytes() {
    ScriptedDialogs dialogs;
    const std::string odd = Make("caf\xe9 & co.bin");
    TFormMain form(odd);
    QCOMPARE(RecentFiles(), std::vector<std::string>{odd});
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Settings->path()); // a fresh read
    QCOMPARE(RecentFiles(), std::vector<std::string>{odd});

    Make("r.bin");
    const QString before = QDir::currentPath();
    QDir::setCurrent(Dir.path());
    { TFormMain relative("r.bin"); }
    QDir::setCurrent(before);
    QCOMPARE(RecentFiles().front(), Dir.path().toStdString() + "/r.bin");
  }

  // The menu: before 終了, numbered entries with the name shown and the
  // folder as the tip, then 履歴を消去.
  void theMenuShowsTheList() {
    ScriptedDialogs dialogs;
    const std::string first = Make("first.bin"), second = Make("a&b.bin"), odd = Make("caf\xe9.bin");
    for (const std::string& path : {first, second, odd})
      TFormMain opened(path);
    TFormMain form;
    auto* fileMenu = form.menuBar()->findChild<QMenu*>(QStringLiteral("FileMenu"));
    const QList<QAction*> items = fileMenu->actions();
    const qsizetype at = items.indexOf(RecentMenu(form)->menuAction());
    QVERIFY(at > 0);
    QCOMPARE(items.last(), form.Action("AFileExit"));
    QCOMPARE(RecentMenu(form)->title(), QStringLiteral("最近使ったファイル(&R)"));
    QMenu* menu = RecentMenu(form);
    QCOMPARE(Captions(menu), (QStringList{QStringLiteral("&1 caf\uFFFD.bin"), QStringLiteral("&2 a&&b.bin"),
                                          QStringLiteral("&3 first.bin")}));
    QCOMPARE(menu->actions().first()->toolTip(), Dir.path());
    QVERIFY(menu->toolTipsVisible());
    QAction* clear = menu->actions().last();
    QCOMPARE(clear->text(), QStringLiteral("履歴を消去(&C)"));
    clear->trigger();
    QVERIFY(RecentFiles().empty());
    menu = RecentMenu(form);
    QCOMPARE(Captions(menu), QStringList{});
    QVERIFY(!menu->actions().last()->isEnabled());
  }

  // An entry opens here while the window is free and in a new window
  // otherwise; one that no longer opens shows the box and leaves the list.
  void choosingAnEntryOpensIt() {
    ScriptedDialogs dialogs;
    QList<std::vector<std::string>> launched;
    SetLaunchFunction([&launched](const std::string&, const std::vector<std::string>& arguments) {
      launched.append(arguments);
      return 4242;
    });
    const std::string kept = Make("kept.bin", "kk"), gone = Make("gone.bin");
    for (const std::string& path : {kept, gone})
      TFormMain opened(path);
    QVERIFY(std::remove(gone.c_str()) == 0);

    TFormMain form;
    RecentMenu(form)->actions()[1]->trigger(); // kept.bin: here
    QCOMPARE(form.FileName(), kept);
    QCOMPARE(form.Doc().Bytes().Length(), 2);
    RecentMenu(form)->actions()[0]->trigger(); // kept.bin again: a new window
    QCOMPARE(launched, (QList<std::vector<std::string>>{{kept}}));

    TFormMain empty;
    QMenu* menu = RecentMenu(empty);
    QCOMPARE(Captions(menu)[1], QStringLiteral("&2 gone.bin"));
    menu->actions()[1]->trigger();
    QCOMPARE(dialogs.Boxes.size(), 1);
    QCOMPARE(dialogs.Boxes[0].Text, QStringLiteral("ファイル %1 は開けません").arg(QString::fromStdString(gone)));
    QCOMPARE(RecentFiles(), std::vector<std::string>{kept});
    SetLaunchFunction({});
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  RecentFilesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "RecentFilesTest.moc"
