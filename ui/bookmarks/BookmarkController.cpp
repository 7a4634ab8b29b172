// Bookmarks: the commands, the frames on the page, and keeping them.
#include "BookmarkController.h"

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

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace {

// Long enough to be read, short enough that the value panels come back soon.
constexpr int HintMs = 4000;

} // namespace

std::string& BookmarkController::FolderForTests() {
  static std::string folder;
  return folder;
}

std::string BookmarkController::Folder() const {
  return FolderForTests().empty() ? StateFolderPath() : FolderForTests();
}

BookmarkController::BookmarkController(TFormMain& window, Editor& editor)
    : Window(window), Ed(editor), Nav(window.View().Nav()),
      HexPane(window.findChild<TextPane*>(QStringLiteral("DataTable"))),
      CharPane(window.findChild<TextPane*>(QStringLiteral("CharTable"))) {
  Ed.Doc().AddListener(this);
}

BookmarkController::~BookmarkController() {
  Ed.Doc().RemoveListener(this);
  Keep();
}

void BookmarkController::AddMenu(QMenuBar& bar, QMenu* after) {
  auto* menu = new QMenu(FmtMessage(MsgMenuBookmarks), &bar);
  menu->setObjectName(QStringLiteral("BookmarkMenu"));
  const auto make = [this, menu](const char* name, MessageId caption, const QKeySequence& key, auto run) {
    auto* action = new QAction(FmtMessage(caption), &Window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    connect(action, &QAction::triggered, this, run);
    menu->addAction(action);
    return action;
  };
  AToggle = make("ABookmarkToggle", MsgActionToggleBookmark, QKeySequence(Qt::CTRL | Qt::Key_B),
                 [this] { ToggleAtCursor(); });
  ANext = make("ABookmarkNext", MsgActionNextBookmark, QKeySequence(Qt::Key_F2), [this] { NextBookmark(); });
  APrevious = make("ABookmarkPrevious", MsgActionPreviousBookmark, QKeySequence(Qt::SHIFT | Qt::Key_F2),
                   [this] { PreviousBookmark(); });
  menu->addSeparator();
  AList = make("ABookmarkList", MsgActionBookmarkList, {}, [this] { ListWithDialog(); });
  // After the given menu: the one after it in the bar, if any, comes after this one.
  const QList<QAction*> menus = bar.actions();
  const qsizetype at = after ? menus.indexOf(after->menuAction()) : -1;
  if (at >= 0 && at + 1 < menus.size())
    bar.insertMenu(menus[at + 1], menu);
  else
    bar.addMenu(menu);
}

bool BookmarkController::ToggleAtCursor() {
  const int64_t byte = Ed.Doc().Cursor() / 2;
  if (byte >= Ed.Doc().Bytes().Length())
    return false;
  Marks_.Toggle(byte);
  Changed = true;
  Keep();
  ShowPage();
  return true;
}

void BookmarkController::GoTo(int64_t offset) { Nav.MoveToByte(offset); }

bool BookmarkController::NextBookmark() {
  const std::optional<Bookmarks::Stop> stop = Marks_.Next(Ed.Doc().Cursor() / 2);
  if (!stop) {
    Window.statusBar()->showMessage(FmtMessage(MsgNoBookmarks), HintMs);
    return false;
  }
  GoTo(stop->Offset);
  if (stop->Wrapped)
    Window.statusBar()->showMessage(FmtMessage(MsgBookmarkWrappedToFirst), HintMs);
  else
    Window.statusBar()->clearMessage();
  return true;
}

bool BookmarkController::PreviousBookmark() {
  const std::optional<Bookmarks::Stop> stop = Marks_.Previous(Ed.Doc().Cursor() / 2);
  if (!stop) {
    Window.statusBar()->showMessage(FmtMessage(MsgNoBookmarks), HintMs);
    return false;
  }
  GoTo(stop->Offset);
  if (stop->Wrapped)
    Window.statusBar()->showMessage(FmtMessage(MsgBookmarkWrappedToLast), HintMs);
  else
    Window.statusBar()->clearMessage();
  return true;
}

bool BookmarkController::ListWithDialog() {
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
  if (!Changed || KeptFor.empty())
    return;
  Changed = false;
  if (!KeepBookmarksFor(Folder(), KeptFor, Marks_.All()))
    Window.Notices().Show(FmtMessage(MsgBookmarkCannotKeepNotice),
                          FmtMessage(MsgBookmarkCannotKeep, DisplayName(Folder())));
}

void BookmarkController::StepTaken(const HistoryEvent& event) {
  Changed = Changed || !Marks_.Empty(); // the steps count even with nothing to move
  Marks_.Follow(event);
}

// The marks of the old file are kept as they stand, and the new file's
// taken once the window has its name, after the load that replaced the bytes.
void BookmarkController::DocumentReplaced() {
  Keep();
  Marks_.Clear();
  Marks_.ForgetSteps();
  KeptFor.clear();
  Changed = false;
  QTimer::singleShot(0, this, [this] { TakeKept(); });
}

void BookmarkController::TakeKept() {
  if (!KeptFor.empty() || Window.FileName().empty() || !Ed.Doc().HoldsMemory())
    return;
  KeptFor = AbsolutePath(Window.FileName());
  std::string aside;
  for (Bookmark& mark : KeptBookmarksFor(Folder(), KeptFor, &aside))
    Marks_.Set(mark.Offset, std::move(mark.Name));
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
  const int64_t first = int64_t{Ed.TopLine} * BytesPerLine;
  const int64_t count =
      std::clamp<int64_t>(Ed.Doc().Bytes().Length() - first, 0, int64_t{std::max(Ed.VisibleRows, 0)} * BytesPerLine);
  Marks_.OnPage(first, count, OnPage);
  std::vector<std::pair<int, int>> byteRuns;
  byteRuns.reserve(OnPage.size());
  for (int at : OnPage)
    byteRuns.emplace_back(at, 1);
  CharRuns hex, chars;
  PaneRunsOf(byteRuns, hex, chars);
  HexPane->Frame(std::move(hex), HexRowStride);
  CharPane->Frame(std::move(chars), CharRowStride);
}
