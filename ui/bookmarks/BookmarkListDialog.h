#pragma once
// ブックマークの一覧: each mark's address, its name (edited in place) and
// its first 16 bytes as hexadecimal. Enter or a double click goes to the
// chosen mark and closes the list; Delete and 削除 take it off; すべて解除
// takes every mark off.

#include <QDialog>
#include <functional>

class Bookmarks;
class Editor;
class QTableWidget;

class BookmarkListDialog : public QDialog {
public:
  // changed: after each change of the marks (a name, a removal).
  BookmarkListDialog(QWidget* parent, Bookmarks& marks, const Editor& editor, std::function<void(int64_t)> goTo,
                     std::function<void()> changed);

  QTableWidget* Table() const { return List; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Fill();
  int64_t OffsetOf(int row) const;
  void GoToRow(int row);
  void RemoveRow(int row);

  Bookmarks& Marks;
  const Editor& Ed;
  std::function<void(int64_t)> OnGoTo;
  std::function<void()> OnChanged;
  QTableWidget* List;
  bool Filling = false;
};
