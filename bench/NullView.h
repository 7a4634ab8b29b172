#pragma once
// A window that keeps nothing, so that the benchmarks time the core alone.
// Like the real scroll bar it clamps its position silently: only a user's
// change would come back to the editor, and benchmarks have no user.

#include "Editor.h"
#include "EditorTestAccess.h"
#include "EditorView.h"
#include "Navigator.h"
#include "Positions.h"

#include <algorithm>
#include <cstring>

class NullView : public EditorView {
public:
  size_t Seen = 0; // touched by every call, so no call is optimised away

  bool IsBuilt() const override { return true; }
  void SetPaneText(Pane, std::string_view text) override { Seen += text.size(); }
  void SelectInPane(Pane, int start, int length) override { Seen += size_t(start + length); }
  void ReplacePaneChar(Pane, int row, int column, char c) override { Seen += size_t(row + column + c); }
  void RepaintDataTable() override {}
  void ShowPageSelection(int firstByte, int count) override { Seen += size_t(firstByte + count); }
  void ShowEditState(const EditState& state) override { Seen += state.Modified; }
  int DataTableHeightPx() const override { return PaneHeightPx(32, RowPx); } // 32 rows, as the window opens
  void SetScrollBar(int highest, int pageStep) override {
    Highest = std::max(highest, 0);
    Seen += size_t(pageStep);
    SetScrollPos(Position);
  }
  void SetScrollPos(int position) override {
    position = std::clamp(position, 0, Highest);
    Position = position;
  }
  void SetPanelText(int, std::string_view text) override { Seen += text.size(); }
  void EnableDocumentActions(const DocumentActions&) override {}
  void EnableHistoryActions(bool, bool) override {}

  static constexpr int RowPx = 15;
  static constexpr int CellPx = 8;

private:
  int Highest = 0;
  int Position = 0;
};

// An editor on a NullView, laid out as the window lays it out before a load.
struct BenchEditor {
  NullView View;
  Document Doc;
  Editor Ed{View, Doc};
  Navigator Nav{Ed};

  BenchEditor() {
    Ed.CharHeight = NullView::RowPx;
    Ed.CharWidth = NullView::CellPx;
    Ed.ApplyLayout();
  }

  // Fills the buffer with length bytes of varied values, as a load would,
  // and shows the start of the document.
  void Fill(int32_t length) {
    ByteArray bytes;
    GrowBuffer(bytes, length);
    unsigned char* data = bytes.Data;
    const int32_t block = std::min<int32_t>(length, 4096);
    for (int32_t i = 0; i < block; ++i)
      data[i] = static_cast<unsigned char>((uint32_t(i) * 2654435761u) >> 24);
    for (int32_t at = block; at < length; at += block)
      std::memcpy(data + at, data, size_t(std::min(block, length - at)));
    bytes.Length = length;
    Ed.Doc().TakeBytes(std::move(bytes));
  }
};
