// Program entry: the command line names at most one file.
#include "Main.h"
#include "Application.h"
#include "Bcbutil.h"
#include "EndSignals.h"

#include <QSessionManager>

int main(int argc, char** argv) {
  const std::string commandLineFile = CommandLineFileName(argc, argv);
  OwnExecutablePath(); // as it is now: the file may be replaced or removed while the program runs
  // Qt sees only the program's name, so that no file name is ever taken as
  // one of its options: a file called -platform opens as a file.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  Application app(qtArgc, qtArgv);
  QGuiApplication::setDesktopFileName(QStringLiteral("kelvane"));
  app.setApplicationName(QStringLiteral("Kelvane"));
  TFormMain form(commandLineFile);
  // A logout, a closed terminal, kill: the journal of unsaved edits is
  // written out and kept, and the edits are offered back next time.
  const EndSignals endSignals([&form] { form.EndWithoutAsking(); });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                   [&form](QSessionManager&) { form.SessionEnding(); });
  return app.exec();
}
