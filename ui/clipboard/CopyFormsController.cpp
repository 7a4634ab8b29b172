#include "CopyFormsController.h"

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

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <memory>
#include <new>

namespace {

QAction* FormAction(QMenu& menu, const char* name, MessageId caption) {
  QAction* action = menu.addAction(FmtMessage(caption));
  action->setObjectName(QLatin1String(name));
  return action;
}

} // namespace

CopyFormsController::CopyFormsController(TFormMain& form, QMenu& editMenu, QAction* pasteAction)
    : QObject(&form), Window(form), CopyMenu_(new QMenu(FmtMessage(MsgCopyAsMenu), &editMenu)),
      PasteMenu_(new QMenu(FmtMessage(MsgPasteAsMenu), &editMenu)) {
  CopyMenu_->setObjectName(QStringLiteral("CopyAsMenu"));
  PasteMenu_->setObjectName(QStringLiteral("PasteAsMenu"));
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
  for (const auto& c : copies)
    connect(FormAction(*CopyMenu_, c.Name, c.Caption), &QAction::triggered, this, [this, c] { CopyAs(c.Which); });
  for (const auto& p : pastes)
    connect(FormAction(*PasteMenu_, p.Name, p.Caption), &QAction::triggered, this, [this, p] { PasteAs(p.Which); });

  // Just after Paste, before whatever follows it.
  const QList<QAction*> actions = editMenu.actions();
  const qsizetype at = actions.indexOf(pasteAction);
  QAction* before = at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
  editMenu.insertMenu(before, CopyMenu_);
  editMenu.insertMenu(before, PasteMenu_);

  // The copy forms follow Copy, which is on while something is selected.
  if (QAction* copy = form.Action("AEditCopy")) {
    CopyMenu_->setEnabled(copy->isEnabled());
    connect(copy, &QAction::enabledChanged, CopyMenu_, &QMenu::setEnabled);
  }
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CopyFormsController::EnablePasteForms);
  EnablePasteForms();
}

void CopyFormsController::EnablePasteForms() {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  PasteMenu_->setEnabled(mime && mime->hasText());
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
    QByteArray raw(qsizetype(n), Qt::Uninitialized);
    ed.Doc().Bytes().Read(selection->First, n, reinterpret_cast<unsigned char*>(raw.data()));
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.constData());
    auto mime = std::make_unique<QMimeData>();
    switch (form) {
    case Form::Hex:
    case Form::CArray:
    case Form::PythonBytes: {
      const CopyForm copyForm = form == Form::Hex      ? CopyForm::Hex
                                : form == Form::CArray ? CopyForm::CArray
                                                       : CopyForm::PythonBytes;
      // Pure ASCII: it goes out as its bytes, with no conversion on the way.
      QByteArray text(qsizetype(FormattedLength(copyForm, size_t(n))), Qt::Uninitialized);
      FormatBytes(copyForm, bytes, size_t(n), text.data());
      mime->setData(TextClipboardFormat(), text);
      break;
    }
    case Form::Base64: mime->setData(TextClipboardFormat(), raw.toBase64()); break;
    case Form::Text: {
      const std::string text = DecodeBytes(bytes, size_t(n), ed.Drawing.Encoding());
      mime->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
      break;
    }
    }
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
    const std::optional<std::vector<unsigned char>> bytes = HexTextBytes(&Window, text);
    return bytes && PasteBytes(&Window, ed, bytes->data(), int64_t(bytes->size()));
  }
  case Form::Base64: {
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
  case Form::CArray:
  case Form::PythonBytes: break;
  }
  return false;
}
