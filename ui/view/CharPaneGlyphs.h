#pragma once
// The glyphs of the character pane's cells, each found once per font. Drawn
// one by one through the text layout, every cell's character was itemized,
// matched to a font (a kanji comes from a fallback font) and shaped again
// on every page: most of what a page in Shift_JIS or UTF-8 cost beyond the
// same page in ASCII. A character is now laid out the first time it is
// shown; after that its glyph is put down with the others of its font and
// colour, and each such group drawn at once.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QStringView>
#include <vector>

class QPainter;

class CharPaneGlyphs {
public:
  struct Glyph {
    bool Plain = false; // one glyph of one font; else drawn through the layout
    QRawFont Font;
    quint32 Index = 0;
    QPointF Offset;  // from the pen position on the baseline
    QRectF Ink;      // the glyph's ink, from the same point
    int Advance = 0; // as QFontMetrics::horizontalAdvance gives it
  };

  // The font the next glyphs are in; another than the last forgets them.
  void Use(const QFont& font);
  // The glyph of the character code, whose UTF-16 units are text.
  const Glyph& Find(char32_t code, QStringView text);
  // Puts the glyph down to be drawn in pen with its pen position at at.
  void Put(const Glyph& glyph, QPointF at, const QColor& pen);
  // Draws what was put down, and forgets it.
  void DrawAll(QPainter& painter);

private:
  struct Batch {
    QRawFont Font;
    QColor Pen;
    QList<quint32> Indexes;
    QList<QPointF> Positions;
  };
  QFont Font;
  QHash<char32_t, Glyph> Known;
  std::vector<Batch> Batches; // kept between pages, with their room
};
