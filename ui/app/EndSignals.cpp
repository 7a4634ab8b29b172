#include "EndSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler may only do what is safe inside a signal handler: one byte
// into a pipe, which the event loop watches.
int Pipe[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = write(Pipe[1], &byte, 1);
}

} // namespace

EndSignals::EndSignals(std::function<void()> onEnd, QObject* parent) : QObject(parent), OnEnd(std::move(onEnd)) {
  if (Pipe[0] < 0 && pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
    return; // the signals keep their defaults: the program ends at once
  auto* notifier = new QSocketNotifier(Pipe[0], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    while (read(Pipe[0], bytes, sizeof bytes) > 0) {}
    if (OnEnd)
      OnEnd();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : EndingSignals)
    sigaction(signal, &action, nullptr);
}

EndSignals::~EndSignals() {
  for (int signal : EndingSignals)
    std::signal(signal, SIG_DFL);
}
