#pragma once
// Cut, copy and paste between the document and the desktop's clipboard:
// Copy offers the selected bytes raw and (up to 64 MiB) as hexadecimal
// text; Cut is Copy and a range delete, one step; Paste takes the raw bytes
// when offered, else the text read as hexadecimal.

#include <QObject>
#include <functional>
#include <optional>

class DocumentWindow;
class QMimeData;

class ClipboardCommands : public QObject {
public:
  explicit ClipboardCommands(DocumentWindow& window);
  ~ClipboardCommands() override;

  // Each is false when it did nothing.
  bool CopySelection();
  bool CutSelection();
  bool PasteClipboard();

  // Whether the clipboard holds something Paste can take, as it last said.
  bool Offers() const { return Offers_; }
  // Said whenever that may have changed.
  std::function<void()> OffersChanged;
  // Asked first with what the clipboard holds: nothing lets Paste take it
  // as bytes; else whether another paste took it.
  std::function<std::optional<bool>(const QMimeData& mime)> TakePasteFirst;

private:
  void FollowClipboard();

  DocumentWindow& Window;
  bool Offers_ = false;
};
