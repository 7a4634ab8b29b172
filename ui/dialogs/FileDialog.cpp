#include "FileDialog.h"

#include "Dialogs.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>
#include <initializer_list>

namespace {

// The detail view's columns, as Qt's file system model numbers them.
enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn };

int WidestText(const QFontMetrics& metrics, const QStringList& texts) {
  int widest = 0;
  for (const QString& text : texts)
    widest = std::max(widest, metrics.horizontalAdvance(text));
  return widest;
}

// The texts the dialog shows in each column come from the system locale and
// the MIME database; the widest of each kind is measured here the same way.
QStringList SampleSizes() {
  QStringList sizes;
  for (qint64 bytes : {qint64{1023}, (qint64{1} << 20) - 1, (qint64{1} << 30) - 1, (qint64{1} << 40) - 1})
    sizes << QLocale::system().formattedDataSize(bytes);
  return sizes;
}

QStringList SampleDates() {
  QStringList dates;
  for (int month = 1; month <= 12; ++month)
    dates << QLocale::system().toString(QDateTime(QDate(2000, month, 28), QTime(23, 59, 59)), QLocale::ShortFormat);
  return dates;
}

QStringList SampleTypes() {
  const QMimeDatabase types;
  QStringList comments;
  for (const char* name : {"application/octet-stream", "text/plain", "application/x-executable", "inode/directory"})
    comments << types.mimeTypeForName(QLatin1String(name)).comment();
  return comments;
}

} // namespace

FileDialog::FileDialog(QWidget* parent, AcceptMode mode, const QString& proposal)
    : QFileDialog(parent, QString(), QString(), QString::fromUtf8(AllFilesFilter)) {
  // Qt's own dialog everywhere, so it behaves the same on every desktop.
  setOptions(DontUseNativeDialog | HideNameFilterDetails |
             DontConfirmOverwrite); // replacing is asked about by the caller
  setAcceptMode(mode);
  setFileMode(AnyFile);
  if (!proposal.isEmpty())
    selectFile(proposal);
}

// The layout has run by now and the dialog is not on screen yet: widening it
// here costs no second placement.
void FileDialog::showEvent(QShowEvent* event) {
  FitDetailColumns();
  QFileDialog::showEvent(event); // centres the dialog on its parent, at its new size
}

// Qt sizes the detail columns for short English texts, so sizes, types and
// dates in the system's format were cut ("100...tes"). Each is widened to
// its widest text (never narrowed: a width the user chose last time is
// kept); the name column keeps Qt's room for some forty characters. The
// dialog then grows, as far as the screen allows, until the view shows all
// columns side by side.
void FileDialog::FitDetailColumns() {
  auto* view = findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!view)
    return;
  QHeaderView* header = view->header();
  const QFontMetrics metrics(view->font());
  // An item's text stands inside a margin on either side, and a column
  // needs a little more to show it without an ellipsis.
  const int margin =
      2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + metrics.averageCharWidth();
  const auto widen = [&](Column column, int textWidth) {
    header->resizeSection(column, std::max(header->sectionSize(column), textWidth + margin));
  };
  widen(SizeColumn, WidestText(metrics, SampleSizes()));
  widen(TypeColumn, WidestText(metrics, SampleTypes()));
  widen(DateColumn, WidestText(metrics, SampleDates()));

  const int viewWidth = header->length() + 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
  const int missing = viewWidth - view->width();
  if (missing <= 0)
    return;
  const int screenWidth = screen()->availableGeometry().width();
  resize(std::min(width() + missing, screenWidth), height());
}
