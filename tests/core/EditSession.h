#pragma once
// Bytes, cursor and undo history wired together the way the editor wires
// them, keeping what a journal would be given: every event since the last
// load or save, and the bytes it starts from.

#include "EditHistory.h"
#include "UndoRedo.h"

#include <cstring>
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

  // Each returns whether the bytes changed. A digit equal to the one under
  // the cursor moves the cursor and makes no step.
  bool Type(int value) { return Make(NibbleStep(Buffer, Cursor, value)); }
  bool Delete() { return Make(DeleteStep(Buffer, Cursor, false)); }
  bool Backspace() { return Make(DeleteStep(Buffer, Cursor, true)); }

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
    if (!ChangesBytes(*step))
      return false;
    DoStep(Buffer, History, *step);
    Events.push_back({HistoryAction::Edit, *step});
    return true;
  }
};
