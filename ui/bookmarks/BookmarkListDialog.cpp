// The list of bookmarks.
#include "BookmarkListDialog.h"

#include "Bookmarks.h"
#include "Editor.h"
#include "Messages.h"
#include "Strings.h"
#include "ToolBarStatus.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Column indices of the table; each mark's offset lives only in the address column's item, which
// OffsetOf reads.
enum Column { AddressColumn, NameColumn, BytesColumn };
constexpr int ShownBytes = 16;

// Formats up to ShownBytes bytes from offset as upper-case hex pairs joined by spaces. The count
// is clamped to what remains: a length of 100 and an offset of 95 give n 5, and an offset at or
// past the end gives empty text.
QString FirstBytes(const Editor& editor, int64_t offset) {
  unsigned char bytes[ShownBytes];
  const int64_t n = std::clamp<int64_t>(editor.Doc().Bytes().Length() - offset, 0, ShownBytes);
  editor.Doc().Bytes().Read(offset, n, bytes);
  QString text;
  for (int64_t i = 0; i < n; ++i) {
    if (i > 0)
      text += QLatin1Char(' ');
    // Width 2, base 16 and fill '0' pad a lone digit, so 10 becomes "0a" and then "0A".
    text += QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
  }
  return text;
}

} // namespace

BookmarkListDialog::BookmarkListDialog(QWidget* parent, Bookmarks& marks, const Editor& editor,
                                       std::function<void(int64_t)> goTo, std::function<void()> changed)
    : QDialog(parent), Marks(marks), Ed(editor), OnGoTo(std::move(goTo)), OnChanged(std::move(changed)) {
  setObjectName(QStringLiteral("BookmarkList"));
  setWindowTitle(FmtMessage(MsgBookmarkListTitle));
  List = new QTableWidget(0, 3, this);
  List->setObjectName(QStringLiteral("BookmarkTable"));
  List->setHorizontalHeaderLabels(
      {FmtMessage(MsgBookmarkAddress), FmtMessage(MsgBookmarkName), FmtMessage(MsgBookmarkBytes)});
  List->verticalHeader()->hide();
  List->setSelectionBehavior(QAbstractItemView::SelectRows);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  // A double click goes to the mark; a name is edited by F2 or a typed key.
  List->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  List->horizontalHeader()->setStretchLastSection(true);
  // Sends the table's key presses through eventFilter first, so Enter and Delete act on rows.
  List->installEventFilter(this);
  auto* remove = new QPushButton(FmtMessage(MsgBookmarkRemove), this);
  remove->setObjectName(QStringLiteral("RemoveButton"));
  auto* clear = new QPushButton(FmtMessage(MsgBookmarkClearAll), this);
  clear->setObjectName(QStringLiteral("ClearAllButton"));
  auto* close = new QPushButton(FmtMessage(MsgButtonClose), this);
  for (QPushButton* button : {remove, clear, close})
    button->setAutoDefault(false); // Enter belongs to the list
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(remove);
  buttons->addWidget(clear);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* rows = new QVBoxLayout(this);
  rows->addWidget(List);
  rows->addLayout(buttons);
  resize(560, 360);

  // The column is ignored: a double click anywhere on a row goes to its mark.
  connect(List, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { GoToRow(row); });
  // Fill's setItem calls also raise cellChanged; the Filling guard keeps them from renaming marks
  // and calling OnChanged.
  connect(List, &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (Filling || column != NameColumn)
      return;
    Marks.Rename(OffsetOf(row), List->item(row, column)->text().toStdString());
    OnChanged();
  });
  connect(remove, &QPushButton::clicked, this, [this] { RemoveRow(List->currentRow()); });
  connect(clear, &QPushButton::clicked, this, [this] {
    Marks.Clear();
    OnChanged();
    Fill();
  });
  // Close rejects; only going to a mark accepts the dialog.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  Fill();
}

// Rebuilds every row from Marks.All in its order; setRowCount sizes the table first and setItem
// replaces each cell's old item.
void BookmarkListDialog::Fill() {
  Filling = true;
  List->setRowCount(int(Marks.Count()));
  int row = 0;
  for (const Bookmark& mark : Marks.All()) {
    auto* address = new QTableWidgetItem(AddressText(mark.Offset));
    // The exact offset is kept in UserRole, so reading it back never parses the shown address.
    address->setData(Qt::UserRole, qlonglong(mark.Offset));
    address->setFlags(address->flags() & ~Qt::ItemIsEditable);
    auto* bytes = new QTableWidgetItem(FirstBytes(Ed, mark.Offset));
    bytes->setFlags(bytes->flags() & ~Qt::ItemIsEditable);
    List->setItem(row, AddressColumn, address);
    List->setItem(row, NameColumn, new QTableWidgetItem(QString::fromStdString(mark.Name)));
    List->setItem(row, BytesColumn, bytes);
    ++row;
  }
  List->resizeColumnToContents(AddressColumn);
  List->setColumnWidth(NameColumn, 140);
  // The first row's name cell becomes current so F2 or typing edits a name at once; an empty list
  // leaves no cell current.
  if (row > 0)
    List->setCurrentCell(0, NameColumn);
  Filling = false;
}

int64_t BookmarkListDialog::OffsetOf(int row) const {
  return List->item(row, AddressColumn)->data(Qt::UserRole).toLongLong();
}

// Rows out of range, including -1, do nothing; OnGoTo runs before accept closes the dialog.
void BookmarkListDialog::GoToRow(int row) {
  if (row < 0 || row >= List->rowCount())
    return;
  OnGoTo(OffsetOf(row));
  accept();
}

// After the rebuild the same row index is chosen again, clamped to the last row: removing row 4 of
// 5 chooses row 3, the new last one.
void BookmarkListDialog::RemoveRow(int row) {
  if (row < 0 || row >= List->rowCount())
    return;
  Marks.Remove(OffsetOf(row));
  OnChanged();
  Fill();
  if (List->rowCount() > 0)
    List->setCurrentCell(std::min(row, List->rowCount() - 1), NameColumn);
}

// Enter and Delete act on the chosen mark; while a name is edited its
// field has the keys.
bool BookmarkListDialog::eventFilter(QObject* watched, QEvent* event) {
  // Returning true consumes the key, so the table's own Enter and Delete handling never runs.
  if (watched == List && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      GoToRow(List->currentRow());
      return true;
    }
    if (key == Qt::Key_Delete) {
      RemoveRow(List->currentRow());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
