// The real message boxes: titles, buttons in order, the default button, and
// what Enter, Esc and the close box answer.
#include "Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <functional>

namespace {

// Runs act on the box once it is up, and returns what the box answered.
Answer AskAnd(BoxKind kind, BoxButtons buttons, const std::function<void(QMessageBox*)>& act) {
  QTimer::singleShot(0, [act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    // Should a check inside act fail, the box still closes instead of
    // hanging the test.
    QTimer::singleShot(2000, box, [box] { box->done(-1); });
    act(box);
  });
  return CurrentDialogs().MessageBox(nullptr, kind, buttons, QStringLiteral("本文"));
}

QStringList CaptionsLeftToRight(QMessageBox* box) {
  QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
  std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  QStringList captions;
  for (QPushButton* button : buttons)
    captions << button->text();
  return captions;
}

} // namespace

class DialogsTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true); // the dialog's history stays out of HOME
    // Column widths the file dialog kept from an earlier run would be kept again.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
  }

  void boxes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("onEnter");
    QTest::addColumn<int>("onEscape");
    QTest::addColumn<int>("onClose");
    const QString yes = QStringLiteral("はい(&Y)"), no = QStringLiteral("いいえ(&N)");
    QTest::newRow("question with cancel")
        << int(BoxKind::Warning) << int(BoxButtons::YesNoCancel) << QStringLiteral("警告")
        << QStringList{yes, no, QStringLiteral("キャンセル")} << int(Answer::Yes) << int(Answer::Cancel)
        << int(Answer::Cancel);
    // With no Cancel button, Esc and the close box answer No, which callers
    // treat as dismissing the box.
    QTest::newRow("question") << int(BoxKind::Warning) << int(BoxButtons::YesNo) << QStringLiteral("警告")
                              << QStringList{yes, no} << int(Answer::Yes) << int(Answer::No) << int(Answer::No);
    // A question whose Yes cannot be taken back: only a click says Yes.
    QTest::newRow("question, No the default")
        << int(BoxKind::Warning) << int(BoxButtons::YesNoDefaultNo) << QStringLiteral("警告") << QStringList{yes, no}
        << int(Answer::No) << int(Answer::No) << int(Answer::No);
    QTest::newRow("confirmation") << int(BoxKind::Confirmation) << int(BoxButtons::YesNo) << QStringLiteral("確認")
                                  << QStringList{yes, no} << int(Answer::Yes) << int(Answer::No) << int(Answer::No);
    QTest::newRow("confirmation, No the default")
        << int(BoxKind::Confirmation) << int(BoxButtons::YesNoDefaultNo) << QStringLiteral("確認")
        << QStringList{yes, no} << int(Answer::No) << int(Answer::No) << int(Answer::No);
    QTest::newRow("information") << int(BoxKind::Information) << int(BoxButtons::Ok) << QStringLiteral("情報")
                                 << QStringList{QStringLiteral("OK")} << int(Answer::Ok) << int(Answer::Ok)
                                 << int(Answer::Ok);
    QTest::newRow("error") << int(BoxKind::Error) << int(BoxButtons::Ok) << QStringLiteral("エラー")
                           << QStringList{QStringLiteral("OK")} << int(Answer::Ok) << int(Answer::Ok)
                           << int(Answer::Ok);
  }
  void boxes() {
    QFETCH(int, kind);
    QFETCH(int, buttons);
    QFETCH(QString, title);
    QFETCH(QStringList, captions);
    QFETCH(int, onEnter);
    QFETCH(int, onEscape);
    QFETCH(int, onClose);
    const auto k = BoxKind(kind);
    const auto b = BoxButtons(buttons);
    QCOMPARE(int(AskAnd(k, b,
                        [&](QMessageBox* box) {
                          QCOMPARE(box->windowTitle(), title);
                          QCOMPARE(box->text(), QStringLiteral("本文"));
                          QCOMPARE(box->textFormat(), Qt::PlainText); // file names are never markup
                          QCOMPARE(box->icon(), k == BoxKind::Warning        ? QMessageBox::Warning
                                                : k == BoxKind::Error        ? QMessageBox::Critical
                                                : k == BoxKind::Confirmation ? QMessageBox::Question
                                                                             : QMessageBox::Information);
                          QCOMPARE(CaptionsLeftToRight(box), captions);
                          QTest::keyClick(box, Qt::Key_Return);
                        })),
             onEnter);
    QCOMPARE(int(AskAnd(k, b, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); })), onEscape);
    QCOMPARE(int(AskAnd(k, b, [](QMessageBox* box) { box->close(); })), onClose);
  }

  // In the middle of the screen, wherever the window that asks stands.
  void boxesStandInTheMiddleOfTheScreen_data() {
    QTest::addColumn<QRect>("window");
    QTest::newRow("window at the top left") << QRect(0, 0, 300, 200);
    QTest::newRow("window at the bottom right") << QRect(480, 380, 300, 200);
  }
  void boxesStandInTheMiddleOfTheScreen() {
    QFETCH(QRect, window);
    QWidget parent;
    parent.setGeometry(window);
    parent.show();
    QRect shown;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      shown = box->frameGeometry();
      QTest::keyClick(box, Qt::Key_Return);
    });
    CurrentDialogs().MessageBox(&parent, BoxKind::Error, BoxButtons::Ok, QStringLiteral("本文"));
    const QPoint middle = parent.screen()->availableGeometry().center();
    QVERIFY2(
        (shown.center() - middle).manhattanLength() <= 1,
        qPrintable(
            QStringLiteral("box at %1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
  }

  // A box asked while a dialog is open stands on that dialog, where the eye
  // already is, and as near its middle as the screen allows.
  void boxesOverADialogStandOnItInsideTheScreen_data() {
    QTest::addColumn<QPoint>("dialogAt"); // the dialog's top left, as a share of the screen in tenths
    QTest::addColumn<QPoint>("corner");   // the screen's corner the box is pushed into: -1 or 1 each way, 0 for none
    QTest::newRow("left of the middle") << QPoint(2, 3) << QPoint(0, 0);
    QTest::newRow("half off the bottom right") << QPoint(9, 9) << QPoint(1, 1);
    QTest::newRow("half off the top left") << QPoint(-1, -1) << QPoint(-1, -1);
  }
  void boxesOverADialogStandOnItInsideTheScreen() {
    QFETCH(QPoint, dialogAt);
    QFETCH(QPoint, corner);
    QWidget window;
    window.setGeometry(0, 0, 300, 200);
    window.show();
    QDialog dialog(&window);
    const QRect screen = window.screen()->availableGeometry();
    dialog.setGeometry(
        QRect(screen.topLeft() + QPoint(screen.width() * dialogAt.x() / 10, screen.height() * dialogAt.y() / 10),
              QSize(260, 140)));
    QRect place, shown;
    QTimer::singleShot(0, [&] {
      place = dialog.frameGeometry();
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->frameGeometry();
        QTest::keyClick(box, Qt::Key_Return);
      });
      // Asked for the window, as the commands do: it stands on the open dialog.
      CurrentDialogs().MessageBox(&window, BoxKind::Information, BoxButtons::Ok, QStringLiteral("本文"));
      dialog.done(0);
    });
    dialog.exec();
    const QString where =
        QStringLiteral("box at %1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height());
    QVERIFY2(screen.contains(shown), qPrintable(where));
    if (corner.isNull()) {
      QVERIFY2((shown.center() - place.center()).manhattanLength() <= 1, qPrintable(where));
      return;
    }
    QCOMPARE(corner.x() < 0 ? shown.left() : shown.right(), corner.x() < 0 ? screen.left() : screen.right());
    QCOMPARE(corner.y() < 0 ? shown.top() : shown.bottom(), corner.y() < 0 ? screen.top() : screen.bottom());
  }

  // Names, sizes, types and dates all show whole, side by side, in the
  // detail view the dialogs open with.
  void fileDialogsShowTheirColumnsWhole() {
    QTemporaryDir dir;
    const QDateTime late(QDate(2023, 12, 28), QTime(23, 59, 58));
    for (const auto& [name, size] : {std::pair{"a.bin", 100}, std::pair{"b.bin", 1023}, std::pair{"c.txt", 1500000},
                                     std::pair{"a rather long file name, forty chars.bin", 7}}) {
      QFile file(dir.filePath(QString::fromUtf8(name)));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.resize(size);
      file.setFileTime(late, QFileDevice::FileModificationTime);
    }
    for (const bool open : {true, false}) {
      int cellsSeen = 0;
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QTimer::singleShot(5000, dialog, &QDialog::reject); // never hangs
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view && view->isVisible());
        const QModelIndex root = view->rootIndex();
        QTRY_COMPARE(view->model()->rowCount(root), 4);
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0); // all columns in view
        const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        for (int row = 0; row < 4; ++row)
          for (int column = 0; column < 4; ++column) {
            const QModelIndex cell = view->model()->index(row, column, root);
            QTRY_VERIFY(!cell.data().toString().isEmpty()); // sizes and types come in later
            const QString text = cell.data().toString();
            const int icon = column == 0 ? view->iconSize().width() + margins : 0;
            QVERIFY2(view->fontMetrics().horizontalAdvance(text) + margins + icon <= view->visualRect(cell).width(),
                     qPrintable(QStringLiteral("\"%1\" is cut").arg(text)));
            ++cellsSeen;
          }
        dialog->reject();
      });
      const QString proposal = dir.filePath(QStringLiteral("a.bin"));
      if (open)
        CurrentDialogs().OpenFileName(nullptr, proposal);
      else
        CurrentDialogs().SaveFileName(nullptr, proposal, QString());
      QCOMPARE(cellsSeen, 16);
    }
  }

  void openDialogTakesTheNameOfAFileThatDoesNotExist() {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("not there.bin"));
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(name);
      name->setText(missing);
      QTest::keyClick(name, Qt::Key_Return);
    });
    QCOMPARE(CurrentDialogs().OpenFileName(nullptr, QString()), std::optional<QString>(missing));
  }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
