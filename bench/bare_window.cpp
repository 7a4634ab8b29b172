// kelvane_bare_window CAPTION: the least a Qt Widgets program shows, a main
// window with a menu and a status bar, to compare the editor's start with.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv) {
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  QMainWindow window;
  window.setWindowTitle(QString::fromLocal8Bit(argc > 1 ? argv[1] : "Bare"));
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("E&xit"), &window, &QMainWindow::close);
  window.statusBar()->showMessage(QStringLiteral("Ready"));
  window.resize(660, 560);
  window.show();
  return app.exec();
}
