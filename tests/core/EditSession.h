#pragma once
// Bytes, cursor and undo history wired together the way the editor wires
// them, keeping what a journal would be given: every event since the last
// load or save, and the bytes it starts from.

#include "EditHistory.h"
#include "UndoRedo.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

struct EditSession {
  GapBuffer Buffer;
  EditHistory History;
  int64_t Cursor = 0;
  std::vector<unsigned char> JournalBase; // the bytes as last loaded or saved
  std::vector<HistoryEvent> Events;       // every step, undo and redo since then

  void Load(const std::vector<unsigned char>& bytes) {
    AutoList loaded;
    GrowBuffer(loaded, int64_t(bytes.size())); // exact, as a file loads
    loaded.Length = int32_t(bytes.size());
    if (!bytes.empty())
      std::memcpy(loaded.Data, bytes.data(), bytes.size());
    Buffer = GapBuffer(std::move(loaded));
    History.Clear();
    Cursor = 0;
    JournalBase = bytes;
    Events.clear();
  }

  void Save() {
    History.MarkSaved();
    JournalBase = Bytes();
    Events.clear();
  }

  // Each returns whether a step was made. A digit equal to the one under the
  // cursor is a step too, as the editor makes it, though no byte changes.
  bool Type(int value) { return Make(NibbleStep(Buffer, Cursor, value)); }
  bool Delete() { return Make(DeleteStep(Buffer, Cursor, false)); }
  bool Backspace() { return Make(DeleteStep(Buffer, Cursor, true)); }
  // A digit typed in insert mode.
  bool Insert(int value) { return Make(InsertNibbleStep(Buffer, Cursor, value)); }
  // A paste, a cut or a range delete: removeCount bytes at offset replaced
  // by bytes, the cursor after the last of them.
  bool Replace(int64_t offset, int64_t removeCount, const std::vector<unsigned char>& bytes) {
    if (offset < 0 || offset + removeCount > Buffer.Length() || (removeCount == 0 && bytes.empty()))
      return false;
    std::shared_ptr<const RangeChange> change =
        OnePlaceChange(Buffer, offset, removeCount, ByteBlock(bytes.data(), bytes.size()));
    const EditStep step = RangeStep(*change, Cursor, (offset + int64_t(bytes.size())) * 2);
    DoStep(Buffer, History, step, change);
    Events.push_back({HistoryAction::Edit, step, change});
    Cursor = step.CursorAfter;
    return true;
  }
  // One change at many places, as Replace All makes it.
  bool ReplaceAt(const std::vector<int32_t>& offsets, int32_t removeCount, const std::vector<unsigned char>& bytes) {
    auto change = std::make_shared<RangeChange>();
    change->Offsets = offsets;
    change->RemovedLength = removeCount;
    change->Inserted.assign(bytes.data(), bytes.data() + bytes.size());
    change->Removed.resize(offsets.size() * size_t(removeCount));
    for (size_t i = 0; i < offsets.size(); ++i)
      Buffer.Read(offsets[i], removeCount, change->Removed.data() + i * size_t(removeCount));
    // The cursor stays, within the bytes left.
    const EditStep step =
        RangeStep(*change, Cursor, std::min<int64_t>(Cursor, (Buffer.Length() + change->Growth()) * 2));
    DoStep(Buffer, History, step, change);
    Cursor = step.CursorAfter;
    Events.push_back({HistoryAction::Edit, step, change});
    return true;
  }

  // A value's bytes written at the cursor as the editor writes them: one
  // Range step over the bytes from the cursor's on, growing the document at
  // its end, the cursor staying.
  bool Write(const std::vector<unsigned char>& bytes) {
    const int64_t at = Cursor / 2;
    if (bytes.empty() || Cursor < 0 || at > Buffer.Length())
      return false;
    const int64_t overwritten = std::min<int64_t>(int64_t(bytes.size()), Buffer.Length() - at);
    std::shared_ptr<const RangeChange> change =
        OnePlaceChange(Buffer, at, overwritten, ByteBlock(bytes.data(), bytes.size()));
    const EditStep step = RangeStep(*change, Cursor, Cursor);
    DoStep(Buffer, History, step, change);
    Events.push_back({HistoryAction::Edit, step, change});
    return true;
  }

  // Undo and redo take one step back or forward.
  bool Undo() {
    if (!History.CanUndo())
      return false;
    const HistoryEvent event = History.EventAt(HistoryAction::Undo, History.DoneSteps() - 1);
    Cursor = *UndoStep(Buffer, History);
    Events.push_back(event);
    return true;
  }

  bool Redo() {
    if (!History.CanRedo())
      return false;
    const HistoryEvent event = History.EventAt(HistoryAction::Redo, History.DoneSteps());
    Cursor = *RedoStep(Buffer, History);
    Events.push_back(event);
    return true;
  }

  // One random edit of the kinds a selection makes: a digit inserted, a
  // range replaced by more, fewer or no bytes, or a change at many places.
  bool RandomRangeEdit(std::mt19937& rng) {
    auto pick = [&](int64_t n) { return int64_t(rng() % uint64_t(n)); };
    const int64_t length = Buffer.Length();
    const int kind = int(pick(10));
    if (kind < 3) {
      Cursor = pick(length * 2 + 2);
      return Insert(int(pick(16)));
    }
    std::vector<unsigned char> bytes(size_t(pick(kind < 5 ? 3 : 40)));
    for (unsigned char& b : bytes)
      b = static_cast<unsigned char>(rng());
    if (kind < 9) {
      const int64_t offset = pick(length + 1);
      Cursor = pick(length * 2 + 2);
      return Replace(offset, pick(length - offset + 1), bytes);
    }
    const int32_t removeCount = int32_t(pick(4));
    std::vector<int32_t> offsets;
    for (int64_t at = pick(6); at + removeCount <= length && offsets.size() < 12; at += removeCount + pick(9))
      offsets.push_back(int32_t(at));
    if (offsets.empty() || (removeCount == 0 && bytes.empty()))
      return false;
    return ReplaceAt(offsets, removeCount, bytes);
  }

  bool Modified() const { return !History.IsAtSavedState(); }
  std::vector<unsigned char> Bytes() const {
    std::vector<unsigned char> bytes(size_t(Buffer.Length()));
    Buffer.Read(0, Buffer.Length(), bytes.data());
    return bytes;
  }

private:
  bool Make(const std::optional<EditStep>& step) {
    if (!step)
      return false;
    Cursor = step->CursorAfter;
    DoStep(Buffer, History, *step);
    Events.push_back({HistoryAction::Edit, *step});
    return true;
  }
};
