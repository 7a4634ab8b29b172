#pragma once
// The bytes being edited and everything that changes them: the history,
// the cursor, the selection's anchor and insert mode. Every edit is one
// undo step, announced to every listener with what it changed, so that the
// journal, the view and each feature follow the document without being
// called by the code that edits.

#include "ByteBlock.h"
#include "DocumentListener.h"
#include "EditHistory.h"
#include "EditorView.h"
#include "GapBuffer.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Document {
public:
  // --- state ---------------------------------------------------------------
  const GapBuffer& Bytes() const { return Buffer_; }
  int32_t Length() const { return Buffer_.Length(); }
  // The bytes differ from the file last loaded or saved.
  bool Modified() const { return Modified_; }
  // Nibbles: byte * 2 + 0 for the high nibble, 1 for the low.
  int64_t Cursor() const { return Cursor_; }
  int64_t AppendPosition() const { return int64_t{Buffer_.Length()} * 2; }
  // Memory for bytes has been taken: an empty file loads without it, and a
  // document emptied by edits keeps it.
  bool HoldsMemory() const { return Buffer_.HoldsMemory(); }
  // The whole document in one piece, for Find, save and hashing: closes
  // the buffer's gap (one memmove) when it is open. Valid until the next edit.
  const unsigned char* ContiguousBytes() { return Buffer_.Contiguous(); }
  bool CanUndo() const { return History.CanUndo(); }
  bool CanRedo() const { return History.CanRedo(); }
  const EditHistory& Steps() const { return History; }
  // Which document commands can act now.
  DocumentActions Actions() const { return DocumentActionsFor(Buffer_.Length(), Modified_, HoldsMemory()); }

  // --- cursor, selection and mode --------------------------------------------
  // The cursor as the view places it; edits place it themselves.
  void SetCursor(int64_t nibble) { Cursor_ = nibble; }
  // The selected bytes, if any: from the anchor's byte to the cursor's,
  // both included, cut at the last byte.
  std::optional<ByteRange> Selection() const;
  bool HasAnchor() const { return AnchorByte_ >= 0; }
  int64_t AnchorByte() const { return AnchorByte_; }
  // A press sets an anchor that selects nothing until the cursor leaves its
  // byte (a drag); a Shift move or Select All sets one that selects at once.
  void SetAnchor(int64_t byte, bool awaitingDrag = false);
  // The drag has begun: from now on it selects, even back on the anchor's byte.
  void StartDrag() { AwaitingDrag = false; }
  bool AwaitsDrag() const { return AwaitingDrag; }
  // False when there was no anchor.
  bool DropAnchor();
  // Typing inserts bytes before high nibbles instead of overwriting them.
  bool InsertMode() const { return InsertMode_; }
  void ToggleInsertMode();
  EditState State() const { return {Modified_, InsertMode_, Selection()}; }

  // --- the document as a whole ----------------------------------------------
  // A freshly loaded document, or the empty one a window starts with:
  // nothing modified, no history, the cursor at the start.
  void TakeBytes(ByteArray&& bytes);
  // Close: the bytes go and the memory with them.
  void Release();
  // The bytes are now what the file holds.
  void MarkSaved();
  // The user chose to drop the changes: the steps that led away from the
  // file go with them.
  void DiscardChanges();
  // Brings back edits that were never saved: replay changes the loaded bytes
  // and rebuilds the history, and gives the cursor to show, if any.
  void Restore(const std::function<std::optional<int64_t>(ByteArray&, EditHistory&)>& replay);

  // --- edits: each one step, announced ---------------------------------------
  // A hex digit at the cursor (inserted in insert mode); the cursor moves to
  // the next nibble. False, with only the selection gone, past the append
  // position.
  bool EnterNibble(int value);
  // Delete or Backspace: the selection when there is one, else the byte at
  // (Delete) or before (Backspace) the cursor. False when nothing went.
  bool DeleteByte(bool backspace);
  // Removes the selected bytes; the cursor goes to the high nibble of the
  // byte that then stands at the selection's start. False when nothing is
  // selected. Cut is a copy of the selection and this.
  bool DeleteSelection();
  // Writes count bytes over the document from the cursor's byte on, growing
  // it at the end where needed; the cursor stays. False, with nothing
  // changed, where no byte can be written (past the append position or at
  // the size limit). Throws std::bad_alloc with the document unchanged.
  bool WriteBytes(const unsigned char* bytes, int count);
  // The selected bytes overwritten by the pattern, repeated from the
  // selection's first byte and cut at its last; length and cursor stay.
  // False when nothing is selected. Throws std::bad_alloc with nothing changed.
  bool FillSelection(const unsigned char* pattern, int64_t length);
  enum class PasteOutcome { Pasted, Nothing, TooLarge };
  // Puts the bytes in: over the selection when there is one, else from the
  // cursor's byte on (overwriting as far as the document goes and growing it
  // after that, or, in insert mode, before that byte). The cursor then
  // stands on the byte after the last pasted. Nothing for no bytes or a
  // cursor past the append position; TooLarge, with nothing changed, when
  // the document would reach 2 GiB. Throws std::bad_alloc with nothing
  // changed. The history keeps the bytes as they are given: borrowed ones
  // (the clipboard's) uncopied.
  PasteOutcome Paste(ByteBlock bytes);
  PasteOutcome Paste(const unsigned char* bytes, int64_t n) {
    return Paste(ByteBlock(bytes, size_t(std::max<int64_t>(n, 0))));
  }
  // Text typed in the character pane: written where Paste writes, with the
  // cursor after it: for one byte with nothing selected the step a hex digit
  // makes (of the whole byte), else a paste's Range step.
  PasteOutcome TypeBytes(const unsigned char* bytes, int count);
  enum class ReplaceOutcome { Replaced, Nothing, TooLarge };
  // Replace All: removeLength bytes at every offset (ascending, none
  // overlapping the next) replaced by bytes, as one step whose history
  // keeps the places, the removed bytes and bytes once. The cursor stays on
  // its byte, follows it where the bytes before it grew or shrank, goes to
  // the start of a place it stood in, and is clamped to the append
  // position. Nothing for no offsets; TooLarge, with nothing changed, when
  // the document would reach 2 GiB. Throws std::bad_alloc with nothing changed.
  ReplaceOutcome ReplaceAt(std::vector<int32_t> offsets, int64_t removeLength, ByteBlock bytes);
  // One step back or forward along the history: the bytes change and the
  // cursor goes where it was before (undo) or after (redo) that step. False
  // when there is nothing to undo or redo. Throws std::bad_alloc, with
  // everything as it was, when a byte to put back finds no memory.
  bool Undo();
  bool Redo();

  // --- listeners ---------------------------------------------------------------
  // Any number, told in the order they were added; a listener removes
  // itself before it goes.
  void AddListener(DocumentListener* listener) { Listeners.push_back(listener); }
  void RemoveListener(DocumentListener* listener) { std::erase(Listeners, listener); }
  // The view that draws the document hears of each change last, once every
  // other listener has followed it (bookmarks shifted, a comparison told),
  // so that what it draws is whole. Null: none.
  void SetViewer(DocumentListener* viewer) { Viewer = viewer; }
  // The view shows the cursor and the selection, and tells the listeners.
  void AnnounceCursorShown();

private:
  // The view binds its read-only names (Buffer, Cursor, Modified) to the
  // state it draws, so that reading them costs nothing per cell.
  friend class Editor;
  friend struct EditorTestAccess; // tests and benchmarks set up states directly

  // One Range step: removeCount bytes at offset replaced by bytes.
  void ReplaceBytes(int64_t offset, int64_t removeCount, ByteBlock bytes, int64_t cursorAfter);
  void MakeRangeStep(std::shared_ptr<const RangeChange> change, int64_t cursorAfter);
  // The one way every step is made: the listeners hear first that the bytes
  // are about to change, then the step is applied (or throws with nothing
  // changed), then they hear what it did, with the cursor where it left it.
  void Take(const EditStep& step, std::shared_ptr<const RangeChange> change = {});
  void BeforeStep();
  void Announce(const HistoryEvent& event);
  void AnnounceReplaced();
  void AnnounceState();
  // Where a paste of n bytes goes; Pasted when it can.
  PasteOutcome PastePlace(int64_t n, int64_t& offset, int64_t& removeCount) const;
  // The one rule for Modified: the history stands away from the point where
  // the bytes were last loaded or saved.
  void FollowSavedPoint() { Modified_ = !History.IsAtSavedState(); }

  GapBuffer Buffer_;
  EditHistory History;
  bool Modified_ = false;
  int64_t Cursor_ = 0;
  int64_t AnchorByte_ = -1; // -1: no anchor
  bool AwaitingDrag = false;
  bool InsertMode_ = false;
  std::vector<DocumentListener*> Listeners;
  DocumentListener* Viewer = nullptr;
};

// A listener made of two functions, for code that only needs to hear of
// steps for as long as it lives.
class StepHook : public DocumentListener {
public:
  explicit StepHook(Document& document) : Doc(document) { Doc.AddListener(this); }
  ~StepHook() override { Doc.RemoveListener(this); }
  StepHook(const StepHook&) = delete;
  StepHook& operator=(const StepHook&) = delete;

  std::function<void()> OnBefore;
  std::function<void(const HistoryEvent&)> OnStep;

  void BeforeStep() override {
    if (OnBefore)
      OnBefore();
  }
  void StepTaken(const HistoryEvent& event) override {
    if (OnStep)
      OnStep(event);
  }

private:
  Document& Doc;
};
