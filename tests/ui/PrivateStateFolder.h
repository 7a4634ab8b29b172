#pragma once
// A state folder of its own for each test: journals of unsaved edits never
// reach the real home, and one test's journal is never offered to the next.

#include <QTemporaryDir>
#include <memory>

class PrivateStateFolder {
public:
  void Renew() {
    Dir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_STATE_HOME", Dir->path().toLocal8Bit());
  }
  QString Path() const { return Dir->path() + QStringLiteral("/kelvane"); }

private:
  std::unique_ptr<QTemporaryDir> Dir;
};
