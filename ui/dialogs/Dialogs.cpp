#include "Dialogs.h"

#include "FileDialog.h"
#include "Messages.h"
#include "Strings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <new>

namespace {

// A message box in the middle of the screen, wherever its window stands;
// one asked while a dialog is open (Find's, Go to's, Replace's, Write
// value's) stands in the middle of that dialog instead, where the eye
// already is, moved in as far as it takes to be wholly on the screen. It
// keeps its parent, so it stays above that window and blocks only it, and
// closing it gives the keys back to the dialog as before.
class ScreenCentredBox : public QMessageBox {
public:
  explicit ScreenCentredBox(QWidget* parent) : QMessageBox(parent), Dialog(OpenDialog()) {}

protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event); // sizes the box and centres it on its parent
    const QScreen* shown = Dialog ? Dialog->screen() : parentWidget() ? parentWidget()->screen() : screen();
    const QRect available = shown->availableGeometry();
    QRect frame = frameGeometry(); // a window's position is its frame's
    frame.moveCenter(Dialog ? Dialog->frameGeometry().center() : available.center());
    frame.moveLeft(std::max(available.left(), std::min(frame.left(), available.right() - frame.width() + 1)));
    frame.moveTop(std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height() + 1)));
    move(frame.topLeft());
  }

private:
  static QWidget* OpenDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    if (qobject_cast<QDialog*>(modal) && !qobject_cast<QMessageBox*>(modal) && modal->isVisible())
      return modal;
    return nullptr;
  }

  QPointer<QWidget> Dialog;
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

bool TakeOutOfMemory(QWidget* parent, const std::function<void()>& edit) {
  try {
    edit();
  } catch (const std::bad_alloc&) {
    ShowMessage(parent, BoxKind::Error, FmtMessage(MsgOutOfMemory));
    return false;
  }
  return true;
}
