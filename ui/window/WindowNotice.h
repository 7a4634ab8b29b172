#pragma once
// A warning that arrives while the user may be typing: shown in the tool
// bar, where it takes no key, until the user clicks it for the whole text
// (or dismisses it). A message box would take the keys typed after it.

#include <QString>
#include <QToolButton>

class QToolBar;

class WindowNotice : public QToolButton {
public:
  // At the end of the tool bar, hidden until there is something to say.
  explicit WindowNotice(QToolBar* toolBar);

  // Shows a short text, with the whole one in the tip and behind a click.
  void Show(const QString& shortText, const QString& wholeText);
  const QString& WholeText() const { return Whole; }
  bool IsShown() const;

private:
  void Open();

  QString Whole;
  QAction* Place = nullptr; // the tool bar shows and hides the notice through it
};
