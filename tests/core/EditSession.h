#pragma once
// Bytes, cursor and undo history wired together the way the editor wires
// them, keeping what a journal would be given: every event since the last
// load or save, and the bytes it starts from.

#include "EditHistory.h"
#include "UndoRedo.h"

#include <cstring>
#include <vector>

struct EditSession {
  AutoList Buffer;
  EditHistory History;
  int64_t Cursor = 0;
  std::vector<unsigned char> JournalBase; // the bytes as last loaded or saved
  std::vector<HistoryEvent> Events;       // every step, undo and redo since then

  void Load(const std::vector<unsigned char>& bytes) {
    Buffer.Release();
    GrowBuffer(Buffer, int64_t(bytes.size())); // exact, as a file loads
    Buffer.Length = int32_t(bytes.size());
    if (!bytes.empty())
      std::memcpy(Buffer.Data, bytes.data(), bytes.size());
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

  bool Undo() {
    if (!History.CanUndo())
      return false;
    const EditStep step = History.StepToUndo();
    Cursor = *UndoStep(Buffer, History);
    Events.push_back({HistoryAction::Undo, step});
    return true;
  }

  bool Redo() {
    if (!History.CanRedo())
      return false;
    const EditStep step = History.StepToRedo();
    Cursor = *RedoStep(Buffer, History);
    Events.push_back({HistoryAction::Redo, step});
    return true;
  }

  bool Modified() const { return !History.IsAtSavedState(); }
  std::vector<unsigned char> Bytes() const { return {Buffer.Data, Buffer.Data + Buffer.Length}; }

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
