/*
 * Builds the file name from the command line, starts programs detached or through a function tests
 * set, and lists the local files a drop carries.
 */
#include "Bcbutil.h"

#include <QMimeData>
#include <QProcess>
#include <QUrl>

std::string CommandLineTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1)
      tail += ' ';
    tail += argv[i];
  }
  return tail;
}

std::string StripQuotes(const std::string& text) {
  // A tail such as "a b" c, quotes and all, gives a b; text without a leading quote, or with no
  // closing one, comes back whole.
  if (text.empty() || text.front() != '"')
    return text;
  const size_t closing = text.find('"', 1);
  if (closing == std::string::npos)
    return text;
  return text.substr(1, closing - 1);
}

std::string CommandLineFileName(int argc, const char* const* argv) {
  // One argument is taken exactly as given; with none, the empty tail gives an empty name.
  if (argc == 2)
    return argv[1];
  return StripQuotes(CommandLineTail(argc, argv));
}

namespace {

LaunchFunction& Launcher() {
  static LaunchFunction launch;
  return launch;
}

int Launch(const QString& path, const QStringList& arguments) {
  // A function set by tests takes every launch; otherwise the process starts detached and its id
  // is narrowed to int.
  if (Launcher())
    return Launcher()(path, arguments);
  qint64 pid = -1;
  if (!QProcess::startDetached(path, arguments, QString(), &pid))
    return -1;
  return static_cast<int>(pid);
}

} // namespace

void SetLaunchFunction(LaunchFunction launch) { Launcher() = std::move(launch); }

int LaunchProgramWith(const QString& path, const QString& argument) { return Launch(path, {argument}); }

int LaunchProgram(const QString& path) { return Launch(path, {}); }

QStringList GetDroppedFiles(const QMimeData& drop) {
  QStringList names;
  for (const QUrl& url : drop.urls())
    if (url.isLocalFile())
      names << url.toLocalFile();
  return names;
}
