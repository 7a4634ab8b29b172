#pragma once
// Qt's own file dialog, opened wide enough that its detail columns show
// sizes, types and dates whole.

#include <QFileDialog>

class FileDialog : public QFileDialog {
public:
  FileDialog(QWidget* parent, AcceptMode mode, const QString& proposal);

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FitDetailColumns();
};
