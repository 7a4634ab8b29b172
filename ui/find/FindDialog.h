#pragma once
// The Find dialog: a pattern in hexadecimal ("4B 65 ?? 76") or as text in a
// chosen encoding. Enter hands the request to the caller, who searches and
// closes the dialog on a hit, or shows what is wrong, or that nothing was
// found, and leaves it open. The Replace dialog is the same with a field for
// the replacement and buttons to replace one hit or all; it stays open
// until closed.

#include "TextPattern.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QRadioButton;

struct FindRequest {
  QString Pattern;
  bool Hex = true;
  TextEncoding Encoding = TextEncoding::Utf8;
  bool IgnoreCase = false;
  QString Replacement = {}; // the Replace dialog's
};

// What the dialog remembers during the run: the patterns searched for, most
// recent first, and the choices last made.
struct FindChoices {
  QStringList Patterns;
  QStringList Replacements;
  bool Hex = true;
  TextEncoding Encoding = TextEncoding::Utf8;
  bool IgnoreCase = false;
};

// The encodings offered, in the order shown, with the names shown.
struct EncodingName {
  TextEncoding Encoding;
  const char* Name;
};
inline constexpr EncodingName OfferedEncodings[] = {
    {TextEncoding::Utf8, "UTF-8"},       {TextEncoding::ShiftJis, "Shift_JIS"}, {TextEncoding::EucJp, "EUC-JP"},
    {TextEncoding::Utf16LE, "UTF-16LE"}, {TextEncoding::Utf16BE, "UTF-16BE"},
};
QString NameOf(TextEncoding encoding);

// What the Replace dialog's buttons do besides 次を検索.
struct ReplaceHandlers {
  std::function<bool(const FindRequest&)> Replace;
  std::function<bool(const FindRequest&)> ReplaceAll;
};

class FindDialog : public QDialog {
public:
  // find: true when a match was found and the Find dialog may close. With
  // replace, the Replace dialog.
  FindDialog(QWidget* parent, const FindChoices& choices, std::function<bool(const FindRequest&)> find,
             const ReplaceHandlers* replace = nullptr);
  FindRequest Request() const;

private:
  void Find();
  void Run(const std::function<bool(const FindRequest&)>& handler);
  void ShowTextChoices();

  QComboBox* Pattern;
  QComboBox* Replacement = nullptr; // the Replace dialog's
  QRadioButton* HexButton;
  QRadioButton* TextButton;
  QComboBox* Encoding;
  QCheckBox* IgnoreCase;
  std::function<bool(const FindRequest&)> OnFind;
  ReplaceHandlers OnReplace;
  bool Replacing = false;
};

// Why a pattern was refused, in words that say what to type instead.
QString PatternProblem(const FindRequest& request, const PatternResult& result);
