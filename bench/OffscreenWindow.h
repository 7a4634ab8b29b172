#pragma once
// What the window benchmarks share: a scratch folder of their own for the
// document, the journal and the settings (so that nothing reaches the real
// home), Qt offscreen, the CPU time of the window's thread (which other work
// on a shared machine disturbs least), and the page-drawing round.

#include "Compare.h"
#include "Editor.h"
#include "Main.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <string>

// A new folder named for the benchmark under FOLDER (the first argument) or
// /tmp, with the state and settings folders and Qt's platform pointed at
// it; empty, having said why, when it cannot be made. Before the
// application is made.
inline std::string OffscreenScratch(int argc, char** argv, const char* name) {
  std::string folder = std::string(argc > 1 ? argv[1] : "/tmp") + "/kelvane-" + name + "-XXXXXX";
  if (!mkdtemp(folder.data())) {
    std::perror("mkdtemp");
    return {};
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("XDG_STATE_HOME", QByteArray::fromStdString(folder + "/state"));
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder + "/config"));
  return folder;
}

// Two pages shown in turn 200 times, each time laying out the new texts and
// painting the whole window; the CPU time it took.
inline double DrawPages(TFormMain& form) {
  form.repaint();
  const double start = ThreadCpuNs();
  for (int i = 0; i < 200; ++i) {
    form.Ed().ScrollTo(i % 2 ? 40 : 0);
    form.repaint();
  }
  return ThreadCpuNs() - start;
}
