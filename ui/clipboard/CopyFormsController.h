#pragma once
// 編集 > 形式を指定してコピー and 形式を指定して貼り付け: the selection put on
// the clipboard as hex digits, a C array, a Python bytes literal, Base64 or
// text of the character pane's encoding, and the clipboard's text read back
// as hex digits, Base64 or text. Each form is a row of the window's table,
// in one of the two submenus just after 貼り付け.

#include <QObject>

class QMenu;
class TFormMain;

class CopyFormsController : public QObject {
public:
  enum class Form { Hex, CArray, PythonBytes, Base64, Text };
  explicit CopyFormsController(TFormMain& form);

  // Each is false when it put nothing on the clipboard or changed nothing.
  // Above 64 MiB a copy makes no form: the selection goes out as Copy puts
  // it, raw, with Copy's box saying so.
  bool CopyAs(Form form);
  // Hex, Base64 or Text, with a box naming the first character refused.
  bool PasteAs(Form form);

  QMenu* CopyMenu() const { return CopyMenu_; }
  QMenu* PasteMenu() const { return PasteMenu_; }

private:
  TFormMain& Window;
  QMenu* CopyMenu_;
  QMenu* PasteMenu_;
  // Text on the clipboard, as it last changed: the paste forms' rule asks
  // at every refresh, the clipboard only when it changes.
  bool TextOffered = false;
};
