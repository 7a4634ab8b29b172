#pragma once
// An editor wired to a fake window of 32 rows, 8 x 13 pixel cells.

#include "Editor.h"
#include "EditorTestAccess.h"
#include "FakeView.h"
#include "Navigator.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

struct EditorFixture {
  static constexpr int CellWidth = 8;
  static constexpr int CellHeight = 13;

  FakeView View;
  Document Doc;
  Editor Ed{View, Doc};
  Navigator Nav{Ed};

  explicit EditorFixture(int rows = 32) {
    View.HeightPx = rows * CellHeight + 2;
    View.OnScrollChange = [this](int position) { Ed.ScrollTo(position); };
    Ed.CharHeight = CellHeight;
    Ed.CharWidth = CellWidth;
    Ed.ApplyLayout();
    Ed.Doc().TakeBytes({});
  }

  // Loads bytes as a file would: exact capacity, view reset, full redraw.
  void Load(const std::vector<unsigned char>& bytes) {
    ByteArray loaded;
    if (!bytes.empty()) {
      GrowBuffer(loaded, int64_t(bytes.size()));
      loaded.Length = int32_t(bytes.size());
      std::memcpy(loaded.Data, bytes.data(), bytes.size());
    }
    Ed.Doc().TakeBytes(std::move(loaded));
  }

  // Puts the cursor and the first line shown where a test wants them,
  // without the moves that would clamp them; the next refresh shows them.
  void Place(int64_t cursor, int32_t topLine) { EditorTestAccess::Place(Ed, cursor, topLine); }
  void Place(int64_t cursor) { EditorTestAccess::Place(Ed, cursor, Ed.TopLine); }

  void LoadSize(size_t n) {
    std::vector<unsigned char> bytes(n);
    for (size_t i = 0; i < n; ++i)
      bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    Load(bytes);
  }

  // Hex digits as keys; '0'-'9' and 'A'-'F' are their own key codes.
  void Type(const std::string& digits) {
    for (char c : digits)
      Nav.KeyDown(c, false);
  }

  std::vector<unsigned char> Bytes() const {
    std::vector<unsigned char> bytes(size_t(Ed.Doc().Bytes().Length()));
    Ed.Doc().Bytes().Read(0, Ed.Doc().Bytes().Length(), bytes.data());
    return bytes;
  }

  void Resize(int rows) {
    View.HeightPx = rows * CellHeight + 2;
    Ed.ApplyLayout();
  }
};
