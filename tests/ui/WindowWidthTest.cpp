// The window's fixed width offscreen: a width the window system imposes is
// put back, and where a window manager holds the window at its own width the
// panes keep their widths and places at the left.
#include "Application.h"
#include "HexView.h"
#include "Main.h"
#include "Positions.h"
#include "PrivateStateFolder.h"
#include "ScriptedDialogs.h"
#include "TextPane.h"
#include "WindowManager.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Where the ruler, the three panes, the scroll bar and the first and last
// status panels stand, in the window's coordinates.
QList<QRect> PlacesOf(TFormMain& form) {
  const std::initializer_list<const QWidget*> parts = {form.View().LaidOutPane(Pane::Ruler),
                                                       form.View().LaidOutPane(Pane::Addr),
                                                       form.View().LaidOutPane(Pane::Data),
                                                       form.View().LaidOutPane(Pane::Char),
                                                       form.View().ScrollBar(),
                                                       form.View().StatusPanel(0),
                                                       form.View().StatusPanel(5)};
  QList<QRect> places;
  for (const QWidget* part : parts)
    places.append({part->mapTo(&form, QPoint()), part->size()});
  return places;
}

} // namespace

class WindowWidthTest : public QObject {
  Q_OBJECT

  PrivateStateFolder State;

private slots:
  void init() {
    State.Renew();
    SetWindowManagerRuns(std::nullopt); // offscreen: none
  }
  void aWidthFromOutsideIsPutBack_data() {
    QTest::addColumn<int>("extraPx");
    QTest::newRow("wider") << 200;
    QTest::newRow("narrower") << -54;
  }
  void aWidthFromOutsideIsPutBack() {
    QFETCH(int, extraPx);
    ScriptedDialogs dialogs;
    TFormMain form;
    const int fixed = form.width();
    const QList<QRect> before = PlacesOf(form);
    QWindow* window = form.windowHandle();
    int widest = fixed;
    int narrowest = fixed;
    connect(window, &QWindow::widthChanged, [&](int width) {
      widest = std::max(widest, width);
      narrowest = std::min(narrowest, width);
    });
    // As from a window system without a window manager to keep the hints;
    // then the same width again at once, and once more later, as a person
    // or a script trying again would.
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (attempt == 2)
        QTest::qWait(1100);
      widest = narrowest = fixed;
      window->resize(fixed + extraPx, window->height());
      QTRY_COMPARE(widest - narrowest, std::abs(extraPx)); // it did reach the window
      QTRY_COMPARE(window->width(), fixed);
      QCOMPARE(form.width(), fixed);
      QCOMPARE(PlacesOf(form), before);
    }
  }

  void aWindowManagerThatHoldsAWidthIsNotFought_data() {
    QTest::addColumn<int>("extraPx");
    QTest::newRow("wider") << 200;
    QTest::newRow("narrower") << -54;
  }
  void aWindowManagerThatHoldsAWidthIsNotFought() {
    QFETCH(int, extraPx);
    ScriptedDialogs dialogs;
    SetWindowManagerRuns(true);
    TFormMain form;
    const int fixed = form.width();
    const int held = fixed + extraPx;
    const QList<QRect> before = PlacesOf(form);
    QWindow* window = form.windowHandle();
    // A tiling window manager: whenever the window is put back to its own
    // width, it imposes its width again.
    int putBack = 0;
    connect(window, &QWindow::widthChanged, [&](int width) {
      if (width != fixed || putBack >= 10)
        return;
      ++putBack;
      QTimer::singleShot(0, window, [window, held] { window->resize(held, window->height()); });
    });
    window->resize(held, window->height());
    QTRY_COMPARE(form.width(), held);
    QTest::qWait(200);
    QCOMPARE(form.width(), held);
    QCOMPARE(putBack, 1); // asked once, then left alone

    // The panes and panels keep their widths and places at the left.
    QCOMPARE(PlacesOf(form), before);
    if (extraPx < 0)
      return;
    // To their right, the window's face.
    const QImage shot = form.grab().toImage();
    const QColor face = form.palette().color(QPalette::Window);
    const QRect ruler = before[0], data = before[2], scrollBar = before[4];
    const int right = scrollBar.right() + 1;
    for (int x : {right + 2, right + extraPx / 2, held - 2})
      for (int y : {ruler.center().y(), data.top() + 5, data.center().y()})
        QCOMPARE(shot.pixelColor(x * shot.devicePixelRatio(), y * shot.devicePixelRatio()), face);
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  WindowWidthTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "WindowWidthTest.moc"
