#include "WindowNotice.h"

#include "Dialogs.h"

#include <QStyle>
#include <QToolBar>

WindowNotice::WindowNotice(QToolBar* toolBar) : QToolButton(toolBar) {
  setObjectName(QStringLiteral("Notice"));
  setFocusPolicy(Qt::NoFocus); // never the keyboard's
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setAutoRaise(true);
  setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
  connect(this, &QToolButton::clicked, this, &WindowNotice::Open);
  Place = toolBar->addWidget(this);
  Place->setVisible(false);
}

void WindowNotice::Show(const QString& shortText, const QString& wholeText) {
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
