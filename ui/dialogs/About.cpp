#include "About.h"

#include "Messages.h"
#include "Pictures.h"
#include "Strings.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  return label;
}

} // namespace

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormAbout"));
  setWindowTitle(FmtMessage(MsgAboutTitle));
  setWindowIcon(ProgramIcon());

  // IPAPGothic carries the Japanese glyphs the rest of the interface uses;
  // the style hint keeps a sans face when it is missing.
  QFont face(QStringLiteral("IPAPGothic"));
  face.setStyleHint(QFont::SansSerif);
  face.setPixelSize(13);
  setFont(face);

  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setFixedSize(298, 210);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setGeometry(8, 8, 281, 161);

  auto* icon = new QLabel(panel);
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  // The 32x32 drawing itself, not a scaled icon: on a high-density screen
  // QIcon::pixmap would hand back a blurred enlargement.
  icon->setPixmap(QPixmap(QStringLiteral(":/icons/kelvane-32.xpm")));
  icon->setGeometry(8, 8, 32, 32);

  QLabel* product = MakeLabel(panel, "ProductName", QStringLiteral("Kelvane"), 88, 16);
  QFont productFace = product->font();
  productFace.setBold(true);
  productFace.setPixelSize(12);
  product->setFont(productFace);
  product->adjustSize();

  MakeLabel(panel, "Version", FmtMessage(MsgAboutVersion, QStringLiteral(KELVANE_VERSION)), 88, 40)->adjustSize();

  QLabel* copyright = MakeLabel(panel, "Copyright", FmtMessage(MsgAboutCopyright), 45, 80);
  copyright->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  copyright->resize(192, copyright->sizeHint().height());

  QLabel* comments = MakeLabel(panel, "Comments", QString(), 8, 104);
  comments->setWordWrap(true);
  comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  comments->resize(panel->width() - 16, panel->height() - 104 - 8);

  okButton_ = new QPushButton(FmtMessage(MsgButtonOk), this);
  okButton_->setObjectName(QStringLiteral("OKButton"));
  okButton_->setGeometry(120, 178, 65, 25);
  okButton_->setDefault(true);
  okButton_->setAutoDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  okButton_->setFocus();
}

void TFormAbout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous())
    return;
  // The box is shown many times; put it back in the middle of the screen
  // and on OK each time, wherever it was dragged or tabbed to before.
  QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (where != nullptr) {
    const QRect area = where->availableGeometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
  }
  okButton_->setFocus();
}
