// Program entry: the options, then at most one file.
#include "Main.h"
#include "Application.h"
#include "Bcbutil.h"
#include "CommandLine.h"
#include "EndSignals.h"
#include "Messages.h"
#include "Strings.h"

#include <QSessionManager>
#include <cstdio>

namespace {

void Print(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.data(), 1, size_t(bytes.size()), stream);
}

} // namespace

int main(int argc, char** argv) {
  // Read before any window system is reached: --help and --version work
  // without a display, as a manual-page generator runs them.
  const CommandLine line = ParseCommandLine(argc, argv);
  switch (line.What) {
  case CommandLine::Action::Help: Print(stdout, FmtMessage(MsgUsage)); return 0;
  case CommandLine::Action::Version: Print(stdout, VersionText() + QLatin1Char('\n')); return 0;
  case CommandLine::Action::UnknownOption:
    Print(stderr, FmtMessage(MsgUnknownOption, line.Unknown) + QStringLiteral("\n\n") + FmtMessage(MsgUsage));
    return 2;
  case CommandLine::Action::GoToWithoutFile:
    Print(stderr, FmtMessage(MsgGoToWithoutFile) + QStringLiteral("\n\n") + FmtMessage(MsgUsage));
    return 2;
  case CommandLine::Action::Open: break;
  }

  OwnExecutablePath(); // as it is now: the file may be replaced or removed while the program runs
  // Qt sees only the program's name, so that no file name is ever taken as
  // one of its options: a file called -platform opens as a file.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  Application app(qtArgc, qtArgv);
  QGuiApplication::setDesktopFileName(QStringLiteral("kelvane"));
  app.setApplicationName(QStringLiteral("Kelvane"));
  TFormMain form(line.File, line.GoTo);
  // A logout, a closed terminal, kill: the journal of unsaved edits is
  // written out and kept, and the edits are offered back next time.
  const EndSignals endSignals([&form] { form.EndWithoutAsking(); });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                   [&form](QSessionManager&) { form.SessionEnding(); });
  return app.exec();
}
