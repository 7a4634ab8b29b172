// kelvane_window_session_bench [FOLDER]: 200 Page Downs and 200 digits at
// 1 GiB in the real window (offscreen), with the journal of unsaved edits on,
// as it always is for a document with a file, against the same keys with no
// journal (the document followed as one without a file). Every key is a key
// event, followed by the events it causes; the journal's timer flushes on the
// way, and once more at the end, inside the time. Rounds alternate; the
// figure is the median of nine. The 1 GiB file lives in a new folder under
// FOLDER.
//
// Then 50 digits typed a key every 20 ms on a disk whose every sync takes
// half a second, journal on against off: the keys must not wait for the
// journal's disk.
#include "Application.h"
#include "Compare.h"
#include "EditJournal.h"
#include "FileIo.h"
#include "HexView.h"
#include "Main.h"
#include "OffscreenWindow.h"
#include "PlainRead.h"
#include "TextPane.h"

#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

constexpr size_t GiB = size_t{1} << 30;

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

double Session(const std::string& path, bool journal) {
  TFormMain form(path);
  QCoreApplication::processEvents();
  form.Journal().BeforeEdit(); // the bytes as loaded are hashed by now, as a second after loading they are
  if (!journal)
    form.Journal().Follow({}, std::nullopt);
  TextPane* keys = form.View().LaidOutPane(Pane::Data);
  const double start = NowNs();
  for (int i = 0; i < 200; ++i) {
    QTest::keyClick(keys, Qt::Key_PageDown);
    QTest::keyClick(keys, Qt::Key(Qt::Key_0 + i % 10));
    QCoreApplication::processEvents();
  }
  form.Journal().FlushNow();
  const double elapsed = NowNs() - start;
  const bool journaled = !form.Journal().JournalPath().empty();
  form.Journal().Forget(); // or the next round would be asked to bring these edits back
  return journaled == journal ? elapsed : -1;
}

int SlowSync(int fd, bool dataOnly) {
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  return dataOnly ? fdatasync(fd) : fsync(fd);
}

double TypingOnASlowDisk(const std::string& path, bool journal) {
  TFormMain form(path);
  QCoreApplication::processEvents();
  form.Journal().BeforeEdit();
  if (!journal)
    form.Journal().Follow({}, std::nullopt);
  TextPane* keys = form.View().LaidOutPane(Pane::Data);
  const double start = NowNs();
  for (int i = 0; i < 50; ++i) {
    QTest::keyClick(keys, Qt::Key(Qt::Key_0 + i % 10));
    QTest::qWait(20); // a fast typist; the journal's timer fires on the way
  }
  const double elapsed = NowNs() - start;
  const bool journaled = !form.Journal().JournalPath().empty();
  form.Journal().Forget();
  return journaled == journal ? elapsed : -1;
}

} // namespace

int main(int argc, char** argv) {
  const std::string folder = OffscreenScratch(argc, argv, "session");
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
  // Nine rounds: a session's time swings by a tenth or more on a shared
  // machine, and a median of five still caught a swing now and then.
  std::vector<double> on, off;
  for (int round = 0; round < 9; ++round) {
    const bool onFirst = round % 2 == 0;
    if (onFirst)
      on.push_back(Session(path, true));
    off.push_back(Session(path, false));
    if (!onFirst)
      on.push_back(Session(path, true));
  }
  const bool valid = std::none_of(on.begin(), on.end(), [](double t) { return t < 0; }) &&
                     std::none_of(off.begin(), off.end(), [](double t) { return t < 0; });
  if (!valid) {
    std::filesystem::remove_all(folder);
    PrintRow("200 Page Downs + 200 digits at 1 GiB, window, journal on", "FAILED", "-", "-", "<= 1.20x", false);
    return 1;
  }
  PrintTimeRow("200 Page Downs + 200 digits at 1 GiB, window, journal on", Median(on), "journal off", Median(off), 1.2);

  const std::string small = folder + "/small.bin";
  { std::ofstream(small, std::ios::binary) << std::string(size_t{1} << 20, '\x5A'); }
  SetSyncFunction(SlowSync);
  std::vector<double> slowOn, slowOff;
  for (int round = 0; round < 5; ++round) {
    slowOn.push_back(TypingOnASlowDisk(small, true));
    slowOff.push_back(TypingOnASlowDisk(small, false));
  }
  SetSyncFunction(nullptr);
  std::filesystem::remove_all(folder);
  if (std::any_of(slowOn.begin(), slowOn.end(), [](double t) { return t < 0; })) {
    PrintRow("50 digits, every sync 0.5 s, journal on", "FAILED", "-", "-", "<= 1.20x", false);
    return 1;
  }
  PrintTimeRow("50 digits, every sync 0.5 s, journal on", Median(slowOn), "journal off", Median(slowOff), 1.2);
  return 0;
}
