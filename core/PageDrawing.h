#pragma once
// How the page and the cursor's place look: the addresses, hex digits and
// characters of the lines shown (the characters in the chosen encoding),
// the cursor's highlight in the ruler and the three panes, the selection,
// and the six value panels in the chosen byte order. It reads the document
// and writes to the view; which lines are shown and when to draw is the
// editor's.

#include "CharDecoding.h"
#include "Document.h"
#include "EditorView.h"
#include "Positions.h"
#include "RowFormat.h"
#include "ValueReadings.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The lines on screen: the first and how many fit.
struct PageSpan {
  int32_t TopLine = 0;
  int Rows = 0;

  // The page's first byte; the byte after its last line, which may lie past
  // the document's end; how many bytes of a document length long it shows.
  int64_t FirstByte() const { return int64_t{TopLine} * BytesPerLine; }
  int64_t EndByte() const { return FirstByte() + int64_t{std::max(Rows, 0)} * BytesPerLine; }
  int64_t ByteCount(int64_t length) const { return std::clamp<int64_t>(length, FirstByte(), EndByte()) - FirstByte(); }
};

class PageDrawing {
public:
  PageDrawing(EditorView& view, const Document& document) : View(view), Doc(document) {}

  // How the value panels read the bytes at the cursor, and how the
  // character pane decodes; each says whether it changed.
  bool SetByteOrder(ByteOrder order);
  bool SetCharEncoding(CharEncoding encoding);
  ByteOrder Order() const { return Order_; }
  CharEncoding Encoding() const { return Decoder ? Decoder->Encoding() : CharEncoding::Ascii; }
  char DecimalSeparator = '.'; // the locale's, for the float panels

  // The three panes' texts for the page.
  void DrawPage(PageSpan page);
  // The cursor's highlight, the selection and the value panels.
  void ShowCursor(PageSpan page);
  // A byte written in place or appended on the page: its cells written in
  // place, only the typed digit's for a digit. False when the page must be
  // drawn anew instead.
  bool PatchCells(const EditStep& step, bool typedDigit, PageSpan page);

private:
  std::pair<int, int> CharColumnsAtCursor() const;
  void ShowSelection(PageSpan page);

  EditorView& View;
  const Document& Doc;
  ByteOrder Order_ = ByteOrder::LittleEndian;
  PageTexts Texts;                      // reused between draws
  std::unique_ptr<LineDecoder> Decoder; // none for ASCII
  std::vector<unsigned char> PageBytes; // the page's bytes, copied out for drawing
};
