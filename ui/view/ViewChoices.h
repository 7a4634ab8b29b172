#pragma once
// How the document is shown: the byte order the value panels read in (with
// its short name on the state line) and the character pane's encoding. The
// choices are a user's to find again: kept in the settings when changed,
// read once at the start.

#include "CharDecoding.h"
#include "ValueReadings.h"

#include <QObject>

class DocumentWindow;
class QLabel;

class ViewChoices : public QObject {
public:
  // Takes the commands AViewBigEndian and AViewEncoding0... from the
  // window's table, and adds its label to the state line.
  explicit ViewChoices(DocumentWindow& window);
  ~ViewChoices() override;

  // The choices of the last run.
  void Restore();
  // The user's choices, kept for the next runs too.
  void ChooseBigEndian(bool bigEndian);
  void ChooseEncoding(CharEncoding encoding);
  // The panels read in this order from now on, and their tips and the tool
  // bar say so.
  void SetByteOrder(ByteOrder order);
  // The character pane shows this encoding from now on.
  void SetCharEncoding(CharEncoding encoding);

  QLabel* ByteOrderIndicator() const { return ByteOrderLabel; }

private:
  DocumentWindow& Window;
  QLabel* ByteOrderLabel;
};
