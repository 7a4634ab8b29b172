#pragma once
// A Document, the one the window edits, and what a journal would be given
// of it: every event since the last load or save, and the bytes it starts
// from. The edits are the Document's own operations, so that what the
// journal's tests replay is what the program makes.

#include "Document.h"

#include <cstring>
#include <random>
#include <vector>

struct DocumentLog {
  Document Doc;
  std::vector<unsigned char> JournalBase; // the bytes as last loaded or saved
  std::vector<HistoryEvent> Events;       // every step, undo and redo since then
  StepHook Hook{Doc};

  DocumentLog() {
    Hook.OnStep = [this](const HistoryEvent& event) { Events.push_back(event); };
  }

  void Load(const std::vector<unsigned char>& bytes) {
    ByteArray loaded;
    GrowBuffer(loaded, int64_t(bytes.size())); // exact, as a file loads
    loaded.Length = int32_t(bytes.size());
    if (!bytes.empty())
      std::memcpy(loaded.Data, bytes.data(), bytes.size());
    Doc.TakeBytes(std::move(loaded));
    JournalBase = bytes;
    Events.clear();
  }

  void Save() {
    Doc.MarkSaved();
    JournalBase = Bytes();
    Events.clear();
  }

  int64_t Cursor() const { return Doc.Cursor(); }
  void MoveTo(int64_t cursor) {
    Doc.DropAnchor();
    Doc.SetCursor(cursor);
  }
  const EditHistory& History() const { return Doc.Steps(); }
  int32_t Length() const { return Doc.Length(); }

  // Each returns whether a step was made. A digit equal to the one under the
  // cursor is a step too, as the editor makes it, though no byte changes.
  bool Type(int value) { return Doc.EnterNibble(value); }
  bool Delete() { return Doc.DeleteByte(false); }
  bool Backspace() { return Doc.DeleteByte(true); }
  // A digit typed in insert mode.
  bool Insert(int value) {
    Doc.ToggleInsertMode();
    const bool typed = Doc.EnterNibble(value);
    Doc.ToggleInsertMode();
    return typed;
  }
  // A paste over a selection, a cut or a range delete: removeCount bytes at
  // offset replaced by bytes, the cursor after the last of them.
  bool Replace(int64_t offset, int64_t removeCount, const std::vector<unsigned char>& bytes) {
    if (offset < 0 || offset + removeCount > Doc.Length() || (removeCount == 0 && bytes.empty()))
      return false;
    if (removeCount == 0) { // a paste in insert mode
      MoveTo(offset * 2);
      Doc.ToggleInsertMode();
      const bool pasted = Doc.Paste(bytes.data(), int64_t(bytes.size())) == Document::PasteOutcome::Pasted;
      Doc.ToggleInsertMode();
      return pasted;
    }
    MoveTo((offset + removeCount - 1) * 2);
    Doc.SetAnchor(offset);
    if (bytes.empty())
      return Doc.DeleteSelection();
    return Doc.Paste(bytes.data(), int64_t(bytes.size())) == Document::PasteOutcome::Pasted;
  }
  // One change at many places, as Replace All makes it.
  bool ReplaceAt(const std::vector<int32_t>& offsets, int32_t removeCount, const std::vector<unsigned char>& bytes) {
    return Doc.ReplaceAt(offsets, removeCount, ByteBlock(bytes.data(), bytes.size())) ==
           Document::ReplaceOutcome::Replaced;
  }
  // A value's bytes written at the cursor: one Range step over the bytes
  // from the cursor's on, growing the document at its end, the cursor staying.
  bool Write(const std::vector<unsigned char>& bytes) { return Doc.WriteBytes(bytes.data(), int(bytes.size())); }
  // bytes first ... last filled with the pattern, as Fill makes it.
  bool Fill(int64_t first, int64_t last, const std::vector<unsigned char>& pattern) {
    MoveTo(last * 2);
    Doc.SetAnchor(first);
    return Doc.FillSelection(pattern.data(), int64_t(pattern.size()));
  }
  bool Undo() { return Doc.Undo(); }
  bool Redo() { return Doc.Redo(); }

  // One random edit of the kinds a selection makes: a digit inserted, a
  // range replaced by more, fewer or no bytes, a change at many places, or
  // a fill.
  bool RandomRangeEdit(std::mt19937& rng) {
    auto pick = [&](int64_t n) { return int64_t(rng() % uint64_t(n)); };
    const int64_t length = Doc.Length();
    const int kind = int(pick(11));
    if (kind == 10) {
      if (length == 0)
        return false;
      const int64_t first = pick(length);
      std::vector<unsigned char> pattern(size_t(1 + pick(5)));
      for (unsigned char& b : pattern)
        b = static_cast<unsigned char>(rng());
      return Fill(first, first + pick(length - first), pattern);
    }
    if (kind < 3) {
      MoveTo(pick(length * 2 + 2));
      return Insert(int(pick(16)));
    }
    std::vector<unsigned char> bytes(size_t(pick(kind < 5 ? 3 : 40)));
    for (unsigned char& b : bytes)
      b = static_cast<unsigned char>(rng());
    if (kind < 9) {
      const int64_t offset = pick(length + 1);
      return Replace(offset, pick(length - offset + 1), bytes);
    }
    const int32_t removeCount = int32_t(pick(4));
    std::vector<int32_t> offsets;
    for (int64_t at = pick(6); at + removeCount <= length && offsets.size() < 12; at += removeCount + pick(9))
      offsets.push_back(int32_t(at));
    if (offsets.empty() || (removeCount == 0 && bytes.empty()))
      return false;
    MoveTo(pick(length * 2 + 2));
    return ReplaceAt(offsets, removeCount, bytes);
  }

  bool Modified() const { return Doc.Modified(); }
  std::vector<unsigned char> Bytes() const {
    std::vector<unsigned char> bytes(size_t(Doc.Length()));
    Doc.Bytes().Read(0, Doc.Length(), bytes.data());
    return bytes;
  }
};
