#pragma once
// The data inspector: a tool window beside the main window with every
// common reading of the bytes at the cursor, in both byte orders, each
// writable value editable in place. It follows the document as a listener
// and edits through the document's operations; it reads the character in
// the pane's encoding and floats with the page's decimal separator. Nothing
// in the view or the window calls it but its construction and its command's row.

#include "DocumentListener.h"
#include "Inspection.h"

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class ActionTable;
class Document;
class PageDrawing;
class InspectorModel;
class QAction;
class QLabel;
class QTableView;
class QWidget;

class InspectorController : public QObject, public DocumentListener {
public:
  // mainWindow owns the tool window, which goes when it goes. Opens the
  // inspector when it was open at the end of the last run.
  InspectorController(QWidget* mainWindow, Document& document, const PageDrawing& drawing);
  ~InspectorController() override;

  // The 表示 menu's command (Ctrl+I), checked while the window is open: its
  // row, at the end of the menu.
  void AddActions(ActionTable& table);
  QAction* ToggleAction() const { return Toggle; }
  void SetOpen(bool open);
  bool IsOpen() const;

  // Enter in a value cell: the text written at the cursor's byte as that
  // row's type in the cell's byte order, one undo step. False, with the
  // reason shown under the table, when it is refused.
  bool WriteCell(InspectorRow row, ByteOrder order, const QString& text);

  // For tests.
  QWidget* Window() const { return ToolWindow; }
  QTableView* Table() const { return View; }
  InspectorModel* Model() const { return Model_; }
  QLabel* SelectionLine() const { return Selection; }
  QLabel* ErrorLine() const { return Error; }

  // DocumentListener: every step, load, reload and close ends in a refresh
  // that shows the cursor, so that is all the inspector follows.
  void CursorShown() override;

  // Reads the bytes at the cursor again and shows what changed.
  void Refresh();

private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void BuildWindow();
  void PlaceFirstTime();
  void StoreGeometry() const;
  void ShowError(const QString& text);

  QWidget* MainWindow;
  Document& Doc;
  const PageDrawing& Drawing;
  QAction* Toggle = nullptr;
  QWidget* ToolWindow = nullptr;
  QTableView* View = nullptr;
  InspectorModel* Model_ = nullptr;
  QLabel* Selection = nullptr;
  QLabel* Error = nullptr;
  std::optional<CharEncoding> Encoding; // the character row's, as last read
  std::unique_ptr<Converter> ToUtf32;   // for Encoding; none for ASCII
  bool Placed = false;                  // the window has a place, remembered or first chosen
  // What the table shows was read from.
  struct ReadAt {
    std::array<unsigned char, InspectedBytes> Bytes;
    int Available;
    CharEncoding Encoding;
    char DecimalSeparator;
    bool operator==(const ReadAt&) const = default;
  };
  std::optional<ReadAt> LastRead;
};
