/*
 * Runs the Find, Replace and Go to commands for one document window. Each dialog gets callbacks
 * into Find, GoTo, FindForReplace, ReplaceOne or ReplaceAll, so a button or Enter runs the command
 * while the dialog is still up; a refused pattern or address gets an error box that names the
 * problem. An accepted pattern becomes LastPattern and is searched for from the cursor's byte by
 * RunSearch, which steps a SearchRun in slices of SliceBytes under RunSliced. Replace All first
 * collects every hit with a HitScan and only then changes the document, in one ReplaceAt call.
 */
#include "FindCommands.h"

#include "Dialogs.h"
#include "DocumentWindow.h"
#include "Editor.h"
#include "FindDialog.h"
#include "GoToAddress.h"
#include "GoToDialog.h"
#include "HexPattern.h"
#include "HexView.h"
#include "HitScan.h"
#include "Messages.h"
#include "SearchRun.h"
#include "SlicedRun.h"
#include "Strings.h"
#include "TextRules.h"

#include <QMainWindow>
#include <new>

namespace {

// A slice of a search takes a millisecond or so: the window can repaint and
// a Cancel be seen between slices, well within a tenth of a second.
constexpr int64_t SliceBytes = int64_t{16} << 20;

// The characters of text from byte offset at of its UTF-8 form, each whole
// (a character beyond the BMP is two UTF-16 units); blanks between them are
// left out, as a hexadecimal pattern ignores them.
QString CharacterAt(const QString& text, size_t at, int characters = 1) {
  // ErrorAt counts bytes of the UTF-8 form, so the offset is applied to that form and not to the
  // UTF-16 text.
  const QByteArray utf8 = text.toUtf8();
  const std::string_view rest = std::string_view(utf8.constData(), size_t(utf8.size())).substr(at);
  std::string shown;
  for (size_t i = 0; characters > 0 && i < rest.size();) {
    // Blanks are skipped without counting towards characters, so asking for two characters can
    // span a blank between them.
    if (const size_t blank = BlankAt(rest, i)) {
      i += blank;
      continue;
    }
    // A byte that does not start a sequence still moves on by one, so the loop always advances; a
    // multi-byte sequence is copied whole, and substr stops at the end of the bytes if the
    // sequence is cut short.
    const size_t length = std::max<size_t>(1, Utf8SequenceLength(static_cast<unsigned char>(rest[i])));
    shown.append(rest.substr(i, length));
    i += length;
    --characters;
  }
  return QString::fromUtf8(shown.data(), qsizetype(shown.size()));
}

} // namespace

// Why a pattern was refused, in words that say what to type instead.
QString PatternProblem(const FindRequest& request, const PatternResult& result) {
  // Errors that point at a place in the pattern quote what is there; the others have a fixed
  // message.
  switch (result.Error) {
  case PatternError::None:
  // None shares the empty-pattern message; in this file this function is only called for a result
  // that is not valid.
  case PatternError::Empty: return FmtMessage(MsgPatternEmpty);
  case PatternError::BadCharacter:
    return FmtMessage(MsgPatternBadCharacter, CharacterAt(request.Pattern, result.ErrorAt));
  case PatternError::OddDigits: return FmtMessage(MsgPatternOddDigits);
  case PatternError::HalfWildcard:
    // A half wildcard is quoted as two characters from ErrorAt rather than one.
    return FmtMessage(MsgPatternHalfWildcard, CharacterAt(request.Pattern, result.ErrorAt, 2));
  case PatternError::OnlyWildcards: return FmtMessage(MsgPatternOnlyWildcards);
  case PatternError::InvalidText:
  case PatternError::NotConvertible:
    // A text that cannot be encoded names both the offending character and the encoding that was
    // chosen.
    return FmtMessage(MsgPatternNotConvertible,
                      {CharacterAt(request.Pattern, result.ErrorAt), NameOf(request.Encoding)});
  }
  // Reached only for a value outside the enumerators.
  return {};
}

// Parented to the window's widget, so Qt deletes this controller together with the window.
FindCommands::FindCommands(DocumentWindow& window) : QObject(&window.Widget()), Window(window) {}

FindCommands::~FindCommands() = default;

bool FindCommands::GoToWithDialog() {
  QWidget* parent = &Window.Widget();
  // The dialog starts with the last address typed and calls GoTo on Enter; it closes only when
  // GoTo returns true.
  GoToDialog dialog(parent, LastAddress, [this](const QString& address) { return GoTo(address); });
  return dialog.exec() == QDialog::Accepted;
}

bool FindCommands::GoTo(const QString& address) {
  Editor& ed = Window.Ed();
  LastAddress = address;
  // Cursor() / 2 is the byte the cursor is on (cursor 7 is byte 3), which relative addresses need;
  // the length lets ParseGoTo refuse an address past the end. LastAddress is kept even when
  // refused, so the dialog shows it again.
  const GoToResult target = ParseGoTo(address.toStdString(), ed.Doc().Cursor() / 2, ed.Doc().Bytes().Length());
  if (!target.IsValid()) {
    ShowMessage(&Window.Widget(), BoxKind::Error,
                FmtMessage(target.Error == GoToError::OutOfRange ? MsgAddressOutOfRange : MsgAddressNotValid, address));
    return false;
  }
  Window.View().Nav().MoveToByte(target.ByteOffset);
  return true;
}

bool FindCommands::FindWithDialog() {
  QWidget* parent = &Window.Widget();
  FindDialog dialog(parent, Choices_, [this](const FindRequest& request) { return Find(request); });
  const bool found = dialog.exec() == QDialog::Accepted;
  // Mode, encoding and case are kept even after Cancel.
  KeepChoices(dialog.Request());
  return found;
}

bool FindCommands::Find(const FindRequest& request) {
  const PatternResult compiled =
      request.Hex ? ParseHexPattern(request.Pattern.toStdString())
                  : EncodeTextPattern(request.Pattern.toStdString(), request.Encoding, request.IgnoreCase);
  if (!compiled.IsValid()) {
    ShowMessage(&Window.Widget(), BoxKind::Error, PatternProblem(request, compiled));
    return false;
  }
  // Moves the pattern to the front without duplicates: ["a","b"] after searching "b" becomes
  // ["b","a"].
  Choices_.Patterns.removeAll(request.Pattern);
  Choices_.Patterns.prepend(request.Pattern);
  // Set before searching, so F3 repeats this pattern even if this search finds nothing.
  LastPattern = compiled.Pattern;
  return SearchFromCursor(FindCommand::FromCursor);
}

bool FindCommands::FindAgain(FindCommand command) {
  // With no pattern yet, F3 and Shift+F3 open the Find dialog.
  if (!LastPattern)
    return FindWithDialog();
  return SearchFromCursor(command);
}

bool FindCommands::SearchFromCursor(FindCommand command) {
  Editor& ed = Window.Ed();
  const SearchStart start = StartFor(command, ed.Doc().Cursor() / 2);
  int64_t found = -1;
  switch (RunSearch(*LastPattern, start, found)) {
  // The selection's last byte is inclusive: a 4-byte hit at 100 selects 100 to 103.
  case SearchOutcome::Found: Window.View().Nav().SelectBytes(found, found + LastPattern->Length() - 1); return true;
  case SearchOutcome::NotFound:
    // The first history entry is the text of LastPattern, because Find and ParseReplace set both
    // together.
    ShowMessage(&Window.Widget(), BoxKind::Information, FmtMessage(MsgNotFound, Choices_.Patterns.constFirst()));
    break;
  case SearchOutcome::Cancelled: break; // the cursor stays where it was
  }
  return false;
}

// Searches in slices. A search that runs longer than a third of a second
// shows its progress with a Cancel button; meanwhile the window repaints, and
// no key or click reaches the document, which must not change under the search.
FindCommands::SearchOutcome FindCommands::RunSearch(const SearchPattern& pattern, SearchStart start, int64_t& found) {
  Editor& ed = Window.Ed();
  // The run reads the document's bytes in place, which is why nothing may edit the document until
  // it ends.
  SearchRun run(ed.Doc().ContiguousBytes(), ed.Doc().Bytes().Length(), pattern, start);
  // RunSliced returns false on Cancel; the step says it is done once the run has left the Running
  // state.
  if (!RunSliced(
          &Window.Widget(), MsgFindTitle, MsgSearching, [&] { return run.Step(SliceBytes) != SearchState::Running; },
          [&] { return run.Progress(); }))
    return SearchOutcome::Cancelled;
  if (run.State() == SearchState::NotFound)
    return SearchOutcome::NotFound;
  found = run.FoundAt();
  return SearchOutcome::Found;
}

bool FindCommands::ReplaceWithDialog() {
  QWidget* parent = &Window.Widget();
  // Find Next goes through FindForReplace so that both fields are checked before anything is
  // searched.
  const ReplaceHandlers handlers{[this](const FindRequest& request) { return ReplaceOne(request); },
                                 [this](const FindRequest& request) { return ReplaceAll(request); }};
  FindDialog dialog(
      parent, Choices_, [this](const FindRequest& request) { return FindForReplace(request); }, &handlers);
  // Its result is not used: the Replace dialog only closes through Close, and the command counts
  // as done.
  dialog.exec();
  KeepChoices(dialog.Request());
  return true;
}

void FindCommands::KeepChoices(const FindRequest& last) {
  // The histories are left out here: they change only when a pattern is accepted.
  Choices_.Hex = last.Hex;
  Choices_.Encoding = last.Encoding;
  Choices_.IgnoreCase = last.IgnoreCase;
}

bool FindCommands::ParseReplace(const FindRequest& request, SearchPattern& pattern,
                                std::vector<unsigned char>& replacement) {
  // Shows the box naming the field and returns false, so a caller can return its result directly.
  const auto refuse = [this](MessageId field, const QString& problem) {
    ShowMessage(&Window.Widget(), BoxKind::Error, FmtMessage(MsgFieldProblem, {FmtMessage(field), problem}));
    return false;
  };
  const PatternResult compiled =
      request.Hex ? ParseHexPattern(request.Pattern.toStdString())
                  : EncodeTextPattern(request.Pattern.toStdString(), request.Encoding, request.IgnoreCase);
  if (!compiled.IsValid())
    return refuse(MsgPatternField, PatternProblem(request, compiled));
  // The replacement is written as given: exact bytes, no wildcard, no case.
  FindRequest asPattern = request;
  // PatternProblem quotes characters from request.Pattern, so this copy makes it quote from the
  // replacement text.
  asPattern.Pattern = request.Replacement;
  // Case is never ignored here, so the replacement bytes are exactly those of the text typed.
  const PatternResult bytes = request.Hex
                                  ? ParseHexPattern(request.Replacement.toStdString())
                                  : EncodeTextPattern(request.Replacement.toStdString(), request.Encoding, false);
  if (bytes.Error != PatternError::Empty) { // nothing to write deletes what is found
    // An empty replacement is allowed and skips these checks; anything else must compile and
    // contain no wildcard, i.e. every mask must be ExactByte.
    if (!bytes.IsValid())
      return refuse(MsgReplacementField, PatternProblem(asPattern, bytes));
    for (unsigned char mask : bytes.Pattern.Masks)
      if (mask != ExactByte)
        return refuse(MsgReplacementField, FmtMessage(MsgReplacementWildcard));
  }
  // Outputs and histories are written only after both fields have passed.
  pattern = compiled.Pattern;
  // An empty replacement is not a valid result, so it becomes no bytes and the hit is deleted.
  replacement = bytes.IsValid() ? bytes.Pattern.Values : std::vector<unsigned char>{};
  Choices_.Patterns.removeAll(request.Pattern);
  Choices_.Patterns.prepend(request.Pattern);
  Choices_.Replacements.removeAll(request.Replacement);
  Choices_.Replacements.prepend(request.Replacement);
  LastPattern = compiled.Pattern; // F3 goes on with it
  return true;
}

bool FindCommands::FindForReplace(const FindRequest& request) {
  SearchPattern pattern;
  std::vector<unsigned char> replacement;
  // The parsed values are not used here: ParseReplace has already set LastPattern, which the
  // search uses.
  return ParseReplace(request, pattern, replacement) && SearchFromCursor(FindCommand::FromCursor);
}

bool FindCommands::ReplaceOne(const FindRequest& request) {
  Editor& ed = Window.Ed();
  SearchPattern pattern;
  std::vector<unsigned char> replacement;
  if (!ParseReplace(request, pattern, replacement))
    return false;
  // Replaces only when the selection is as long as the pattern and its bytes match it, wildcards
  // and case included; otherwise this acts as Find Next.
  if (const std::optional<ByteRange> selection = ed.Doc().Selection();
      selection && selection->Length() == pattern.Length()) {
    std::vector<unsigned char> selected(size_t(selection->Length()));
    ed.Doc().Bytes().Read(selection->First, selection->Length(), selected.data());
    if (pattern.MatchesAt(selected.data())) {
      Document::PasteOutcome outcome = Document::PasteOutcome::Nothing;
      bool done = false;
      TakeOutOfMemory(&Window.Widget(), [&] {
        if (replacement.empty())
          done = ed.Doc().DeleteSelection(); // the cursor on the byte after the hit
        else
          done = (outcome = ed.Doc().Paste(replacement.data(), int64_t(replacement.size()))) ==
                 Document::PasteOutcome::Pasted; // the cursor after the new bytes
      });
      // A replacement too large for the document gets its own box; done is false then, so nothing
      // is searched.
      if (outcome == Document::PasteOutcome::TooLarge)
        ShowMessage(&Window.Widget(), BoxKind::Error, FmtMessage(MsgReplaceTooLarge));
      if (!done)
        return false;
    }
  }
  // The cursor now stands after the edit, so the search goes on past the bytes just written.
  return SearchFromCursor(FindCommand::FromCursor);
}

bool FindCommands::ReplaceAll(const FindRequest& request) {
  Editor& ed = Window.Ed();
  SearchPattern pattern;
  std::vector<unsigned char> replacement;
  if (!ParseReplace(request, pattern, replacement))
    return false;
  std::vector<int32_t> hits;
  // Both the scan and collecting its hits can run out of memory; that is reported and the document
  // is left unchanged.
  try {
    // Nothing changes until the scan has ended: a cancel leaves every byte.
    HitScan scan(ed.Doc().ContiguousBytes(), ed.Doc().Bytes().Length(), pattern);
    if (!RunSliced(
            &Window.Widget(), MsgReplaceTitle, MsgSearching, [&] { return scan.Step(SliceBytes); },
            [&] { return scan.Progress(); }))
      return false;
    hits = scan.TakeHits();
  } catch (const std::bad_alloc&) {
    ShowMessage(&Window.Widget(), BoxKind::Error, FmtMessage(MsgOutOfMemory));
    return false;
  }
  if (hits.empty()) {
    ShowMessage(&Window.Widget(), BoxKind::Information, FmtMessage(MsgNotFound, Choices_.Patterns.constFirst()));
    return false;
  }
  // Counted before hits is moved into ReplaceAt.
  const int64_t count = int64_t(hits.size());
  Document::ReplaceOutcome outcome = Document::ReplaceOutcome::Nothing;
  TakeOutOfMemory(&Window.Widget(), [&] {
    // Every hit is replaced in a single call, so the whole change is one step.
    outcome = ed.Doc().ReplaceAt(std::move(hits), pattern.Length(), ByteBlock(replacement.data(), replacement.size()));
  });
  switch (outcome) {
  case Document::ReplaceOutcome::Replaced:
    ShowMessage(&Window.Widget(), BoxKind::Information, FmtMessage(MsgReplacedCount, QString::number(count)));
    return true;
  case Document::ReplaceOutcome::TooLarge:
    ShowMessage(&Window.Widget(), BoxKind::Error, FmtMessage(MsgReplaceTooLarge));
    break;
  case Document::ReplaceOutcome::Nothing: break; // out of memory, already said
  }
  return false;
}
