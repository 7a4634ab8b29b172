/*
 * Applies the view's byte order and character-pane encoding to the editor and the view, and keeps
 * the user's picks in the settings. Restore reads both once and passes them to SetByteOrder and
 * SetCharEncoding, which apply a choice without writing it. ChooseBigEndian and ChooseEncoding
 * apply the same way, then store the new value. The constructor groups the encoding commands so
 * that checking one unchecks the rest. Each byte-order change rewrites every value panel's tip and
 * the short label on the state line.
 */
#include "ViewChoices.h"

#include "ActionTable.h"
#include "DocumentWindow.h"
#include "Editor.h"
#include "HexView.h"
#include "Messages.h"
#include "Positions.h"
#include "Strings.h"
#include "TextPane.h"
#include "ToolBarStatus.h"
#include "WriteValueDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMainWindow>
#include <QSettings>
#include <string>

namespace {

// Made on first use and shared by every read and write in this file.
QSettings& Settings() {
  static QSettings settings(QStringLiteral("kelvane"), QStringLiteral("kelvane"));
  return settings;
}

// The command name comes from the encoding's number, so encoding 2 looks up "AViewEncoding2"; null
// when the table has no such row.
QAction* EncodingAction(ActionTable& actions, CharEncoding encoding) {
  return actions.Find(("AViewEncoding" + std::to_string(int(encoding))).c_str());
}

// What each panel reads, in panel order: the integers both ways, the floats.
QString PanelReading(int panel) {
  // Indexed by panel: the first three panels read integers, and their type name is wrapped in the
  // integer-reading message, while the float panels show the bare type name.
  static constexpr ValueType Types[PanelCount] = {ValueType::Int8,    ValueType::Int16,   ValueType::Int32,
                                                  ValueType::Float32, ValueType::Float64, ValueType::Float80};
  const QString name = FmtMessage(TypeNameId(Types[panel]));
  return panel < 3 ? FmtMessage(MsgIntegerReading, name) : name;
}

} // namespace

ViewChoices::ViewChoices(DocumentWindow& window)
    : QObject(&window.Widget()), Window(window),
      ByteOrderLabel(window.StateLine()->AddLabel(QStringLiteral("ByteOrder"))) {
  // One encoding at a time.
  auto* encodings = new QActionGroup(this);
  // An encoding whose command is not in the table is left out of the group.
  for (int e = 0; e < CharEncodingCount; ++e)
    if (QAction* action = EncodingAction(Window.Actions(), CharEncoding(e)))
      encodings->addAction(action);
}

ViewChoices::~ViewChoices() = default;

// Only read at the start: the settings file is written when the user
// changes the choice, not at every start.
void ViewChoices::Restore() {
  const bool bigEndian = Settings().value(QStringLiteral("View/BigEndian"), false).toBool();
  if (QAction* action = Window.Actions().Find("AViewBigEndian"))
    action->setChecked(bigEndian);
  SetByteOrder(bigEndian ? ByteOrder::BigEndian : ByteOrder::LittleEndian);
  const QString encodingName = Settings().value(QStringLiteral("View/CharEncoding")).toString();
  CharEncoding encoding = CharEncoding::Ascii; // also for a name this version does not know
  // The stored name is compared with every encoding's name; a name that matches none leaves Ascii.
  for (int e = 0; e < CharEncodingCount; ++e)
    if (encodingName == QLatin1String(CharEncodingName(CharEncoding(e))))
      encoding = CharEncoding(e);
  SetCharEncoding(encoding);
}

void ViewChoices::ChooseEncoding(CharEncoding encoding) {
  SetCharEncoding(encoding);
  Settings().setValue(QStringLiteral("View/CharEncoding"), QLatin1String(CharEncodingName(encoding)));
}

void ViewChoices::SetCharEncoding(CharEncoding encoding) {
  if (QAction* action = EncodingAction(Window.Actions(), encoding))
    action->setChecked(true);
  // Every encoding except ASCII needs cell mode, where the pane paints UTF-8 text itself.
  Window.View().PaneOf(Pane::Char)->SetCellMode(encoding != CharEncoding::Ascii);
  Window.Ed().SetCharEncoding(encoding);
}

void ViewChoices::ChooseBigEndian(bool bigEndian) {
  SetByteOrder(bigEndian ? ByteOrder::BigEndian : ByteOrder::LittleEndian);
  Settings().setValue(QStringLiteral("View/BigEndian"), bigEndian);
}

// Only applies the order; nothing is written to the settings here.
void ViewChoices::SetByteOrder(ByteOrder order) {
  Window.Ed().SetByteOrder(order);
  const QString orderName = FmtMessage(order == ByteOrder::BigEndian ? MsgBigEndian : MsgLittleEndian);
  // Each panel's tip joins what that panel reads with the full name of the order.
  for (int panel = 0; panel < PanelCount; ++panel)
    Window.View().StatusPanel(panel)->setToolTip(FmtMessage(MsgPanelTip, {PanelReading(panel), orderName}));
  // Short on the tool bar, where the selection's line needs the room; whole
  // in the tip.
  ByteOrderLabel->setText(FmtMessage(order == ByteOrder::BigEndian ? MsgBigEndianShort : MsgLittleEndianShort));
  ByteOrderLabel->setToolTip(orderName + QStringLiteral(": ") + FmtMessage(MsgByteOrderTip));
}
