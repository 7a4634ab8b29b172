#pragma once
// The version box: program name, version and copyright, closed with OK.

#include <QDialog>

class QPushButton;
class QShowEvent;

class TFormAbout : public QDialog {
  Q_OBJECT

public:
  explicit TFormAbout(QWidget* parent = nullptr);

protected:
  void showEvent(QShowEvent* event) override;

private:
  QPushButton* okButton_ = nullptr;
};
