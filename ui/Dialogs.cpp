#include "Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

class QtDialogs : public Dialogs {
public:
  Answer MessageBox(QWidget* parent, BoxKind kind, BoxButtons buttons, const QString& text) override {
    QMessageBox box(parent);
    box.setIcon(kind == BoxKind::Warning ? QMessageBox::Warning : QMessageBox::Critical);
    box.setWindowTitle(kind == BoxKind::Warning ? QStringLiteral("警告") : QStringLiteral("エラー"));
    box.setText(text);
    // One role for all buttons keeps them in the order added (Yes, No, OK,
    // Cancel) whatever the desktop's usual order.
    auto add = [&box](const QString& caption) { return box.addButton(caption, QMessageBox::ActionRole); };
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    if (buttons != BoxButtons::Ok) {
      yes = add(QStringLiteral("はい(&Y)"));
      no = add(QStringLiteral("いいえ(&N)"));
    } else {
      ok = add(QStringLiteral("OK"));
    }
    if (buttons == BoxButtons::YesNoCancel)
      cancel = add(QStringLiteral("キャンセル"));
    box.setDefaultButton(ok ? ok : yes);
    box.setEscapeButton(cancel ? cancel : no ? no : ok);
    box.exec();
    const auto* clicked = box.clickedButton();
    if (clicked == yes && yes)
      return Answer::Yes;
    if (clicked == no && no)
      return Answer::No;
    if (clicked == ok && ok)
      return Answer::Ok;
    return Answer::Cancel; // Cancel, or closed without a button
  }

  std::optional<QString> OpenFileName(QWidget* parent, const QString& proposal) override {
    const QString name = QFileDialog::getOpenFileName(parent, QString(), proposal, AllFilesFilter, nullptr,
                                                      QFileDialog::HideNameFilterDetails);
    return name.isEmpty() ? std::nullopt : std::optional(name);
  }

  std::optional<QString> SaveFileName(QWidget* parent, const QString& proposal) override {
    // Replacing an existing file is asked about by the caller.
    const QString name = QFileDialog::getSaveFileName(parent, QString(), proposal, AllFilesFilter, nullptr,
                                                      QFileDialog::HideNameFilterDetails | QFileDialog::DontConfirmOverwrite);
    return name.isEmpty() ? std::nullopt : std::optional(name);
  }
};

Dialogs* Installed = nullptr;

} // namespace

Dialogs& CurrentDialogs() {
  static QtDialogs qt;
  return Installed ? *Installed : qt;
}

void SetDialogs(Dialogs* dialogs) { Installed = dialogs; }
