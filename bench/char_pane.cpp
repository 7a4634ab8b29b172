// kelvane_char_pane_bench: drawing a page of the real window (offscreen)
// with the character pane in Shift_JIS and in UTF-8, against the same page
// in ASCII, in the same run. The document is Japanese text with ASCII
// between, in each encoding; two pages are shown in turn, each time laying
// out the new texts and painting the whole window, in short blocks that
// alternate between the encodings; the figures are each side's least
// block, in CPU time of the window's thread, as the time of 200 pages (the
// ASCII pages' own median differed by a fifth between two sets of long
// rounds in one run: a busy spell of the machine lasts many seconds).
#include "Application.h"
#include "Compare.h"
#include "Main.h"
#include "OffscreenWindow.h"
#include "TextPane.h"

#include <QAction>
#include <QSettings>
#include <QStringConverter>
#include <QTest>
#include <filesystem>
#include <fstream>

namespace {

// Kanji, kana and ASCII mixed, as a save game's or a firmware's strings are.
std::string Text(const char* encoding) {
  const QString line = QStringLiteral("名前: 勇者 HP 120/120 所持金 99999 ゴールド。アイテムを手に入れた! ");
  QString text;
  while (text.size() < 4000)
    text += line;
  auto encoder = QStringEncoder(encoding);
  const QByteArray bytes = encoder.encode(text);
  return bytes.toStdString();
}

void ShowIn(TFormMain& form, int encodingIndex) {
  form.Action(("AViewEncoding" + std::to_string(encodingIndex)).c_str())->trigger();
}

} // namespace

int main(int argc, char** argv) {
  const std::string folder = OffscreenScratch(argc, argv, "chars");
  if (folder.empty())
    return 1;
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  Application app(qtArgc, qtArgv);
  const struct {
    const char* Name;
    const char* Codec;
    int Index; // in the 表示 menu
  } encodings[] = {{"Shift_JIS", "Shift_JIS", 1}, {"UTF-8", "UTF-8", 3}};
  for (const auto& e : encodings) {
    const std::string path = folder + "/" + e.Name + ".txt";
    std::ofstream(path, std::ios::binary) << Text(e.Codec);
    double decoded = 0, ascii = 0;
    {
      TFormMain form(path);
      if (!QTest::qWaitForWindowExposed(&form))
        return 1;
      // The same two pages in either encoding.
      std::tie(decoded, ascii) =
          DrawPagesBothWays(form, [&](bool inEncoding) { ShowIn(form, inEncoding ? e.Index : 0); });
    }
    PrintTimeRow(std::string("200 pages drawn, window, character pane in ") + e.Name, decoded, "in ASCII", ascii, 1.2);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
