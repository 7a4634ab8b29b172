// kelvane_window_session_bench [FOLDER [save]]: 200 Page Downs and 200 digits at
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
//
// Then Ctrl+S of the 1 GiB document after a digit typed over offset 0, and
// after a byte inserted there (which leaves the document in two pieces),
// with the journal on: from the key until the window is idle again, the
// file whole, synced and named, its folder synced. Against it, write() and
// fsync of the same bytes into a new file in the same folder, the floor of
// any save that reaches the disk. Rounds alternate; before each, the folder
// is synced and memory primed, so that no run pays for the one before.
#include "Application.h"
#include "Compare.h"
#include "DocumentFile.h"
#include "EditJournal.h"
#include "FileIo.h"
#include "HexView.h"
#include "Main.h"
#include "OffscreenWindow.h"
#include "PlainRead.h"
#include "TextPane.h"

#include <QTest>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

constexpr size_t GiB = size_t{1} << 30;
// The disk's speed swings by half between two writes of a gigabyte on a
// shared machine, both ways: seven rounds a side keep one slow write from
// deciding a median.
constexpr int SaveRounds = 7;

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

// Writes back what the folder's file system still holds (the last save's
// file, a deleted one's blocks) and primes the memory the next run touches.
void Settle(const std::string& folder) {
  WaitForReplacedFiles();
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    syncfs(fd);
    close(fd);
  }
  PrimeMemory(GiB);
}

// Ctrl+S as the user presses it, until the window has nothing left to do.
double TimedCtrlS(TFormMain& form) {
  TextPane* keys = form.View().LaidOutPane(Pane::Data);
  const double start = NowNs();
  QTest::keyClick(keys, Qt::Key_S, Qt::ControlModifier);
  QCoreApplication::processEvents();
  const double elapsed = NowNs() - start;
  return form.Doc().Modified() ? -1 : elapsed;
}

// The floor: the document's bytes as they lie, with write() and fsync.
double TimedWriteAndSync(const std::string& path, const Editor& ed) {
  const auto [first, second] = ed.Doc().Bytes().Pieces(0, ed.Doc().Bytes().Length());
  const std::span<const unsigned char> before(first.Data, size_t(first.Length)),
      after(second.Data, size_t(second.Length));
  const double start = NowNs();
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  for (const auto& piece : {before, after})
    for (size_t done = 0; ok && done < piece.size();) {
      const ssize_t put = write(fd, piece.data() + done, piece.size() - done);
      ok = put > 0;
      done += ok ? size_t(put) : 0;
    }
  ok = ok && fsync(fd) == 0;
  if (fd >= 0)
    ok = close(fd) == 0 && ok;
  const double elapsed = NowNs() - start;
  unlink(path.c_str());
  return ok ? elapsed : -1;
}

// Ctrl+S after an edit at offset 0, against write() and fsync, each round
// with a fresh edit; insert types the byte in insert mode.
void SaveRows(const std::string& folder, const std::string& path, bool insert, int rounds) {
  TFormMain form(path);
  QCoreApplication::processEvents();
  TextPane* keys = form.View().LaidOutPane(Pane::Data);
  if (insert)
    QTest::keyClick(keys, Qt::Key_Insert);
  std::vector<double> save, plain;
  for (int round = 0; round < rounds; ++round) {
    QTest::keyClick(keys, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key(Qt::Key_1 + round % 9));
    QCoreApplication::processEvents();
    const bool plainFirst = round % 2 != 0;
    if (plainFirst) {
      Settle(folder);
      plain.push_back(TimedWriteAndSync(folder + "/plain.bin", form.Ed()));
    }
    Settle(folder);
    save.push_back(TimedCtrlS(form));
    if (!plainFirst) {
      Settle(folder);
      plain.push_back(TimedWriteAndSync(folder + "/plain.bin", form.Ed()));
    }
  }
  const std::string figure =
      std::string("Ctrl+S of 1 GiB after ") + (insert ? "a byte inserted at" : "a digit typed over") + " offset 0";
  if (std::any_of(save.begin(), save.end(), [](double t) { return t < 0; }) ||
      std::any_of(plain.begin(), plain.end(), [](double t) { return t < 0; })) {
    PrintRow(figure, "FAILED", "-", "-", "<= 1.10x", false);
    return;
  }
  std::printf("%s: Ctrl+S", figure.c_str());
  for (const double t : save)
    std::printf(" %s", Duration(t).c_str());
  std::printf("; write()+fsync");
  for (const double t : plain)
    std::printf(" %s", Duration(t).c_str());
  std::printf("\n");
  PrintTimeRow(figure, Median(save), "write()+fsync", Median(plain), 1.1);
  form.Journal().Forget();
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
  if (argc > 2 && std::string(argv[2]) == "save") { // the save rows alone
    SaveRows(folder, path, false, SaveRounds);
    SaveRows(folder, path, true, SaveRounds);
    std::filesystem::remove_all(folder);
    return 0;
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
  if (std::any_of(slowOn.begin(), slowOn.end(), [](double t) { return t < 0; })) {
    std::filesystem::remove_all(folder);
    PrintRow("50 digits, every sync 0.5 s, journal on", "FAILED", "-", "-", "<= 1.20x", false);
    return 1;
  }
  PrintTimeRow("50 digits, every sync 0.5 s, journal on", Median(slowOn), "journal off", Median(slowOff), 1.2);

  SaveRows(folder, path, false, SaveRounds);
  SaveRows(folder, path, true, SaveRounds);
  std::filesystem::remove_all(folder);
  return 0;
}
