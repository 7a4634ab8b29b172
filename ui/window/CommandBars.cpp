#include "CommandBars.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyleFactory>

namespace {

class NoAltTapStyle : public QProxyStyle {
public:
  // Drawn as the rest of the window: a fresh copy of the application's style.
  NoAltTapStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_MenuBar_AltKeyNavigation)
      return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

} // namespace

void IgnoreBareAlt(QMenuBar& menuBar) {
  auto* style = new NoAltTapStyle;
  style->setParent(&menuBar); // a widget does not own the style it is given
  menuBar.setStyle(style);
}

QString ToolTipFor(const QAction& action) {
  static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)|&|\\.\\.\\.$"));
  QString tip = action.text().remove(accessKey);
  if (!action.shortcut().isEmpty())
    tip += QStringLiteral(" (") + action.shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')');
  return tip;
}
