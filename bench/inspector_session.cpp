// kelvane_inspector_bench [FOLDER]: a session of 2,000 cursor moves and 200
// digits on 1 GiB in the real window (offscreen) with the data inspector
// open, against the same session with it closed, in the same run. A session
// is 200 times nine Downs, a Page Down and a digit, each key a key event
// followed by the events it causes (the inspector's repaint among them).
// A round is the two sessions back to back, in turn which goes first. The
// times are CPU time of the window's thread, which other work on a shared
// machine disturbs least; still, the same session swung by a tenth between
// runs and by more between rounds, with the host's busy spells. The figure
// is the median of the nine rounds' ratios: the two sessions of a round
// meet the same spell, where the least of each side's nine came from
// whichever round had the quietest moment (1.31x in one run, 0.99x in
// another, with one side's least a fifth under its other rounds).
// The 1 GiB file lives in a new folder under FOLDER.
#include "Application.h"
#include "Compare.h"
#include "HexView.h"
#include "InspectorController.h"
#include "Main.h"
#include "OffscreenWindow.h"
#include "TextPane.h"

#include <QSettings>
#include <QTest>
#include <filesystem>

namespace {

constexpr size_t GiB = size_t{1} << 30;

// Bytes that read as every kind of number, not zeros: the floats' work
// grows with their exponents.
bool MakeFile(const std::string& path) {
  std::vector<unsigned char> chunk(size_t{8} << 20);
  for (size_t i = 0; i < chunk.size(); ++i)
    chunk[i] = static_cast<unsigned char>((i * 2654435761u) >> 24);
  FILE* file = std::fopen(path.c_str(), "wb");
  for (size_t done = 0; file && done < GiB; done += chunk.size())
    if (std::fwrite(chunk.data(), 1, chunk.size(), file) != chunk.size())
      break;
  return file && std::fclose(file) == 0 && std::filesystem::file_size(path) == GiB;
}

double Session(const std::string& path, bool inspectorOpen) {
  TFormMain form(path);
  QCoreApplication::processEvents();
  form.Journal().Follow({}, std::nullopt); // the journal has its own figure
  form.Inspector().SetOpen(inspectorOpen);
  QCoreApplication::processEvents();
  TextPane* keys = form.View().LaidOutPane(Pane::Data);
  const double start = ThreadCpuNs();
  for (int i = 0; i < 200; ++i) {
    for (int move = 0; move < 9; ++move) {
      QTest::keyClick(keys, Qt::Key_Down);
      QCoreApplication::processEvents();
    }
    QTest::keyClick(keys, Qt::Key_PageDown);
    QCoreApplication::processEvents();
    QTest::keyClick(keys, Qt::Key(Qt::Key_0 + i % 10));
    QCoreApplication::processEvents();
  }
  const double elapsed = ThreadCpuNs() - start;
  const bool wasOpen = form.Inspector().IsOpen();
  form.Journal().Forget();
  return wasOpen == inspectorOpen ? elapsed : -1;
}

} // namespace

int main(int argc, char** argv) {
  const std::string folder = OffscreenScratch(argc, argv, "inspector");
  if (folder.empty())
    return 1;
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  Application app(qtArgc, qtArgv);
  const std::string path = folder + "/doc.bin";
  if (!MakeFile(path)) {
    std::fprintf(stderr, "cannot write the test file in %s\n", folder.c_str());
    return 1;
  }
  std::vector<double> open, closed;
  for (int round = 0; round < 9; ++round) {
    const bool openFirst = round % 2 == 0;
    if (openFirst)
      open.push_back(Session(path, true));
    closed.push_back(Session(path, false));
    if (!openFirst)
      open.push_back(Session(path, true));
  }
  std::filesystem::remove_all(folder);
  const char* figure = "2,000 moves + 200 digits at 1 GiB, window, inspector open";
  if (AnyFailed(open) || AnyFailed(closed)) {
    PrintRow(figure, "FAILED", "-", "-", "<= 1.20x", false);
    return 1;
  }
  std::vector<double> ratios;
  for (size_t round = 0; round < open.size(); ++round)
    ratios.push_back(open[round] / closed[round]);
  const double ratio = Median(ratios);
  PrintRow(figure, Duration(Median(open)) + " (median)", "inspector closed " + Duration(Median(closed)),
           Ratio(ratio) + " (median round)", "<= 1.20x", ratio <= 1.2);
  return 0;
}
