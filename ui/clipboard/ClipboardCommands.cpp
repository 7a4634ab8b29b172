#include "ClipboardCommands.h"

#include "ClipboardFormats.h"
#include "ClipboardText.h"
#include "Dialogs.h"
#include "DocumentWindow.h"
#include "Editor.h"
#include "Messages.h"
#include "Strings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMimeData>
#include <memory>
#include <new>
#include <optional>

namespace {

const QString RawFormat = RawClipboardFormat();
const QString TextFormat = TextClipboardFormat();

// The bytes the clipboard offers: its raw form, else its text read as
// hexadecimal; none at all when it gives none. Nothing when its text is
// refused, after a box that says why.
std::optional<QByteArray> ClipboardBytes(QWidget* parent) {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (!mime)
    return QByteArray();
  // A raw form that arrives empty (its owner ended during the transfer) is
  // no reason to ignore a text offered beside it.
  if (mime->hasFormat(RawFormat))
    if (QByteArray raw = mime->data(RawFormat); !raw.isEmpty())
      return raw;
  if (!mime->hasText())
    return QByteArray();
  const std::optional<std::vector<unsigned char>> bytes = HexTextBytes(parent, mime->text());
  if (!bytes)
    return std::nullopt;
  return QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
}

} // namespace

std::optional<std::vector<unsigned char>> HexTextBytes(QWidget* parent, const QString& text) {
  HexTextResult parsed = ParseHexText(text.toStdString());
  switch (parsed.Error) {
  case HexTextResult::Problem::None: break;
  case HexTextResult::Problem::BadCharacter:
    ShowMessage(parent, BoxKind::Error, FmtMessage(MsgPasteBadCharacter, QString::fromStdString(parsed.Refused)));
    return std::nullopt;
  case HexTextResult::Problem::OddDigits:
    ShowMessage(parent, BoxKind::Error, FmtMessage(MsgPasteOddDigits));
    return std::nullopt;
  }
  return std::move(parsed.Bytes);
}

ClipboardCommands::ClipboardCommands(DocumentWindow& window) : QObject(&window.Widget()), Window(window) {
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &ClipboardCommands::FollowClipboard);
  FollowClipboard();
}

ClipboardCommands::~ClipboardCommands() = default;

bool ClipboardCommands::CopySelection() {
  Editor& ed = Window.Ed();
  const std::optional<ByteRange> selection = ed.Doc().Selection();
  if (!selection)
    return false;
  const int64_t n = selection->Length();
  const bool asText = n <= MaxCopyAsTextBytes;
  try {
    auto mime = std::make_unique<QMimeData>();
    QByteArray raw(qsizetype(n), Qt::Uninitialized);
    ed.Doc().Bytes().Read(selection->First, n, reinterpret_cast<unsigned char*>(raw.data()));
    if (asText) {
      // The text goes out as its bytes: pure ASCII, no conversion on the way.
      QByteArray text(qsizetype(HexPairsLength(size_t(n))), Qt::Uninitialized);
      FormatHexPairs(reinterpret_cast<const unsigned char*>(raw.constData()), size_t(n), text.data());
      mime->setData(TextFormat, text);
    }
    mime->setData(RawFormat, raw);
    mime->setData(OwnClipboardFormat(), QByteArray("1"));
    QGuiApplication::clipboard()->setMimeData(mime.release());
  } catch (const std::bad_alloc&) {
    ShowMessage(&Window.Widget(), BoxKind::Error, FmtMessage(MsgOutOfMemory));
    return false;
  }
  if (!asText)
    ShowMessage(&Window.Widget(), BoxKind::Information, FmtMessage(MsgCopiedRawOnly));
  return true;
}

bool ClipboardCommands::CutSelection() {
  if (!CopySelection())
    return false;
  bool cut = false;
  TakeOutOfMemory(&Window.Widget(), [&] { cut = Window.Doc().DeleteSelection(); });
  return cut;
}

bool ClipboardCommands::PasteClipboard() {
  QWidget* parent = &Window.Widget();
  // In the character pane another program's text goes in as text.
  if (const QMimeData* mime = QGuiApplication::clipboard()->mimeData(); mime && TakePasteFirst)
    if (const std::optional<bool> taken = TakePasteFirst(*mime))
      return *taken;
  std::optional<QByteArray> bytes;
  try {
    bytes = ClipboardBytes(parent);
  } catch (const std::bad_alloc&) {
    ShowMessage(parent, BoxKind::Error, FmtMessage(MsgOutOfMemory));
    return false;
  }
  if (!bytes)
    return false; // refused, and the box said why
  // Whatever the reason (an owner gone, an empty form, a text of only
  // blanks), a paste that gets nothing says so instead of doing nothing.
  if (bytes->isEmpty()) {
    ShowMessage(parent, BoxKind::Error, FmtMessage(MsgPasteNothing));
    return false;
  }
  Document::PasteOutcome outcome = Document::PasteOutcome::Nothing;
  TakeOutOfMemory(parent, [&] {
    outcome = Window.Doc().Paste(reinterpret_cast<const unsigned char*>(bytes->constData()), bytes->size());
  });
  if (outcome == Document::PasteOutcome::TooLarge)
    ShowMessage(parent, BoxKind::Error, FmtMessage(MsgPasteTooLarge));
  return outcome == Document::PasteOutcome::Pasted;
}

void ClipboardCommands::FollowClipboard() {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  Offers_ = mime && (mime->hasFormat(RawFormat) || mime->hasText());
  if (OffersChanged)
    OffersChanged();
}
