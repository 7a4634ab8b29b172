/*
 * Registers two submenus in the window's action table and runs their items. One submenu copies the
 * selection as text in a chosen form; the other decodes the clipboard's text in a chosen form and
 * pastes it. Each item's Run calls CopyAs or PasteAs with the form captured for that row. A
 * clipboard dataChanged connection keeps TextOffered current and refreshes the table so the paste
 * submenu's rule sees the change.
 */
#include "CopyFormsController.h"

#include "ActionTable.h"
#include "ClipboardCommands.h"
#include "ClipboardFormats.h"
#include "ClipboardText.h"
#include "CopyForms.h"
#include "Dialogs.h"
#include "HexView.h"
#include "Main.h"
#include "Messages.h"
#include "Strings.h"
#include "TextTypingController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <memory>
#include <new>

CopyFormsController::CopyFormsController(TFormMain& form) : QObject(&form), Window(form) {
  ActionTable& table = form.Actions();
  // The copy forms follow Copy, on while something is selected; the paste
  // forms take text alone. Both just after Paste, before its separator.
  // clang-format off
  const ActionRow menus[] = {
    {.Name = "CopyAsMenu", .Caption = MsgCopyAsMenu, .Enabled = ActionRules::Selected, .Menu = {"EditMenu", 203},
     .Submenu = true},
    {.Name = "PasteAsMenu", .Caption = MsgPasteAsMenu, .Enabled = [this](const ActionFacts&) { return TextOffered; },
     .Menu = {"EditMenu", 204}, .Submenu = true},
  };
  // clang-format on
  for (const ActionRow& row : menus)
    table.Add(row);
  CopyMenu_ = table.Menu("CopyAsMenu");
  PasteMenu_ = table.Menu("PasteAsMenu");
  const struct {
    const char* Name;
    MessageId Caption;
    Form Which;
  } copies[] = {{"ACopyAsHex", MsgFormHexPlain, Form::Hex},
                {"ACopyAsCArray", MsgFormCArray, Form::CArray},
                {"ACopyAsPython", MsgFormPythonBytes, Form::PythonBytes},
                {"ACopyAsBase64", MsgFormBase64, Form::Base64},
                {"ACopyAsText", MsgFormText, Form::Text}},
    pastes[] = {{"APasteAsHex", MsgFormHex, Form::Hex},
                {"APasteAsBase64", MsgFormBase64, Form::Base64},
                {"APasteAsText", MsgFormText, Form::Text}};
  // Items in each submenu are numbered 100, 101 and on in array order, and the count restarts for
  // the paste submenu. Each Run captures its form by value, so every row keeps its own.
  int order = 100;
  for (const auto& c : copies)
    table.Add({.Name = c.Name,
               .Caption = c.Caption,
               .Run = [this, which = c.Which](bool) { CopyAs(which); },
               .Menu = {"CopyAsMenu", order++}});
  order = 100;
  for (const auto& p : pastes)
    table.Add({.Name = p.Name,
               .Caption = p.Caption,
               .Run = [this, which = p.Which](bool) { PasteAs(which); },
               .Menu = {"PasteAsMenu", order++}});

  // Reads the clipboard once per change and refreshes the rules; it is also called at once, so the
  // flag is right before the first change.
  const auto followClipboard = [this] {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    TextOffered = mime && mime->hasText();
    Window.Actions().Refresh();
  };
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, followClipboard);
  followClipboard();
}

bool CopyFormsController::CopyAs(Form form) {
  Editor& ed = Window.Ed();
  const std::optional<ByteRange> selection = ed.Doc().Selection();
  if (!selection)
    return false;
  const int64_t n = selection->Length();
  if (n > MaxCopyAsTextBytes)
    return Window.Clipboard().CopySelection(); // raw only, and Copy's box says so
  try {
    // Allocation and formatting sit inside the try, so a bad_alloc anywhere gives the memory box
    // and false, with the clipboard unchanged.
    QByteArray raw(qsizetype(n), Qt::Uninitialized);
    ed.Doc().Bytes().Read(selection->First, n, reinterpret_cast<unsigned char*>(raw.data()));
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.constData());
    auto mime = std::make_unique<QMimeData>();
    switch (form) {
    case Form::Hex:
    case Form::CArray:
    case Form::PythonBytes: {
      // The three code forms share one formatter; FormattedLength sizes the buffer exactly for
      // what FormatBytes writes.
      const CopyForm copyForm = form == Form::Hex      ? CopyForm::Hex
                                : form == Form::CArray ? CopyForm::CArray
                                                       : CopyForm::PythonBytes;
      // Pure ASCII: it goes out as its bytes, with no conversion on the way.
      QByteArray text(qsizetype(FormattedLength(copyForm, size_t(n))), Qt::Uninitialized);
      FormatBytes(copyForm, bytes, size_t(n), text.data());
      mime->setData(TextClipboardFormat(), text);
      break;
    }
    // Standard Base64 with padding: 3 bytes give 4 characters, so "abc" goes out as "YWJj".
    case Form::Base64: mime->setData(TextClipboardFormat(), raw.toBase64()); break;
    case Form::Text: {
      // Decoded with the encoding the editor draws with, the result is read as UTF-8 and set as
      // text, not as bytes.
      const std::string text = DecodeBytes(bytes, size_t(n), ed.Drawing.Encoding());
      mime->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
      break;
    }
    }
    // Only the chosen form goes out, with no raw form, so a later plain Paste falls back to
    // reading this text.
    QGuiApplication::clipboard()->setMimeData(mime.release());
  } catch (const std::bad_alloc&) {
    ShowMessage(&Window, BoxKind::Error, FmtMessage(MsgOutOfMemory));
    return false;
  }
  return true;
}

bool CopyFormsController::PasteAs(Form form) {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (!mime || !mime->hasText())
    return false;
  const QString text = mime->text();
  Editor& ed = Window.Ed();
  switch (form) {
  case Form::Hex: {
    // HexTextBytes shows its own box on a refusal; bytes are pasted only when it parsed them.
    const std::optional<std::vector<unsigned char>> bytes = HexTextBytes(&Window, text);
    return bytes && PasteBytes(&Window, ed, bytes->data(), int64_t(bytes->size()));
  }
  case Form::Base64: {
    // The text is checked first so the box can name a refused character or the fault; only the
    // digits the check passes on reach the decoder.
    const Base64Check check = CheckBase64Text(text.toStdString());
    switch (check.Error) {
    case Base64Check::Problem::None: break;
    case Base64Check::Problem::BadCharacter:
      ShowMessage(&Window, BoxKind::Error, FmtMessage(MsgBase64BadCharacter, QString::fromStdString(check.Refused)));
      return false;
    case Base64Check::Problem::BadLength:
      ShowMessage(&Window, BoxKind::Error, FmtMessage(MsgBase64BadLength));
      return false;
    case Base64Check::Problem::BadPadding:
      ShowMessage(&Window, BoxKind::Error, FmtMessage(MsgBase64BadPadding));
      return false;
    }
    // AbortOnBase64DecodingErrors makes a bad input fail as a whole; the result's bool tells
    // whether it decoded.
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromStdString(check.Digits), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
      // The check above lets nothing through that the decoder refuses; should
      // they ever differ, the decoder's word stands.
      ShowMessage(&Window, BoxKind::Error, FmtMessage(MsgBase64BadPadding));
      return false;
    }
    return PasteBytes(&Window, ed, reinterpret_cast<const unsigned char*>(decoded.decoded.constData()),
                      decoded.decoded.size());
  }
  case Form::Text: return PasteAsText(&Window, ed, text);
  // No paste rows exist for these forms, so they end in false.
  case Form::CArray:
  case Form::PythonBytes: break;
  }
  return false;
}
