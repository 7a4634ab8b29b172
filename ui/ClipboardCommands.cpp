// Cut, copy and paste between the document and the desktop's clipboard.
#include "Main.h"

#include "ClipboardFormats.h"
#include "ClipboardText.h"
#include "Dialogs.h"
#include "Messages.h"
#include "Strings.h"
#include "TextTypingController.h"

#include <QClipboard>
#include <QGuiApplication>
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

bool TFormMain::CopySelection() {
  const std::optional<ByteRange> selection = Editor_.Selection();
  if (!selection)
    return false;
  const int64_t n = selection->Length();
  const bool asText = n <= MaxCopyAsTextBytes;
  try {
    auto mime = std::make_unique<QMimeData>();
    QByteArray raw(qsizetype(n), Qt::Uninitialized);
    Editor_.Buffer.Read(selection->First, n, reinterpret_cast<unsigned char*>(raw.data()));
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
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgOutOfMemory));
    return false;
  }
  if (!asText)
    ShowMessage(this, BoxKind::Information, FmtMessage(MsgCopiedRawOnly));
  return true;
}

bool TFormMain::CutSelection() {
  if (!CopySelection())
    return false;
  bool cut = false;
  TakeOutOfMemory([&] { cut = Editor_.DeleteSelection(); });
  return cut;
}

bool TFormMain::PasteClipboard() {
  // In the character pane another program's text goes in as text.
  if (const QMimeData* mime = QGuiApplication::clipboard()->mimeData())
    if (const std::optional<bool> taken = Typing->TakePaste(*mime))
      return *taken;
  std::optional<QByteArray> bytes;
  try {
    bytes = ClipboardBytes(this);
  } catch (const std::bad_alloc&) {
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgOutOfMemory));
    return false;
  }
  if (!bytes)
    return false; // refused, and the box said why
  // Whatever the reason (an owner gone, an empty form, a text of only
  // blanks), a paste that gets nothing says so instead of doing nothing.
  if (bytes->isEmpty()) {
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgPasteNothing));
    return false;
  }
  Editor::PasteOutcome outcome = Editor::PasteOutcome::Nothing;
  TakeOutOfMemory(
      [&] { outcome = Editor_.Paste(reinterpret_cast<const unsigned char*>(bytes->constData()), bytes->size()); });
  if (outcome == Editor::PasteOutcome::TooLarge)
    ShowMessage(this, BoxKind::Error, FmtMessage(MsgPasteTooLarge));
  return outcome == Editor::PasteOutcome::Pasted;
}

void TFormMain::EnablePaste() {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  AEditPaste->setEnabled(mime && (mime->hasFormat(RawFormat) || mime->hasText()));
}
