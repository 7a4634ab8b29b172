#pragma once
// 編集 > 形式を指定してコピー and 形式を指定して貼り付け: the selection put on
// the clipboard as hex digits, a C array, a Python bytes literal, Base64 or
// text of the character pane's encoding, and the clipboard's text read back
// as hex digits, Base64 or text.

#include <QObject>

class QAction;
class QMenu;
class TFormMain;

class CopyFormsController : public QObject {
public:
  enum class Form { Hex, CArray, PythonBytes, Base64, Text };
  // The two submenus go into editMenu just after pasteAction.
  CopyFormsController(TFormMain& form, QMenu& editMenu, QAction* pasteAction);

  // Each is false when it put nothing on the clipboard or changed nothing.
  // Above 64 MiB a copy makes no form: the selection goes out as Copy puts
  // it, raw, with Copy's box saying so.
  bool CopyAs(Form form);
  // Hex, Base64 or Text, with a box naming the first character refused.
  bool PasteAs(Form form);

  QMenu* CopyMenu() const { return CopyMenu_; }
  QMenu* PasteMenu() const { return PasteMenu_; }

private:
  void EnablePasteForms();

  TFormMain& Window;
  QMenu* CopyMenu_;
  QMenu* PasteMenu_;
};
