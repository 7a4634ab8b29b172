#pragma once
// Every modal question the program asks goes through here, so that tests can
// answer in place of a person.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Titles "警告", "エラー", "情報" and "確認" (a question that warns of nothing).
enum class BoxKind { Warning, Error, Information, Confirmation };
// YesNoDefaultNo asks about something that cannot be taken back: Enter and
// Esc both answer No.
enum class BoxButtons { YesNoCancel, YesNo, YesNoDefaultNo, Ok };
enum class Answer { Yes, No, Ok, Cancel };

class Dialogs {
public:
  virtual ~Dialogs() = default;
  virtual Answer MessageBox(QWidget* parent, BoxKind kind, BoxButtons buttons, const QString& text) = 0;
  // The chosen name, or nothing when the dialog was cancelled.
  virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& proposal) = 0;
  // A null caption keeps the save dialog's own.
  virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& proposal, const QString& caption) = 0;
};

// The dialogs in use: Qt's own unless a test installed others.
Dialogs& CurrentDialogs();
void SetDialogs(Dialogs* dialogs); // nullptr restores Qt's

// A box with only OK: an error, a warning or a piece of information.
inline void ShowMessage(QWidget* parent, BoxKind kind, const QString& text) {
  CurrentDialogs().MessageBox(parent, kind, BoxButtons::Ok, text);
}

// Runs an edit that may need memory; when there is none the document is
// as it was, and the box over parent says so. False when memory ran out.
bool TakeOutOfMemory(QWidget* parent, const std::function<void()>& edit);

// The label of the one file filter; it lists every file, names without a dot included.
inline constexpr char AllFilesFilter[] = "すべてのﾌｧｲﾙ (*.*) (*)";
