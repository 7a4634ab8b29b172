// The scroll bar after the window grew taller, offscreen: the core's own
// settings of the bar never move the view, and the arrows and the trough
// step from the view's first line even where the thumb cannot reach it.
#include "Application.h"
#include "HexView.h"
#include "Main.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "TextPane.h"

#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

// The first row's address: TopLine as the window shows it.
QString FirstAddress(TFormMain& form) { return form.View().LaidOutPane(Pane::Addr)->document()->firstBlock().text(); }

// Clicks a part of the scroll bar (an arrow, or the trough above or below
// the thumb) as a person would.
void Click(QScrollBar* bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.subControls = QStyle::SC_All;
  const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
  QVERIFY2(rect.isValid(), "no such part of the scroll bar");
  QTest::mouseClick(bar, Qt::LeftButton, {}, rect.center());
}

} // namespace

class ScrollBarTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;

  QTemporaryDir Dir;

  // 639 bytes: 40 lines. The window then grows by rows.
  QString MakeFile() {
    const QString path = Dir.filePath(QStringLiteral("forty.bin"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(639, 'k'));
    return path;
  }

  static void GrowBy(TFormMain& form, int rows) {
    const int before = form.Ed().VisibleRows;
    form.resize(form.width(), form.height() + rows * form.Ed().CharHeight);
    QTRY_COMPARE(form.Ed().VisibleRows, before + rows);
  }

private slots:
  void init() { State.Renew(); }
  void aTallerWindowKeepsTheView() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile().toStdString());
    TextPane* data = form.View().LaidOutPane(Pane::Data);
    QTest::keyClick(data, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(data, Qt::Key_PageDown);
    QCOMPARE(form.Ed().TopLine, 39);
    QScrollBar* bar = form.View().ScrollBar();
    QCOMPARE(bar->value(), 39);

    // The range shrinks under the thumb, which stops where it can; the view
    // stays on line 39.
    GrowBy(form, 10);
    QCOMPARE(bar->maximum(), 29);
    QCOMPARE(bar->value(), 29);
    QCOMPARE(form.Ed().TopLine, 39);
    QCOMPARE(FirstAddress(form), QStringLiteral(" 0000:0270"));

    // Back to the first height, the thumb reaches the view's line again.
    GrowBy(form, -10);
    QCOMPARE(bar->maximum(), 39);
    QCOMPARE(bar->value(), 39);
    QCOMPARE(form.Ed().TopLine, 39);

    // Lower than at the start, the thumb could pass the last line; a step
    // there leaves both the view and the thumb on it.
    GrowBy(form, -12);
    QCOMPARE(bar->maximum(), 51);
    Click(bar, QStyle::SC_ScrollBarAddLine);
    QCOMPARE(form.Ed().TopLine, 39);
    QCOMPARE(bar->value(), 39);
  }

  void arrowsAndTroughStepFromTheView() {
    ScriptedDialogs dialogs;
    TFormMain form(MakeFile().toStdString());
    GrowBy(form, 10); // 42 rows: the thumb reaches line 29 at most
    TextPane* data = form.View().LaidOutPane(Pane::Data);
    QTest::keyClick(data, Qt::Key_Down);
    QTest::keyClick(data, Qt::Key_Down);
    QTest::keyClick(data, Qt::Key_End, Qt::ControlModifier); // the cursor keeps its screen row
    QCOMPARE(form.Ed().TopLine, 37);
    QScrollBar* bar = form.View().ScrollBar();
    QCOMPARE(bar->value(), 29);

    const struct {
      const char* Name;
      QStyle::SubControl Part;
      int TopLine;
    } clicks[] = {
        {"up arrow: one line up from the view, not from the thumb", QStyle::SC_ScrollBarSubLine, 36},
        {"down arrow", QStyle::SC_ScrollBarAddLine, 37},
        {"down arrow", QStyle::SC_ScrollBarAddLine, 38},
        {"down arrow", QStyle::SC_ScrollBarAddLine, 39},
        {"down arrow on the last line", QStyle::SC_ScrollBarAddLine, 39},
        {"trough above the thumb: a page of 42 lines up", QStyle::SC_ScrollBarSubPage, 0},
        {"trough below the thumb: a page down, stopping at the last line", QStyle::SC_ScrollBarAddPage, 39},
        {"up arrow again", QStyle::SC_ScrollBarSubLine, 38},
    };
    for (const auto& click : clicks) {
      Click(bar, click.Part);
      QVERIFY2(form.Ed().TopLine == click.TopLine,
               qPrintable(QStringLiteral("%1: TopLine %2").arg(click.Name).arg(form.Ed().TopLine)));
      QCOMPARE(bar->value(), std::min(click.TopLine, bar->maximum())); // the thumb as near as it reaches
      QCOMPARE(FirstAddress(form),
               QStringLiteral(" 0000:%1").arg(click.TopLine * 16, 4, 16, QLatin1Char('0')).toUpper());
    }
    QCOMPARE(form.Doc().Cursor(), 2 * 639 - 1); // the view moved, the cursor did not
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  ScrollBarTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ScrollBarTest.moc"
