#pragma once
// The document's bookmarks: the menu "ブックマーク(&B)", Ctrl+B, F2 and
// Shift+F2, the list dialog, the frames round marked bytes on the page, and
// keeping the marks between runs for the document's file. The marks follow
// every step the document takes (see Bookmarks).

#include "Bookmarks.h"
#include "DocumentListener.h"
#include "Strings.h"

#include <QObject>
#include <optional>
#include <string>
#include <vector>

class Editor;
class Navigator;
class TFormMain;
class TextPane;

class BookmarkController : public QObject, public DocumentListener {
public:
  // Its menu goes after 検索.
  BookmarkController(TFormMain& window, Editor& editor);
  // Keeps the marks for the file once more: edits may have moved them.
  ~BookmarkController() override;

  // Ctrl+B on the cursor's byte (none at the append position).
  bool ToggleAtCursor();
  // F2 and Shift+F2: false without marks. Going round an end says so in
  // the status bar.
  bool NextBookmark();
  bool PreviousBookmark();
  bool ListWithDialog();

  Bookmarks& Marks() { return Marks_; }
  // The marks as they stand, kept for the document's file; the dialog and
  // the commands call it after each change of the marks themselves.
  void Keep();
  // Where the marks are kept: the state folder unless a test says otherwise.
  static std::string& FolderForTests();

  void StepTaken(const HistoryEvent& event) override;
  void DocumentReplaced() override;
  void CursorShown() override { ShowPage(); }

private:
  // The marks kept for the file now open, once the window has its name.
  void TakeKept();
  void GoTo(int64_t offset);
  // To a stop Next or Previous found, saying so when it wrapped; none: no marks.
  bool Land(const std::optional<Bookmarks::Stop>& stop, MessageId wrapped);
  void ShowPage();
  std::string Folder() const;

  TFormMain& Window;
  Editor& Ed;
  Navigator& Nav;
  TextPane* HexPane;
  TextPane* CharPane;
  Bookmarks Marks_;
  std::string KeptFor;  // the file the marks belong to; empty for none
  bool Changed = false; // moved or changed since last kept
  std::vector<int> OnPage;
};
