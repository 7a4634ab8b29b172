/*
 * Records what the editor sends to the panes, scroll bar and panels in maps keyed by pane, so
 * tests can read back texts, selections and counts. Every pane update first passes through
 * MaybeFail, which throws once when FailNextPaneUpdate is set. A new whole text drops the pane's
 * selection, while a character patch edits the stored text in place. Only DragThumbTo reports a
 * position through OnScrollChange.
 */
#include "FakeView.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

FakeView::FakeView() { Texts[Pane::Ruler] = RulerText; }

void FakeView::MaybeFail() {
  if (!FailNextPaneUpdate)
    return;
  // The flag is cleared before the throw, so only one update fails.
  FailNextPaneUpdate = false;
  throw std::runtime_error("pane update failed");
}

void FakeView::SetPaneText(Pane pane, std::string_view text) {
  MaybeFail();
  if (Texts[pane] == text)
    return;
  Texts[pane] = text;
  Selections[pane] = {};
  ++TextReplacements[pane];
}

void FakeView::SelectInPane(Pane pane, int start, int length) {
  MaybeFail();
  const int size = int(Texts[pane].size());
  // Like a text pane, keep both ends inside the text.
  const int anchor = std::clamp(start, 0, size);
  const int end = std::clamp(start + length, 0, size);
  Selections[pane] = {std::min(anchor, end), std::abs(end - anchor)};
}

void FakeView::ReplacePaneChar(Pane pane, int row, int column, char c) {
  MaybeFail();
  std::string& text = Texts[pane];
  size_t begin = 0;
  // Each pass skips past one line break, so begin lands on the row's first character. A column
  // beyond the text throws from at().
  for (int r = 0; r < row; ++r) {
    begin = text.find('\n', begin);
    if (begin == std::string::npos)
      throw std::out_of_range("no such row");
    ++begin;
  }
  text.at(begin + size_t(column)) = c;
  ++CharPatches;
}

void FakeView::SetScrollBar(int highest, int pageStep) {
  ScrollHighest = std::max(highest, 0);
  ScrollPageStep = pageStep;
  // A shrunken range pulls the current position back inside 0 to highest.
  ScrollPosition = std::clamp(ScrollPosition, 0, ScrollHighest);
}

void FakeView::SetScrollPos(int position) { ScrollPosition = std::clamp(position, 0, ScrollHighest); }

void FakeView::DragThumbTo(int position) {
  position = std::clamp(position, 0, ScrollHighest);
  // An unchanged position raises no change event.
  if (position == ScrollPosition)
    return;
  ScrollPosition = position;
  if (OnScrollChange)
    OnScrollChange(position);
}

std::string FakeView::Row(Pane pane, int row) const {
  std::istringstream lines(Texts.at(pane));
  std::string line;
  for (int r = 0; r <= row; ++r)
    if (!std::getline(lines, line))
      return {};
  return line;
}

std::string FakeView::Selected(Pane pane) const {
  const FakeSelection s = Selections.at(pane);
  return Texts.at(pane).substr(size_t(s.Start), size_t(s.Length));
}
