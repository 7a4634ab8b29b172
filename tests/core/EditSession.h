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

  // A value's bytes written at the cursor as one user step.
  bool Write(const std::vector<unsigned char>& bytes) {
    const std::vector<EditStep> steps = WriteSteps(Buffer, Cursor, bytes.data(), int(bytes.size()));
    if (steps.empty())
      return false;
    DoSteps(Buffer, History, steps.data(), steps.size());
    for (const EditStep& step : steps)
      Events.push_back({HistoryAction::Edit, step});
    return true;
  }

  // Undo and redo take a whole user step; each of its steps is an event.
  bool Undo() {
    if (!History.CanUndo())
      return false;
    const int64_t done = History.DoneSteps();
    Cursor = *UndoStep(Buffer, History);
    for (int64_t i = done; i-- > History.DoneSteps();)
      Events.push_back({HistoryAction::Undo, History.StepAt(i)});
    return true;
  }

  bool Redo() {
    if (!History.CanRedo())
      return false;
    const int64_t done = History.DoneSteps();
    Cursor = *RedoStep(Buffer, History);
    for (int64_t i = done; i < History.DoneSteps(); ++i)
      Events.push_back({HistoryAction::Redo, History.StepAt(i)});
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
