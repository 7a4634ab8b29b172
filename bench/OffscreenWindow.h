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
#include <tuple>
#include <utility>
#include <vector>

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

// Two pages shown in turn (pages times in all), each time laying out the
// new texts and painting the whole window; the CPU time it took.
inline double DrawPages(TFormMain& form, int pages = 200) {
  form.repaint();
  const double start = ThreadCpuNs();
  for (int i = 0; i < pages; ++i) {
    form.Ed().ScrollTo(i % 2 ? 40 : 0);
    form.repaint();
  }
  return ThreadCpuNs() - start;
}

// The same pages drawn two ways (set(true) and set(false) choose which, and
// are not timed), in blocks of 20 pages taken in turn, each side first in
// every other pair: a busy spell of a shared machine, which can last many
// seconds, falls on both alike. Each side's least block, as the time of
// 200 pages.
template <typename Set> std::pair<double, double> DrawPagesBothWays(TFormMain& form, Set set, int blocks = 90) {
  constexpr int Pages = 20;
  std::vector<double> on, off;
  for (int block = 0; block < blocks; ++block)
    for (const bool first : {true, false}) {
      const bool side = first == (block % 2 == 0);
      set(side);
      (side ? on : off).push_back(DrawPages(form, Pages));
    }
  set(false);
  return {Least(on) * (200 / Pages), Least(off) * (200 / Pages)};
}
