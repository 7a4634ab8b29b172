// Program entry: the options, then at most one file.
#include "Main.h"
#include "Application.h"
#include "CommandLine.h"
#include "EarlyLoad.h"
#include "EndSignals.h"
#include "FileNames.h"
#include "Launch.h"
#include "Messages.h"
#include "Strings.h"

#include <QSessionManager>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// What Qt says while it connects to the display is held back: when the
// connection fails Qt ends the program with its own messages and an abort,
// and a person at a terminal is better served by one clear line.
QStringList HeldBack;

void HoldBackWhileStarting(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtFatalMsg) {
    HeldBack << text;
    return;
  }
  const char* display = std::getenv("DISPLAY");
  const QString name = display && *display ? QString::fromLocal8Bit(display) : FmtMessage(MsgDisplayUnset);
  std::fprintf(stderr, "kelvane: %s\n", FmtMessage(MsgNoDisplay, name).toUtf8().constData());
  _exit(1);
}

void SayWhatWasHeldBack() {
  qInstallMessageHandler(nullptr);
  for (const QString& text : HeldBack)
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  HeldBack.clear();
}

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
  case CommandLine::Action::GoToWithoutAddress:
    Print(stderr, FmtMessage(MsgGoToWithoutAddress) + QStringLiteral("\n\n") + FmtMessage(MsgUsage));
    return 2;
  case CommandLine::Action::Open: break;
  }

  // The file is read while the toolkit starts and the window is made.
  if (!line.File.empty())
    StartEarlyLoad(AbsolutePath(line.File));
  OwnExecutablePath(); // as it is now: the file may be replaced or removed while the program runs
  // Qt sees only the program's name, so that no file name is ever taken as
  // one of its options: a file called -platform opens as a file.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  qInstallMessageHandler(HoldBackWhileStarting);
  Application app(qtArgc, qtArgv);
  SayWhatWasHeldBack();
  QGuiApplication::setDesktopFileName(QStringLiteral("kelvane"));
  app.setApplicationName(QStringLiteral("Kelvane"));
  TFormMain form;
  // A logout, a closed terminal, kill: the journal of unsaved edits is
  // written out and kept, and the edits are offered back next time. In place
  // before any journal is read, so that a signal during the question about
  // one leaves it for the next start.
  bool ended = false;
  const EndSignals endSignals([&form, &ended] {
    ended = true;
    form.EndWithoutAsking();
  });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                   [&form](QSessionManager&) { form.SessionEnding(); });
  if (!line.File.empty())
    form.OpenFileAt(line.File, line.GoTo);
  if (ended)
    return 0; // before the event loop ran, which the signal could not stop
  return app.exec();
}
