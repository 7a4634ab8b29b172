#pragma once
// Many cells of a pane filled in one colour at once. The raster engine sets
// up every rectangle it is given on its own (its clip, its spans, the blend
// for each of them), which cost far more than the pixels: a page comparing
// every third byte, with a bookmark on every fifth, holds hundreds of tinted
// runs and framed cells in each pane, and drawn one by one through the
// painter they made the page a tenth slower to paint. Where the painter
// draws straight into a 32-bit image, unscaled and unclipped but for the
// system's clip, the cells' pixels are written there directly.

#include <QList>
#include <QRect>

class QColor;
class QPainter;

// Fills CELLS (in any order, overlapping or not) with COLOUR: the same
// pixels as painter.fillRect on each of them.
void FillCells(QPainter& painter, const QList<QRect>& cells, const QColor& colour);

// The one-pixel outline of each cell, as the cells of its edges: what a
// one-pixel pen draws round the cell's inner rectangle.
QList<QRect> OutlinesOf(const QList<QRect>& cells);
