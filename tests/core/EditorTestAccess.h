#pragma once
// The back door tests and benchmarks use to set up a state directly, where
// the editor's own operations would clamp or redraw what they set.

#include "Editor.h"

struct EditorTestAccess {
  static void Place(Editor& ed, int64_t cursor, int32_t topLine) {
    ed.SetCursor(cursor);
    ed.SetTopLine(topLine);
  }
  static void SetModified(Editor& ed, bool modified) { ed.Doc_.Modified_ = modified; }
  static GapBuffer& Buffer(Editor& ed) { return ed.Doc_.Buffer_; }
  static const EditHistory& History(const Editor& ed) { return ed.Doc_.History; }
};
