#include "CellFill.h"

#include <QColor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace {

// The image the painter writes to and where its logical origin lies in it,
// when the cells can be written there by hand: a raster engine on a 32-bit
// image, an opaque colour drawn at full opacity over what is there, no
// painter clip, a whole-pixel translation.
QImage* DirectTarget(QPainter& painter, const QColor& colour, QPoint& offset) {
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || colour.alpha() != 255 || painter.opacity() != 1.0 ||
      painter.hasClipping() || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
    return nullptr;
  auto* image = dynamic_cast<QImage*>(engine->paintDevice());
  if (!image || (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32 &&
                 image->format() != QImage::Format_ARGB32_Premultiplied))
    return nullptr;
  const QTransform transform = painter.deviceTransform();
  if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
      transform.dy() != std::floor(transform.dy()))
    return nullptr;
  offset = QPoint(int(transform.dx()), int(transform.dy()));
  return image;
}

} // namespace

void FillCells(QPainter& painter, const QList<QRect>& cells, const QColor& colour) {
  if (cells.isEmpty())
    return;
  QPoint offset;
  QImage* image = DirectTarget(painter, colour, offset);
  if (!image) {
    for (const QRect& cell : cells)
      painter.fillRect(cell, colour);
    return;
  }
  // The system's clip (the part of the window being painted, in the image's
  // pixels) bounds every write; none set means the whole image.
  QRegion clip = painter.paintEngine()->systemClip();
  clip = clip.isEmpty() ? QRegion(image->rect()) : clip.intersected(image->rect());
  const quint32 pixel = colour.rgba(); // opaque: the same word in all three formats
  // The very buffer the engine writes to: bits() would copy an image that
  // is shared, leaving the engine's later drawing out of it.
  uchar* const bits = const_cast<uchar*>(image->constBits());
  const qsizetype stride = image->bytesPerLine();
  for (const QRect& bounds : clip)
    for (const QRect& cell : cells) {
      const QRect area = cell.translated(offset) & bounds;
      for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(reinterpret_cast<quint32*>(bits + y * stride) + area.left(), area.width(), pixel);
    }
}

QList<QRect> OutlinesOf(const QList<QRect>& cells) {
  QList<QRect> edges;
  edges.reserve(cells.size() * 4);
  for (const QRect& cell : cells) {
    if (cell.isEmpty())
      continue;
    edges.append({cell.left(), cell.top(), cell.width(), 1});
    if (cell.height() > 2) {
      edges.append({cell.left(), cell.top() + 1, 1, cell.height() - 2});
      edges.append({cell.right(), cell.top() + 1, 1, cell.height() - 2});
    }
    if (cell.height() > 1)
      edges.append({cell.left(), cell.bottom(), cell.width(), 1});
  }
  return edges;
}
