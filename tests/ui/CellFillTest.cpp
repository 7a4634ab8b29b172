// Cells filled at once give the pixels of each filled through the painter:
// written by hand into the image (moved by the painter's translation, within
// the system's clip, cells overlapping and reaching outside), and through
// the painter where that cannot be done (a scaled painter, a translucent
// colour, a painter's opacity); and the outlines are those of a one-pixel pen.
#include "CellFill.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTest>

class CellFillTest : public QObject {
  Q_OBJECT

  static QImage Blank() {
    QImage image(120, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x20, 0x40, 0x60));
    return image;
  }

private slots:
  void fillsAsThePainterWould() {
    const QList<QRect> cells{{3, 4, 16, 17},    {10, 10, 20, 5},  {-8, 60, 30, 40},
                             {100, -5, 40, 12}, {60, 15, 30, 10}, {50, 30, 0, 5}};
    const QRegion systemClip = QRegion(0, 0, 70, 90) + QRegion(80, 0, 40, 20);
    const struct {
      const char* Name;
      QColor Colour;
      QTransform Transform;
      qreal Opacity;
    } cases[] = {
        {"translated", QColor(0xFF, 0xB4, 0xB4), QTransform::fromTranslate(7, -3), 1},
        {"scaled", QColor(0x00, 0x80, 0x00), QTransform::fromScale(2, 2), 1},
        {"translucent", QColor(0x00, 0x80, 0x00, 0x80), QTransform(), 1},
        {"faded", QColor(0x00, 0x80, 0x00), QTransform(), 0.5},
    };
    for (const auto& c : cases) {
      QImage filled = Blank(), expected = Blank();
      filled.paintEngine()->setSystemClip(systemClip);
      {
        QPainter painter(&filled);
        painter.setTransform(c.Transform);
        painter.setOpacity(c.Opacity);
        FillCells(painter, cells, c.Colour);
      }
      {
        QPainter painter(&expected);
        painter.setClipRegion(systemClip);
        painter.setTransform(c.Transform);
        painter.setOpacity(c.Opacity);
        for (const QRect& cell : cells)
          painter.fillRect(cell, c.Colour);
      }
      QVERIFY2(filled == expected, c.Name);
      QVERIFY2(filled != Blank(), c.Name);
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
