#include "WindowNotice.h"

#include "Dialogs.h"

#include <QStyle>
#include <QToolBar>

WindowNotice::WindowNotice(QToolBar* toolBar) : QToolButton(toolBar) {
  setObjectName(QStringLiteral("Notice"));
  setFocusPolicy(Qt::NoFocus); // never the keyboard's
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setAutoRaise(true);
  connect(this, &QToolButton::clicked, this, &WindowNotice::Open);
  Place = toolBar->addWidget(this);
  Place->setVisible(false);
}

void WindowNotice::Show(const QString& shortText, const QString& wholeText) {
  // Found when first needed: the style looks the picture up in the icon
  // theme's folders, about a twelfth of an empty window's start.
  if (icon().isNull())
    setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
  Whole = wholeText;
  setText(shortText);
  setToolTip(wholeText);
  Place->setVisible(true);
}

// Read, it is done with.
void WindowNotice::Open() {
  Place->setVisible(false);
  ShowMessage(window(), BoxKind::Warning, Whole);
}

bool WindowNotice::IsShown() const { return Place->isVisible(); }
