/*
 * Caches how each character code is drawn in the current font and gathers glyphs into batches by
 * raw font and pen, so each batch draws as one glyph run. Use resets the cache on a font change,
 * Find fills it, Put adds to a batch, and DrawAll draws and empties the batches.
 */
#include "CharPaneGlyphs.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

void CharPaneGlyphs::Use(const QFont& font) {
  if (font == Font)
    return;
  Font = font;
  // The batches go too, since their raw fonts and pending glyphs belong to the old font.
  Known.clear();
  Batches.clear();
}

const CharPaneGlyphs::Glyph& CharPaneGlyphs::Find(char32_t code, QStringView text) {
  const auto known = Known.constFind(code);
  if (known != Known.constEnd())
    return *known;
  Glyph glyph;
  const QString alone = text.toString();
  glyph.Advance = QFontMetrics(Font).horizontalAdvance(alone);
  // Laid out as drawing the text alone would lay it out.
  QTextLayout layout(alone, Font);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  // Only a layout of exactly one glyph counts as Plain; anything else stays Plain false, for the
  // caller to draw through the layout, but it is still cached with its advance.
  if (line.isValid() && runs.size() == 1 && runs[0].glyphIndexes().size() == 1 && runs[0].positions().size() == 1) {
    glyph.Plain = true;
    glyph.Font = runs[0].rawFont();
    glyph.Index = runs[0].glyphIndexes()[0];
    // The run's position is measured from the line's top; subtracting the ascent makes Offset
    // relative to the baseline pen position.
    glyph.Offset = runs[0].positions()[0] - QPointF(0, line.ascent());
    glyph.Ink = glyph.Font.boundingRect(glyph.Index).translated(glyph.Offset);
  }
  // The cache is keyed by code alone, so the first text seen for a code is the one kept.
  return *Known.insert(code, glyph);
}

void CharPaneGlyphs::Put(const Glyph& glyph, QPointF at, const QColor& pen) {
  Batch* batch = nullptr;
  for (Batch& b : Batches) {
    if (b.Pen == pen && b.Font == glyph.Font) {
      batch = &b;
      break;
    }
  }
  if (!batch)
    batch = &Batches.emplace_back(Batch{glyph.Font, pen, {}, {}});
  batch->Indexes.append(glyph.Index);
  batch->Positions.append(at + glyph.Offset);
}

void CharPaneGlyphs::DrawAll(QPainter& painter) {
  for (Batch& batch : Batches) {
    if (batch.Indexes.isEmpty())
      continue;
    QGlyphRun run;
    run.setRawFont(batch.Font);
    run.setGlyphIndexes(batch.Indexes);
    run.setPositions(batch.Positions);
    painter.setPen(batch.Pen);
    painter.drawGlyphRun(QPointF(0, 0), run);
    // The lists are cleared but kept, so their capacity is reused on the next page.
    batch.Indexes.clear();
    batch.Positions.clear();
  }
}
