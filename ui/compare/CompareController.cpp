// Comparing with another file: its commands, its scans and its drawing.
#include "CompareController.h"

#include "ActionTable.h"
#include "Dialogs.h"
#include "DocumentFile.h"
#include "Editor.h"
#include "FileNames.h"
#include "HexView.h"
#include "Main.h"
#include "Messages.h"
#include "PageRuns.h"
#include "SlicedRun.h"
#include "Strings.h"
#include "TextPane.h"
#include "ToolBarStatus.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <algorithm>

namespace {

// A slice takes a few milliseconds at memory speed: the window repaints and
// sees a Cancel between slices.
constexpr int64_t SliceBytes = int64_t{32} << 20;

} // namespace

// Inserts a comma every three digits from the right: "1234567" gets one before index 4, then
// before index 1, giving "1,234,567".
QString WithThousands(int64_t n) {
  QString digits = QString::number(n);
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
    digits.insert(at, QLatin1Char(','));
  return digits;
}

// The panes are found by object name and may be null, in which case ShowPage draws nothing. The
// controller listens to the document until its destructor runs, and it filters the window's events
// to catch activation.
CompareController::CompareController(TFormMain& window, Editor& editor)
    : Window(window), Ed(editor), Nav(window.View().Nav()),
      HexPane(window.findChild<TextPane*>(QStringLiteral("DataTable"))),
      CharPane(window.findChild<TextPane*>(QStringLiteral("CharTable"))) {
  Ed.Doc().AddListener(this);
  Window.installEventFilter(this);
  // After Go to, in a group of their own; all but the first act on a
  // comparison going on.
  const auto comparing = [this](const ActionFacts&) { return Comparing(); };
  // clang-format off
  const ActionRow rows[] = {
    {.Name = "ASearchCompare", .Caption = MsgActionCompare,
     .Run = [this](bool) { CompareWithDialog(); }, .Menu = {"SearchMenu", 300}},
    {.Name = "ASearchNextDifference", .Caption = MsgActionNextDifference, .Keys = {QKeySequence(Qt::Key_F6)},
     .Run = [this](bool) { NextDifference(); }, .Enabled = comparing, .Menu = {"SearchMenu", 301}},
    {.Name = "ASearchPreviousDifference", .Caption = MsgActionPreviousDifference,
     .Keys = {QKeySequence(Qt::SHIFT | Qt::Key_F6)},
     .Run = [this](bool) { PreviousDifference(); }, .Enabled = comparing, .Menu = {"SearchMenu", 302}},
    {.Name = "ASearchCountDifferences", .Caption = MsgActionCountDifferences,
     .Run = [this](bool) { CountDifferences(); }, .Enabled = comparing, .Menu = {"SearchMenu", 303}},
    {.Name = "ASearchEndComparison", .Caption = MsgActionEndComparison,
     .Run = [this](bool) { EndComparison(); }, .Enabled = comparing, .Menu = {"SearchMenu", 304}},
  };
  // clang-format on
  for (const ActionRow& row : rows)
    Window.Actions().Add(row);
  // The label stays hidden until a reference is loaded.
  Label = Window.StateLine()->AddLabel(QStringLiteral("ComparisonLabel"));
  Label->hide();
  // Refresh so the comparing rules start off.
  Window.Actions().Refresh();
}

CompareController::~CompareController() { Ed.Doc().RemoveListener(this); }

bool CompareController::CompareWithDialog() {
  const std::optional<QString> chosen = CurrentDialogs().OpenFileName(&Window, DisplayName(DialogName));
  if (!chosen)
    return false;
  // The chosen name is kept before comparing, so the next dialog starts from it even when loading
  // fails.
  DialogName = NameBytes(*chosen, DialogName);
  return CompareWith(DialogName);
}

bool CompareController::CompareWith(const std::string& name) {
  // Path is the absolute form; later identity checks and reloads use it.
  const bool loaded = Load(name, AbsolutePath(name));
  if (loaded)
    ShowPage();
  return loaded;
}

// The reference as a document is opened: the same loader, the same limit
// and the same boxes. What was compared before stays until the new one is in.
bool CompareController::Load(const std::string& name, const std::string& path) {
  ByteArray bytes;
  FileIdentity identity;
  switch (LoadDocument(path, bytes, &identity)) {
  case LoadResult::CannotOpen:
    ShowMessage(&Window, BoxKind::Error, FmtMessage(MsgCannotOpen, DisplayName(name)));
    return false;
  case LoadResult::TooLarge:
    ShowMessage(&Window, BoxKind::Error, FmtMessage(MsgFileTooLarge, DisplayName(name)));
    return false;
  case LoadResult::OutOfMemory: ShowMessage(&Window, BoxKind::Error, FmtMessage(MsgOutOfMemory)); return false;
  case LoadResult::Loaded: break;
  }
  // Identity is what later checks compare with; clearing AskedAbout lets the next change of the
  // file ask again.
  Reference = std::make_unique<Comparison>(std::move(bytes));
  Name = name;
  Path = path;
  Identity = identity;
  AskedAbout.reset();
  const QString shown = DisplayName(name);
  // The label shows only the part after the last slash, so "/data/a.bin" gives "a.bin"; the
  // tooltip has the whole path.
  const qsizetype slash = shown.lastIndexOf(QLatin1Char('/'));
  Label->setText(FmtMessage(MsgComparingWith, slash < 0 ? shown : shown.mid(slash + 1)));
  Label->setToolTip(DisplayName(path));
  Label->show();
  Window.Actions().Refresh();
  return true;
}

// Refresh turns the comparing commands off, and ShowPage clears the page's tint.
void CompareController::EndComparison() {
  if (!Reference)
    return;
  Reference.reset();
  Name.clear();
  Path.clear();
  Label->hide();
  Window.Actions().Refresh();
  ShowPage();
}

// True while a comparison stands. When the file's identity differs from the one loaded, a box asks
// whether to reload: Yes reloads from the same path, while No or a failed reload ends the
// comparison and gives false.
bool CompareController::CheckReference() {
  if (!Reference)
    return false;
  const std::optional<FileIdentity> now = IdentityAt(Path);
  if (now == Identity)
    return true;
  // One question for each change; a box already up answers for this one.
  if (Asking || (now && now == AskedAbout))
    return true;
  AskedAbout = now;
  // Asking stays true while the box is up and is restored on every exit, so a check started during
  // the box returns true without a second box.
  const QScopedValueRollback asking(Asking, true);
  const Answer answer = CurrentDialogs().MessageBox(&Window, BoxKind::Confirmation, BoxButtons::YesNo,
                                                    FmtMessage(MsgReferenceChanged, DisplayName(Name)));
  if (answer != Answer::Yes || !Load(Name, Path)) {
    EndComparison();
    return false;
  }
  ShowPage();
  return true;
}

// Checked when the window comes to the front, as the document's own file is.
bool CompareController::eventFilter(QObject* watched, QEvent* event) {
  // A check starts only when this window itself becomes active, a reference is loaded and no modal
  // dialog is up.
  if (watched == &Window && event->type() == QEvent::ActivationChange && Window.isActiveWindow() && Reference &&
      !QApplication::activeModalWidget())
    CheckReference();
  return QObject::eventFilter(watched, event);
}

bool CompareController::NextDifference() {
  if (!CheckReference())
    return false;
  // The search starts from the cursor value halved: a cursor of 7 gives byte 3.
  return ShowRun(Reference->NextRun(Ed.Doc().Bytes(), Ed.Doc().Cursor() / 2), MsgNoDifferenceAfter);
}

bool CompareController::PreviousDifference() {
  if (!CheckReference())
    return false;
  return ShowRun(Reference->PreviousRun(Ed.Doc().Bytes(), Ed.Doc().Cursor() / 2), MsgNoDifferenceBefore);
}

// A run starting inside the document is selected with its end clamped to the last byte: a run from
// 90 to 120 in 100 bytes selects 90 to 99.
bool CompareController::ShowRun(const std::optional<ByteRange>& run, MessageId none) {
  if (!run) {
    ShowMessage(&Window, BoxKind::Information, FmtMessage(none));
    return false;
  }
  const int64_t length = Ed.Doc().Bytes().Length();
  if (run->First < length)
    Nav.SelectBytes(run->First, std::min(run->Last, length - 1));
  else
    Nav.MoveToByte(length); // the reference's extra bytes: the document ends here
  return true;
}

// As Find runs, in slices (see RunSliced).
bool CompareController::CountDifferences() {
  if (!CheckReference())
    return false;
  // Steps of SliceBytes run under RunSliced; when it gives false, such as on a cancel, no count is
  // shown.
  DifferenceCount count(*Reference, Ed.Doc().Bytes());
  if (!RunSliced(
          &Window, MsgCountTitle, MsgCountingDifferences, [&] { return count.Step(SliceBytes); },
          [&] { return count.Progress(); }))
    return false;
  ShowMessage(&Window, BoxKind::Information,
              FmtMessage(MsgDifferenceCount, {WithThousands(count.Bytes()), WithThousands(count.Runs())}));
  return true;
}

// Reads the visible page into PageBytes, asks the reference for its differing runs there, and
// splits them into hex and character pane runs. PageBytes and ByteRuns are members kept between
// calls.
void CompareController::ShowPage() {
  if (!HexPane || !CharPane)
    return;
  CharRuns hex, chars;
  if (Reference) {
    const PageSpan page = Ed.Page();
    const int64_t first = page.FirstByte(), count = page.ByteCount(Ed.Doc().Length());
    PageBytes.resize(size_t(count));
    Ed.Doc().Bytes().Read(first, count, PageBytes.data());
    Reference->PageRuns(PageBytes.data(), first, count, ByteRuns);
    PaneRunsOf(ByteRuns, hex, chars);
  }
  // Without a reference the runs are empty, which clears any tint an ended comparison left.
  HexPane->Tint(std::move(hex), HexRowStride);
  CharPane->Tint(std::move(chars), CharRowStride);
}
