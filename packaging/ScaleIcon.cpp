// Draws one size of the program icon for the hicolor theme from the
// hand-drawn picture, enlarging it by whole pixels so that it stays sharp:
//   kelvane_scale_icon PICTURE.xpm SIZE OUT.png
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s PICTURE.xpm SIZE OUT.png\n", argv[0]);
    return 2;
  }
  const QString picturePath = QString::fromLocal8Bit(argv[1]);
  const QString outPath = QString::fromLocal8Bit(argv[3]);
  const QImage picture(picturePath);
  if (picture.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  bool isNumber = false;
  const int size = QString::fromLocal8Bit(argv[2]).toInt(&isNumber);
  // Only whole multiples keep every pixel the same shape; anything else
  // would smear the drawing, so that is refused rather than made.
  if (!isNumber || size <= 0 || picture.width() != picture.height() || size % picture.width() != 0) {
    std::fprintf(stderr, "%s is %dx%d and cannot be drawn at %s pixels\n", argv[1], picture.width(), picture.height(),
                 argv[2]);
    return 1;
  }
  const QImage icon =
      picture.convertToFormat(QImage::Format_ARGB32).scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (!icon.save(outPath, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
