#pragma once
// The application object: its default error handler shows what escaped an
// event handler in the error box and lets the message loop go on.

#include <QApplication>
#include <QTranslator>

class Application : public QApplication {
public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

private:
  QTranslator QtTexts; // Qt's own texts (file dialogs) in Japanese, like ours
};

// The error box for something no handler caught.
void ShowUnhandledError(const QString& text);
