// Starting further instances of the program.
#include "Launch.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

LaunchFunction& Launcher() {
  static LaunchFunction launch;
  return launch;
}

// posix_spawn reports a program that cannot be run (missing, replaced by
// something that is not a program) as its result, which a fork and exec
// would only learn in the child.
int Spawn(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A session of its own, so that closing the terminal this one was started
  // from does not end the other; signals as a fresh program expects them.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGPIPE, SIGCHLD})
    sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0)
    return -1;
  // The other instance lives on its own; this thread only collects its exit
  // status so that it does not linger as a zombie.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
  return int(pid);
}

int Launch(const std::string& path, const std::vector<std::string>& arguments) {
  if (Launcher())
    return Launcher()(path, arguments);
  return Spawn(path, arguments);
}

} // namespace

const std::string& OwnExecutablePath() {
  static const std::string path = [] {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    return length > 0 && size_t(length) < sizeof buffer ? std::string(buffer, size_t(length)) : std::string();
  }();
  return path;
}

void SetLaunchFunction(LaunchFunction launch) { Launcher() = std::move(launch); }

int LaunchProgramWith(const std::string& path, const std::string& argument) { return Launch(path, {argument}); }

int LaunchProgram(const std::string& path) { return Launch(path, {}); }
