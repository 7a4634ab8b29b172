#pragma once
// SIGTERM, SIGHUP and SIGINT, which end the program from outside (a logout,
// a closed terminal, kill), turned into a call made from the event loop, so
// that the program can put its affairs in order before it ends.

#include <QObject>
#include <functional>

class EndSignals : public QObject {
public:
  // From now until this object goes, each of those signals calls onEnd from
  // the event loop.
  EndSignals(std::function<void()> onEnd, QObject* parent = nullptr);
  ~EndSignals() override; // the signals' defaults come back

private:
  std::function<void()> OnEnd;
};
