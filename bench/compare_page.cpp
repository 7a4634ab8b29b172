// kelvane_compare_page_bench: drawing a page of the real window (offscreen)
// while comparing, with differing bytes all over it (every third byte) and a
// bookmark on every fifth, against the same pages with neither, in the same
// run: two pages shown in turn, each time laying out the new texts and
// painting the whole window, in short blocks taken in turn; the figures
// are each side's least block, in CPU time of the window's thread, as the
// time of 200 pages (the medians of nine rounds of 200 swung from 1.06 to
// 1.33 s between runs).
#include "Application.h"
#include "BookmarkController.h"
#include "Compare.h"
#include "CompareController.h"
#include "Main.h"
#include "OffscreenWindow.h"

#include <QTest>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
  const std::string folder = OffscreenScratch(argc, argv, "compare");
  if (folder.empty())
    return 1;
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  Application app(qtArgc, qtArgv);
  std::string bytes(1 << 20, '\0'), other;
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = char(i * 7 + 1);
  other = bytes;
  for (size_t i = 0; i < other.size(); i += 3)
    other[i] = char(~other[i]);
  const std::string path = folder + "/doc.bin", reference = folder + "/ref.bin";
  std::ofstream(path, std::ios::binary) << bytes;
  std::ofstream(reference, std::ios::binary) << other;
  double marked = 0, plain = 0;
  {
    TFormMain form(path);
    if (!QTest::qWaitForWindowExposed(&form))
      return 1;
    QCoreApplication::processEvents();
    const auto on = [&](bool marks) {
      if (marks) {
        form.Comparer().CompareWith(reference);
        for (int64_t at = 0; at < 2048; at += 5)
          form.BookmarkKeeper().Marks().Set(at);
      } else {
        form.Comparer().EndComparison();
        form.BookmarkKeeper().Marks().Clear();
      }
    };
    std::tie(marked, plain) = DrawPagesBothWays(form, on);
  }
  PrintTimeRow("200 pages drawn, window, comparing, with bookmarks", marked, "with neither", plain, 1.2);
  std::filesystem::remove_all(folder);
  return 0;
}
