// kelvane_bare_window CAPTION [ascii]: the least a Qt Widgets program shows,
// a main window with a menu and a status bar, to compare the editor's start
// with. Its texts are the editor's own (its first menu, that menu's last
// command, a status panel's word): Japanese text brings a font of its own
// to load and fall back to, a fifth of such a window's start, which any
// window in that language pays and a window captioned in ASCII did not.
// With "ascii", the same window says File, Exit and Ready, as it did before,
// for the figure beside it.
#include "Strings.h"

#include <QApplication>
#include <QByteArray>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  QMainWindow window;
  window.setWindowTitle(QString::fromLocal8Bit(argc > 1 ? argv[1] : "Bare"));
  const bool ascii = argc > 2 && QByteArray(argv[2]) == "ascii";
  QMenu* file = window.menuBar()->addMenu(ascii ? QStringLiteral("&File") : QString::fromUtf8(LoadStr(MsgMenuFile)));
  file->addAction(ascii ? QStringLiteral("E&xit") : QString::fromUtf8(LoadStr(MsgActionExit)), &window,
                  &QMainWindow::close);
  window.statusBar()->showMessage(ascii ? QStringLiteral("Ready") : QString::fromUtf8(LoadStr(MsgStateOverwrite)));
  window.resize(660, 560);
  window.show();
  return app.exec();
}
