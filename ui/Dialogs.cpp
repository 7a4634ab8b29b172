#include "Dialogs.h"

#include "FileDialog.h"
#include "Messages.h"
#include "Strings.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

// A message box in the middle of the screen, wherever its window stands. It
// keeps its parent, so it stays above that window and blocks only it.
class ScreenCentredBox : public QMessageBox {
public:
  using QMessageBox::QMessageBox;

protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event); // sizes the box and centres it on its parent
    const QScreen* shown = parentWidget() ? parentWidget()->screen() : screen();
    QRect frame = frameGeometry(); // a window's position is its frame's
    frame.moveCenter(shown->availableGeometry().center());
    move(frame.topLeft());
  }
};

class QtDialogs : public Dialogs {
public:
  Answer MessageBox(QWidget* parent, BoxKind kind, BoxButtons buttons, const QString& text) override {
    ScreenCentredBox box(parent);
    switch (kind) {
    case BoxKind::Warning:
      box.setIcon(QMessageBox::Warning);
      box.setWindowTitle(FmtMessage(MsgTitleWarning));
      break;
    case BoxKind::Error:
      box.setIcon(QMessageBox::Critical);
      box.setWindowTitle(FmtMessage(MsgTitleError));
      break;
    case BoxKind::Information:
      box.setIcon(QMessageBox::Information);
      box.setWindowTitle(FmtMessage(MsgTitleInformation));
      break;
    case BoxKind::Confirmation:
      box.setIcon(QMessageBox::Question);
      box.setWindowTitle(FmtMessage(MsgConfirmTitle));
      break;
    }
    box.setTextFormat(Qt::PlainText); // a file name is shown as it is, never read as markup
    box.setText(text);
    // One role for all buttons keeps them in the order added (Yes, No, OK,
    // Cancel) whatever the desktop's usual order.
    auto add = [&box](const QString& caption) { return box.addButton(caption, QMessageBox::ActionRole); };
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    if (buttons != BoxButtons::Ok) {
      yes = add(FmtMessage(MsgButtonYes));
      no = add(FmtMessage(MsgButtonNo));
    } else {
      ok = add(FmtMessage(MsgButtonOk));
    }
    if (buttons == BoxButtons::YesNoCancel)
      cancel = add(FmtMessage(MsgButtonCancel));
    box.setDefaultButton(ok ? ok : buttons == BoxButtons::YesNoDefaultNo ? no : yes);
    box.setEscapeButton(cancel ? cancel : no ? no : ok);
    box.exec();
    const auto* clicked = box.clickedButton();
    if (clicked == yes && yes)
      return Answer::Yes;
    if (clicked == no && no)
      return Answer::No;
    if (clicked == ok && ok)
      return Answer::Ok;
    // Cancel; the close box counts as the Esc button (Cancel, else No, else OK).
    return Answer::Cancel;
  }

  std::optional<QString> OpenFileName(QWidget* parent, const QString& proposal) override {
    // Any name is taken, also one of a file that does not exist: opening it
    // then fails with the program's own box.
    return Ask(parent, proposal, QFileDialog::AcceptOpen);
  }

  std::optional<QString> SaveFileName(QWidget* parent, const QString& proposal, const QString& caption) override {
    return Ask(parent, proposal, QFileDialog::AcceptSave, caption);
  }

private:
  static std::optional<QString> Ask(QWidget* parent, const QString& proposal, QFileDialog::AcceptMode mode,
                                    const QString& caption = {}) {
    FileDialog dialog(parent, mode, proposal);
    if (!caption.isNull())
      dialog.setWindowTitle(caption);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return std::nullopt;
    return dialog.selectedFiles().constFirst();
  }
};

Dialogs* Installed = nullptr;

} // namespace

Dialogs& CurrentDialogs() {
  static QtDialogs qt;
  return Installed ? *Installed : qt;
}

void SetDialogs(Dialogs* dialogs) { Installed = dialogs; }
