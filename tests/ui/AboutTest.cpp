/*
 * Checks the about box TFormAbout: its frame, each child widget's place, size and text, the
 * picture resources and toolbar pictures, and that it closes accepted. One form is made in
 * initTestCase, shared by every slot and deleted in cleanupTestCase, so the checks see a single
 * form as the program reuses it. The data-driven slots pair a _data table with a slot that fetches
 * its columns, and components finds each widget by its row tag. closesWithAccepted runs the same
 * form modally twice, pressing OK from a timer inside exec().
 */
#include "About.h"
#include "Pictures.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

namespace {

// Only labels and push buttons have text here; any other widget gives an empty string, so rows
// such as Panel1 and ProgramIcon expect QString().
QString TextOf(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget))
    return label->text();
  if (const auto* button = qobject_cast<const QPushButton*>(widget))
    return button->text();
  return QString();
}

} // namespace

class AboutTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();

  void dialogFrame();
  void components_data();
  void components();
  void componentDetails();

  void pictureFiles_data();
  void pictureFiles();
  void toolBarPictures_data();
  void toolBarPictures();

  void closesWithAccepted_data();
  void closesWithAccepted();

private:
  // Searches every descendant of the form by object name; a missing name or a widget of another
  // type gives null, which each caller checks before use.
  template <typename T = QWidget> T* Find(const char* name) const {
    return form_->findChild<T*>(QString::fromLatin1(name));
  }

  // One box for the whole run, as the program makes it once and reuses it.
  TFormAbout* form_ = nullptr;
};

// Runs once before the first slot, so every slot below may rely on form_ being set.
void AboutTest::initTestCase() { form_ = new TFormAbout; }

void AboutTest::cleanupTestCase() {
  delete form_;
  form_ = nullptr;
}

void AboutTest::dialogFrame() {
  QCOMPARE(form_->objectName(), QStringLiteral("FormAbout"));
  QCOMPARE(form_->windowTitle(), QStringLiteral("Version Information"));
  QCOMPARE(form_->size(), QSize(298, 210));
  QCOMPARE(form_->minimumSize(), QSize(298, 210));
  QCOMPARE(form_->maximumSize(), QSize(298, 210));
  QCOMPARE(form_->backgroundRole(), QPalette::Button);
  QVERIFY(form_->autoFillBackground());

  QCOMPARE(form_->font().family(), QStringLiteral("IPAPGothic"));
  // pixelSize is -1 for a font set in points, so this also checks that the font was given in
  // pixels.
  QCOMPARE(form_->font().pixelSize(), 13);

  // availableSizes lists the sizes of the pixmaps added to the icon, so both drawings must have
  // been added.
  const QList<QSize> iconSizes = form_->windowIcon().availableSizes();
  QVERIFY2(iconSizes.contains(QSize(16, 16)), "window icon lacks its 16x16 drawing");
  QVERIFY2(iconSizes.contains(QSize(32, 32)), "window icon lacks its 32x32 drawing");
}

void AboutTest::components_data() {
  QTest::addColumn<QString>("parentName");
  QTest::addColumn<QPoint>("pos");
  QTest::addColumn<QSize>("size"); // -1 where the size follows the text
  QTest::addColumn<QString>("text");

  const QString panel = QStringLiteral("Panel1");
  const QString dialog = QStringLiteral("FormAbout");
  QTest::newRow("Panel1") << dialog << QPoint(8, 8) << QSize(281, 161) << QString();
  QTest::newRow("ProgramIcon") << panel << QPoint(8, 8) << QSize(32, 32) << QString();
  QTest::newRow("ProductName") << panel << QPoint(88, 16) << QSize(-1, -1) << "Kelvane";
  QTest::newRow("Version") << panel << QPoint(88, 40) << QSize(-1, -1) << "Version 1.00";
  QTest::newRow("Copyright") << panel << QPoint(45, 80) << QSize(192, -1)
                             << QStringLiteral("\u00A9 2026 Kelvane developers");
  QTest::newRow("Comments") << panel << QPoint(8, 104) << QSize(-1, -1) << QString();
  QTest::newRow("OKButton") << dialog << QPoint(120, 178) << QSize(65, 25) << "OK";
}

void AboutTest::components() {
  QFETCH(QString, parentName);
  QFETCH(QPoint, pos);
  QFETCH(QSize, size);
  QFETCH(QString, text);

  // The row's tag doubles as the widget's object name, so a renamed widget needs its row renamed
  // too.
  const QWidget* widget = Find(QTest::currentDataTag());
  QVERIFY(widget != nullptr);
  QVERIFY(widget->parentWidget() != nullptr);
  QCOMPARE(widget->parentWidget()->objectName(), parentName);
  QCOMPARE(widget->pos(), pos);
  if (size.width() >= 0)
    QCOMPARE(widget->width(), size.width());
  if (size.height() >= 0)
    QCOMPARE(widget->height(), size.height());
  QCOMPARE(TextOf(widget), text);
  // Everything must lie inside whatever holds it, or it is clipped.
  QVERIFY(widget->parentWidget()->rect().contains(widget->geometry()));
}

void AboutTest::componentDetails() {
  const auto* panel = Find<QFrame>("Panel1");
  QVERIFY(panel != nullptr);
  QCOMPARE(panel->frameShape(), QFrame::Panel);
  QCOMPARE(panel->frameShadow(), QFrame::Sunken);

  const auto* icon = Find<QLabel>("ProgramIcon");
  QVERIFY(icon != nullptr);
  // A label without a pixmap reports a 0x0 size, so this also fails when none was set.
  QCOMPARE(icon->pixmap().size(), QSize(32, 32));

  const auto* product = Find<QLabel>("ProductName");
  QVERIFY(product != nullptr);
  QVERIFY(product->font().bold());
  QCOMPARE(product->font().pixelSize(), 12);

  const auto* copyright = Find<QLabel>("Copyright");
  QVERIFY(copyright != nullptr);
  QVERIFY(!copyright->wordWrap());
  // Measured in the label's own font: with wrapping off, text wider than the label's 192 pixels
  // would be cut off.
  QVERIFY2(copyright->fontMetrics().horizontalAdvance(copyright->text()) <= copyright->width(),
           "copyright line is wider than its label");

  const auto* comments = Find<QLabel>("Comments");
  QVERIFY(comments != nullptr);
  QVERIFY(comments->wordWrap());

  const auto* ok = Find<QPushButton>("OKButton");
  QVERIFY(ok != nullptr);
  // Being the default button lets Return and Enter press OK, which closesWithAccepted relies on.
  QVERIFY(ok->isDefault());
  QVERIFY(ok->autoDefault());
}

void AboutTest::pictureFiles_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("side");

  QTest::newRow("program 16") << ":/icons/kelvane-16.xpm" << 16;
  QTest::newRow("program 32") << ":/icons/kelvane-32.xpm" << 32;
  QTest::newRow("new") << ":/icons/new.xpm" << 16;
  QTest::newRow("open") << ":/icons/open.xpm" << 16;
  QTest::newRow("save") << ":/icons/save.xpm" << 16;
}

void AboutTest::pictureFiles() {
  QFETCH(QString, path);
  QFETCH(int, side);

  // A path starting with ":/" loads from the Qt resource system; a null pixmap means the resource
  // is missing or unreadable.
  const QPixmap pixmap(path);
  QVERIFY2(!pixmap.isNull(), qPrintable(path));
  QCOMPARE(pixmap.size(), QSize(side, side));

  // Every drawing sits on a see-through background and keeps to the
  // sixteen classic colours, so it looks the same on any desktop.
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  // The top-left pixel stands for the background and must be fully transparent.
  QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
  static const QList<QRgb> kClassic = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
  };
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qAlpha(pixel) == 0)
        continue;
      // Masking drops the alpha byte before the lookup; a half-transparent pixel fails, since only
      // alpha 0 or 255 passes.
      QVERIFY2(qAlpha(pixel) == 255 && kClassic.contains(pixel & 0xFFFFFF),
               qPrintable(QStringLiteral("stray colour at %1,%2").arg(x).arg(y)));
    }
  }
}

void AboutTest::toolBarPictures_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<bool>("present");

  // The rows at -1 and 6 fence the range: indices 0 to 5 give a picture, and any index outside
  // gives a null icon.
  QTest::newRow("before the first") << -1 << false;
  QTest::newRow("new") << 0 << true;
  QTest::newRow("open") << 1 << true;
  QTest::newRow("save") << 2 << true;
  QTest::newRow("cut") << 3 << true;
  QTest::newRow("copy") << 4 << true;
  QTest::newRow("paste") << 5 << true;
  QTest::newRow("past the last") << 6 << false;
}

void AboutTest::toolBarPictures() {
  QFETCH(int, index);
  QFETCH(bool, present);

  const QIcon icon = ToolBarPicture(index);
  QCOMPARE(!icon.isNull(), present);
  // Cut, copy and paste may come from the desktop's icon theme, in its sizes.
  if (present && QIcon::themeName().isEmpty())
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
}

void AboutTest::closesWithAccepted_data() {
  QTest::addColumn<int>("way"); // a key, or 0 for a mouse click on OK

  QTest::newRow("Return key") << int(Qt::Key_Return);
  QTest::newRow("Enter key") << int(Qt::Key_Enter);
  QTest::newRow("click on OK") << 0;
}

void AboutTest::closesWithAccepted() {
  QFETCH(int, way);

  auto* ok = Find<QPushButton>("OKButton");
  QVERIFY(ok != nullptr);

  // Twice over: the same box has to come up and close again every time.
  for (int round = 1; round <= 2; ++round) {
    QWidget* focused = nullptr;
    QPoint offCentre;
    // A zero-delay shot with form_ as context fires only once exec() is running its event loop, so
    // the box is already shown when focus and position are read.
    QTimer::singleShot(0, form_, [&] {
      focused = form_->focusWidget();
      const QScreen* screen = form_->screen();
      offCentre = form_->frameGeometry().center() - screen->availableGeometry().center();
      // The key goes to whatever widget has focus, or to the form itself if none does.
      QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : form_;
      if (way == 0)
        QTest::mouseClick(ok, Qt::LeftButton);
      else
        QTest::keyClick(target, Qt::Key(way));
      // Should the box still be up, end it with a code that fails the check
      // below rather than leaving exec() waiting forever.
      if (form_->isVisible())
        form_->done(-1);
    });
    // exec() returns the code the box ended with: Accepted from OK, or -1 from the fallback in the
    // lambda, which fails here.
    QCOMPARE(form_->exec(), int(QDialog::Accepted));
    QVERIFY(!form_->isVisible());
    // Recorded before the key or click, so OK must already hold the focus when the box opens.
    QCOMPARE(focused, ok);
    // manhattanLength adds the absolute offsets: 1,1 gives 2 and passes, while 2,1 gives 3 and
    // fails.
    QVERIFY2(
        offCentre.manhattanLength() <= 2,
        qPrintable(
            QStringLiteral("round %1: %2,%3 off the screen centre").arg(round).arg(offCentre.x()).arg(offCentre.y())));
  }
}

// QTEST_MAIN makes the QApplication and runs each private slot in turn; the moc include is needed
// because Q_OBJECT is declared in this source file.
QTEST_MAIN(AboutTest)
#include "AboutTest.moc"
