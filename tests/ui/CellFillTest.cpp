// Cells filled at once give the pixels of each filled through the painter:
// written by hand into the image (moved by the painter's translation, within
// the system's clip, cells overlapping and reaching outside), and through
// the painter where that cannot be done (images of other depths, a scaled
// or half-pixel translation, a painter's clip, blend or opacity, a
// translucent colour); and the outlines are those of a one-pixel pen.
#include "CellFill.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTest>
#include <functional>

class CellFillTest : public QObject {
  Q_OBJECT

  static QImage Blank(QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
    QImage image(120, 90, format);
    image.fill(QColor(0x20, 0x40, 0x60));
    return image;
  }

private slots:
  void fillsAsThePainterWould() {
    const QList<QRect> cells{{3, 4, 16, 17},    {10, 10, 20, 5},  {-8, 60, 30, 40},
                             {100, -5, 40, 12}, {60, 15, 30, 10}, {50, 30, 0, 5}};
    const QRegion systemClip = QRegion(0, 0, 70, 90) + QRegion(80, 0, 40, 20);
    const QColor pink(0xFF, 0xB4, 0xB4), green(0x00, 0x80, 0x00);
    const struct {
      const char* Name;
      QColor Colour;
      QImage::Format Format;
      std::function<void(QPainter&)> Set;
    } cases[] = {
        {"translated", pink, QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.translate(7, -3); }},
        {"opaque image", pink, QImage::Format_RGB32, [](QPainter& p) { p.translate(-2, 5); }},
        {"16-bit image", pink, QImage::Format_RGB16, [](QPainter&) {}},
        {"24-bit image", pink, QImage::Format_RGB888, [](QPainter&) {}},
        {"half a pixel", green, QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.translate(0.75, 0); }},
        {"scaled", green, QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.scale(2, 2); }},
        {"clipped", green, QImage::Format_ARGB32_Premultiplied,
         [](QPainter& p) { p.setClipRect(QRect(5, 5, 40, 40), Qt::IntersectClip); }},
        {"multiplied", green, QImage::Format_ARGB32_Premultiplied,
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
        {"faded", green, QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.setOpacity(0.5); }},
        {"translucent", QColor(0x00, 0x80, 0x00, 0x80), QImage::Format_ARGB32_Premultiplied, [](QPainter&) {}},
    };
    for (const auto& c : cases) {
      QImage filled = Blank(c.Format), expected = Blank(c.Format);
      filled.paintEngine()->setSystemClip(systemClip);
      {
        QPainter painter(&filled);
        c.Set(painter);
        FillCells(painter, cells, c.Colour);
      }
      {
        QPainter painter(&expected);
        painter.setClipRegion(systemClip);
        c.Set(painter);
        for (const QRect& cell : cells)
          painter.fillRect(cell, c.Colour);
      }
      QVERIFY2(filled == expected, c.Name);
      QVERIFY2(filled != Blank(c.Format), c.Name);
    }
  }

  void outlinesAreAOnePixelPensFrames() {
    for (const QSize size : {QSize(16, 17), QSize(2, 2), QSize(5, 1), QSize(1, 6)}) {
      const QList<QRect> cells{{4, 4, size.width(), size.height()}, {4 + size.width(), 4, size.width(), size.height()}};
      QImage outlined = Blank(), stroked = Blank();
      {
        QPainter painter(&outlined);
        FillCells(painter, OutlinesOf(cells), Qt::green);
      }
      {
        QPainter painter(&stroked);
        painter.setPen(QPen(Qt::green, 1));
        for (const QRect& cell : cells)
          painter.drawRect(cell.adjusted(0, 0, -1, -1));
      }
      QVERIFY2(outlined == stroked, qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }
  }
};

QTEST_MAIN(CellFillTest)
#include "CellFillTest.moc"
