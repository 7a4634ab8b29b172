// Bookmarks: the commands, the frames on the page, and keeping them.
#include "BookmarkController.h"

#include "ActionTable.h"
#include "BookmarkFile.h"
#include "BookmarkListDialog.h"
#include "Editor.h"
#include "FileNames.h"
#include "HexView.h"
#include "Main.h"
#include "Messages.h"
#include "PageRuns.h"
#include "StateFolder.h"
#include "Strings.h"
#include "TextPane.h"
#include "WindowNotice.h"

#include <QStatusBar>
#include <QTimer>

namespace {

// Long enough to be read, short enough that the value panels come back soon.
constexpr int HintMs = 4000;

} // namespace

// An empty folder here means every controller uses the state folder. A non-empty one replaces it
// for all of them.
std::string& BookmarkController::FolderForTests() {
  static std::string folder;
  return folder;
}

std::string BookmarkController::Folder() const {
  return FolderForTests().empty() ? StateFolderPath() : FolderForTests();
}

// The controller stays registered as a document listener until the destructor removes it. Either
// pane found by name may be null, and ShowPage then draws nothing.
BookmarkController::BookmarkController(TFormMain& window, Editor& editor)
    : Window(window), Ed(editor), Nav(window.View().Nav()),
      HexPane(window.findChild<TextPane*>(QStringLiteral("DataTable"))),
      CharPane(window.findChild<TextPane*>(QStringLiteral("CharTable"))) {
  Ed.Doc().AddListener(this);
  // clang-format off
  const ActionRow rows[] = {
    {.Name = "BookmarkMenu", .Caption = MsgMenuBookmarks, .Menu = {MenuBarPlace, 130}, .Submenu = true},
    {.Name = "ABookmarkToggle", .Caption = MsgActionToggleBookmark, .Keys = {QKeySequence(Qt::CTRL | Qt::Key_B)},
     .Run = [this](bool) { ToggleAtCursor(); }, .Menu = {"BookmarkMenu", 100}},
    {.Name = "ABookmarkNext", .Caption = MsgActionNextBookmark, .Keys = {QKeySequence(Qt::Key_F2)},
     .Run = [this](bool) { NextBookmark(); }, .Menu = {"BookmarkMenu", 101}},
    {.Name = "ABookmarkPrevious", .Caption = MsgActionPreviousBookmark, .Keys = {QKeySequence(Qt::SHIFT | Qt::Key_F2)},
     .Run = [this](bool) { PreviousBookmark(); }, .Menu = {"BookmarkMenu", 102}},
    {.Name = "ABookmarkList", .Caption = MsgActionBookmarkList,
     .Run = [this](bool) { ListWithDialog(); }, .Menu = {"BookmarkMenu", 200}},
  };
  // clang-format on
  for (const ActionRow& row : rows)
    Window.Actions().Add(row);
}

// It stops listening before the last Keep, so no further step can mark the bookmarks changed after
// they are written.
BookmarkController::~BookmarkController() {
  Ed.Doc().RemoveListener(this);
  Keep();
}

bool BookmarkController::ToggleAtCursor() {
  // The cursor counts hex digits, two per byte. Cursor 33 is byte 16, and in a 16-byte file that
  // is past the last byte, so no mark is set there.
  const int64_t byte = Ed.Doc().Cursor() / 2;
  if (byte >= Ed.Doc().Bytes().Length())
    return false;
  Marks_.Toggle(byte);
  Changed = true;
  // The change is written out at once instead of waiting for the document to be replaced or the
  // controller to go.
  Keep();
  ShowPage();
  return true;
}

void BookmarkController::GoTo(int64_t offset) { Nav.MoveToByte(offset); }

bool BookmarkController::NextBookmark() { return Land(Marks_.Next(Ed.Doc().Cursor() / 2), MsgBookmarkWrappedToFirst); }

bool BookmarkController::PreviousBookmark() {
  return Land(Marks_.Previous(Ed.Doc().Cursor() / 2), MsgBookmarkWrappedToLast);
}

// No stop means there are no bookmarks at all. A wrapped stop shows a hint for HintMs, and an
// unwrapped one clears any older hint.
bool BookmarkController::Land(const std::optional<Bookmarks::Stop>& stop, MessageId wrapped) {
  if (!stop) {
    Window.statusBar()->showMessage(FmtMessage(MsgNoBookmarks), HintMs);
    return false;
  }
  GoTo(stop->Offset);
  if (stop->Wrapped)
    Window.statusBar()->showMessage(FmtMessage(wrapped), HintMs);
  else
    Window.statusBar()->clearMessage();
  return true;
}

bool BookmarkController::ListWithDialog() {
  // The dialog jumps through GoTo and reports each change to the marks. Each change is then kept
  // and framed just as a toggle is.
  BookmarkListDialog dialog(
      &Window, Marks_, Ed, [this](int64_t offset) { GoTo(offset); },
      [this] {
        Changed = true;
        Keep();
        ShowPage();
      });
  return dialog.exec() == QDialog::Accepted;
}

void BookmarkController::Keep() {
  // There is nothing to write while the marks are unchanged or belong to no file yet. The flag is
  // cleared before writing, so a failed write is reported once and only tried again after the next
  // change.
  if (!Changed || KeptFor.empty())
    return;
  Changed = false;
  if (!KeepBookmarksFor(Folder(), KeptFor, Marks_.All()))
    Window.Notices().Show(FmtMessage(MsgBookmarkCannotKeepNotice),
                          FmtMessage(MsgBookmarkCannotKeep, DisplayName(Folder())));
}

void BookmarkController::StepTaken(const HistoryEvent& event) {
  // Follow may shift the marks' offsets, so any step counts as a change whenever marks exist.
  Changed = Changed || !Marks_.Empty(); // the steps count even with nothing to move
  Marks_.Follow(event);
}

// The marks of the old file are kept as they stand, and the new file's
// taken once the window has its name, after the load that replaced the bytes.
void BookmarkController::DocumentReplaced() {
  // Keep runs before the marks and KeptFor are cleared, so the old file's marks are written under
  // the old file's path.
  Keep();
  Marks_.Clear();
  Marks_.ForgetSteps();
  KeptFor.clear();
  Changed = false;
  QTimer::singleShot(0, this, [this] { TakeKept(); });
}

void BookmarkController::TakeKept() {
  // The load happens once per document. If KeptFor is already set, the window has no file name, or
  // the document holds no memory, nothing is loaded.
  if (!KeptFor.empty() || Window.FileName().empty() || !Ed.Doc().HoldsMemory())
    return;
  KeptFor = AbsolutePath(Window.FileName());
  std::string aside;
  for (Bookmark& mark : KeptBookmarksFor(Folder(), KeptFor, &aside))
    Marks_.Set(mark.Offset, std::move(mark.Name));
  // A non-empty aside names a file, and the notice shows that file's display name.
  if (!aside.empty())
    Window.Notices().Show(FmtMessage(MsgBookmarkFileAsideNotice), FmtMessage(MsgBookmarkFileAside, DisplayName(aside)));
  // The file shrank since: the marks past its end have no byte left.
  if (const int64_t dropped = Marks_.DropFrom(Ed.Doc().Bytes().Length())) {
    Changed = true;
    Keep();
    Window.Notices().Show(FmtMessage(MsgBookmarksDroppedNotice),
                          FmtMessage(MsgBookmarksDropped, {DisplayName(Window.FileName()), QString::number(dropped)}));
  }
  ShowPage();
}

void BookmarkController::ShowPage() {
  if (!HexPane || !CharPane)
    return;
  const PageSpan page = Ed.Page();
  // OnPage receives the marks that fall within the shown bytes. Each becomes a one-byte run,
  // framed in both panes with that pane's own row stride.
  Marks_.OnPage(page.FirstByte(), page.ByteCount(Ed.Doc().Length()), OnPage);
  std::vector<std::pair<int, int>> byteRuns;
  byteRuns.reserve(OnPage.size());
  for (int at : OnPage)
    byteRuns.emplace_back(at, 1);
  CharRuns hex, chars;
  PaneRunsOf(byteRuns, hex, chars);
  HexPane->Frame(std::move(hex), HexRowStride);
  CharPane->Frame(std::move(chars), CharRowStride);
}
