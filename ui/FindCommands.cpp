// Find, Find next and previous, and Go to.
#include "Main.h"

#include "Dialogs.h"
#include "FindDialog.h"
#include "GoToAddress.h"
#include "GoToDialog.h"
#include "HexPattern.h"
#include "Messages.h"
#include "SearchRun.h"
#include "Strings.h"
#include "TextRules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <memory>

namespace {

// A slice of a search takes a millisecond or so: the window can repaint and
// a Cancel be seen between slices, well within a tenth of a second.
constexpr int64_t SliceBytes = int64_t{16} << 20;
constexpr int ProgressAfterMs = 333;
int ProgressDelayMs = ProgressAfterMs;
constexpr int EventsEveryMs = 30;

// The characters of text from byte offset at of its UTF-8 form, each whole
// (a character beyond the BMP is two UTF-16 units); blanks between them are
// left out, as a hexadecimal pattern ignores them.
QString CharacterAt(const QString& text, size_t at, int characters = 1) {
  const QByteArray utf8 = text.toUtf8();
  const std::string_view rest = std::string_view(utf8.constData(), size_t(utf8.size())).substr(at);
  std::string shown;
  for (size_t i = 0; characters > 0 && i < rest.size();) {
    if (const size_t blank = BlankAt(rest, i)) {
      i += blank;
      continue;
    }
    const size_t length = std::max<size_t>(1, Utf8SequenceLength(static_cast<unsigned char>(rest[i])));
    shown.append(rest.substr(i, length));
    i += length;
    --characters;
  }
  return QString::fromUtf8(shown.data(), qsizetype(shown.size()));
}

// Why a pattern was refused, in words that say what to type instead.
QString PatternProblem(const FindRequest& request, const PatternResult& result) {
  switch (result.Error) {
  case PatternError::None:
  case PatternError::Empty: return FmtMessage(MsgPatternEmpty);
  case PatternError::BadCharacter:
    return FmtMessage(MsgPatternBadCharacter, CharacterAt(request.Pattern, result.ErrorAt));
  case PatternError::OddDigits: return FmtMessage(MsgPatternOddDigits);
  case PatternError::HalfWildcard:
    return FmtMessage(MsgPatternHalfWildcard, CharacterAt(request.Pattern, result.ErrorAt, 2));
  case PatternError::OnlyWildcards: return FmtMessage(MsgPatternOnlyWildcards);
  case PatternError::InvalidText:
  case PatternError::NotConvertible:
    return FmtMessage(MsgPatternNotConvertible,
                      {CharacterAt(request.Pattern, result.ErrorAt), NameOf(request.Encoding)});
  }
  return {};
}

} // namespace

void SetSearchProgressDelayMs(int ms) { ProgressDelayMs = ms < 0 ? ProgressAfterMs : ms; }

bool TFormMain::GoToWithDialog() {
  GoToDialog dialog(this, LastAddress, [this](const QString& address) { return GoTo(address); });
  return dialog.exec() == QDialog::Accepted;
}

bool TFormMain::GoTo(const QString& address) {
  LastAddress = address;
  const GoToResult target = ParseGoTo(address.toStdString(), Editor_.Cursor / 2, Editor_.Buffer.Length());
  if (!target.IsValid()) {
    ShowMessage(this, BoxKind::Error,
                FmtMessage(target.Error == GoToError::OutOfRange ? MsgAddressOutOfRange : MsgAddressNotValid, address));
    return false;
  }
  Editor_.MoveToByte(target.ByteOffset);
  return true;
}

bool TFormMain::FindWithDialog() {
  FindDialog dialog(this, Choices, [this](const FindRequest& request) { return Find(request); });
  const bool found = dialog.exec() == QDialog::Accepted;
  // The choices stay for the next time, also when the dialog was cancelled.
  const FindRequest last = dialog.Request();
  Choices.Hex = last.Hex;
  Choices.Encoding = last.Encoding;
  Choices.IgnoreCase = last.IgnoreCase;
  return found;
}

bool TFormMain::Find(const FindRequest& request) {
  const PatternResult compiled =
      request.Hex ? ParseHexPattern(request.Pattern.toStdString())
                  : EncodeTextPattern(request.Pattern.toStdString(), request.Encoding, request.IgnoreCase);
  if (!compiled.IsValid()) {
    ShowMessage(this, BoxKind::Error, PatternProblem(request, compiled));
    return false;
  }
  Choices.Patterns.removeAll(request.Pattern);
  Choices.Patterns.prepend(request.Pattern);
  LastPattern = compiled.Pattern;
  return SearchFromCursor(FindCommand::FromCursor);
}

bool TFormMain::FindAgain(FindCommand command) {
  if (!LastPattern)
    return FindWithDialog();
  return SearchFromCursor(command);
}

bool TFormMain::SearchFromCursor(FindCommand command) {
  const SearchStart start = StartFor(command, Editor_.Cursor / 2);
  int64_t found = -1;
  switch (RunSearch(*LastPattern, start, found)) {
  case SearchOutcome::Found: Editor_.SelectBytes(found, found + LastPattern->Length() - 1); return true;
  case SearchOutcome::NotFound:
    ShowMessage(this, BoxKind::Information, FmtMessage(MsgNotFound, Choices.Patterns.constFirst()));
    break;
  case SearchOutcome::Cancelled: break; // the cursor stays where it was
  }
  return false;
}

// Searches in slices. A search that runs longer than a third of a second
// shows its progress with a Cancel button; meanwhile the window repaints, and
// no key or click reaches the document, which must not change under the search.
TFormMain::SearchOutcome TFormMain::RunSearch(const SearchPattern& pattern, SearchStart start, int64_t& found) {
  SearchRun run(Editor_.ContiguousBytes(), Editor_.Buffer.Length(), pattern, start);
  QElapsedTimer clock, sinceEvents;
  clock.start();
  sinceEvents.start();
  std::unique_ptr<QProgressDialog> progress;
  while (run.Step(SliceBytes) == SearchState::Running) {
    if (!progress && clock.elapsed() >= ProgressDelayMs) {
      progress =
          std::make_unique<QProgressDialog>(FmtMessage(MsgSearching), FmtMessage(MsgButtonCancel), 0, 1000, this);
      progress->setWindowTitle(FmtMessage(MsgFindTitle));
      progress->setWindowModality(Qt::ApplicationModal);
      progress->setMinimumDuration(0);
      progress->setAutoClose(false);
      progress->setAutoReset(false);
      progress->show();
    }
    if (sinceEvents.elapsed() < EventsEveryMs)
      continue;
    if (progress)
      progress->setValue(int(run.Progress() * 1000));
    QCoreApplication::processEvents(progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (progress && progress->wasCanceled())
      return SearchOutcome::Cancelled;
    sinceEvents.restart();
  }
  if (run.State() == SearchState::NotFound)
    return SearchOutcome::NotFound;
  found = run.FoundAt();
  return SearchOutcome::Found;
}
