#pragma once
// Comparing the document with a reference file: the 検索 menu's commands
// for it, F6 and Shift+F6, the count, the state line's "比較: NAME" and the
// differing bytes drawn on the page. The reference is read once, whole,
// as a document is opened, and never written; it is read again, after a
// question, when it changed on disk. Nothing about the document is kept:
// every question reads it as it stands, so edits never leave a stale answer.

#include "Comparison.h"
#include "DocumentListener.h"
#include "FileIdentity.h"
#include "Strings.h"

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Editor;
class Navigator;
class QLabel;
class TFormMain;
class TextPane;

class CompareController : public QObject, public DocumentListener {
public:
  // Its commands go to the end of the 検索 menu, its label to the state line.
  CompareController(TFormMain& window, Editor& editor);
  ~CompareController() override;

  // ファイルと比較: the open dialog, then CompareWith.
  bool CompareWithDialog();
  // name as the system gives it; false, after the open errors' box, when
  // it cannot be read.
  bool CompareWith(const std::string& name);
  // F6 and Shift+F6: false when there was no run to go to (after the box).
  bool NextDifference();
  bool PreviousDifference();
  // 相違の数: the box with the counts; false when cancelled or not comparing.
  bool CountDifferences();
  void EndComparison();

  bool Comparing() const { return Reference != nullptr; }
  const std::string& ReferenceName() const { return Name; }
  QLabel* StateLabel() const { return Label; }
  // Whether the reference changed on disk, and if so the question: true
  // when the comparison goes on (with the reference as it is now).
  bool CheckReference();

  // Steps need nothing of their own: the page is compared again as it is
  // shown, after every step.
  void DocumentReplaced() override { EndComparison(); }
  void CursorShown() override { ShowPage(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // A differing run F6 or Shift+F6 found, selected; none: says so with none.
  bool ShowRun(const std::optional<ByteRange>& run, MessageId none);
  bool Load(const std::string& name, const std::string& path);
  // The differing bytes of the page, in both panes.
  void ShowPage();

  TFormMain& Window;
  Editor& Ed;
  Navigator& Nav;
  TextPane* HexPane;
  TextPane* CharPane;
  std::unique_ptr<Comparison> Reference;
  std::string Name, Path;
  FileIdentity Identity;
  std::optional<FileIdentity> AskedAbout;
  bool Asking = false;
  std::string DialogName;
  std::vector<unsigned char> PageBytes;
  std::vector<std::pair<int, int>> ByteRuns;
  QLabel* Label = nullptr;
};

// "1,234,567": the thousands of a count, as the boxes show them.
QString WithThousands(int64_t n);
