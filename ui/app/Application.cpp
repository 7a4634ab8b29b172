/*
 * Loads Japanese translations for Qt's own texts when the file is found. It routes every event
 * delivery through one handler. There, an out-of-memory error or other standard exception becomes
 * an error box, and the program goes on running.
 */
#include "Application.h"

#include "Dialogs.h"
#include "Strings.h"

#include <QLibraryInfo>
#include <QLocale>
#include <exception>
#include <new>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  if (QtTexts.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(&QtTexts);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    ShowUnhandledError(QString::fromUtf8(LoadStr(MsgOutOfMemory)));
  } catch (const std::exception& error) {
    ShowUnhandledError(QString::fromLocal8Bit(error.what()));
  }
  // Reached only after an exception was caught, so the event counts as not handled.
  return false;
}

void ShowUnhandledError(const QString& text) { ShowMessage(QApplication::activeWindow(), BoxKind::Error, text); }
