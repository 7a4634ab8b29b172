#pragma once
// The data inspector's table: a row per reading, its name, then the
// little-endian and big-endian texts (a reading without a byte order spans
// both). Only cells whose text changed are announced, so that a cursor move
// repaints those and nothing else.

#include "Inspection.h"
#include "Strings.h"

#include <QAbstractTableModel>
#include <QString>
#include <array>

// The name of a row: the names stand in the string table in the rows' order.
inline MessageId RowNameId(InspectorRow row) { return MessageId(MsgInspectorRowFirst + int(row)); }

class InspectorModel : public QAbstractTableModel {
public:
  explicit InspectorModel(QObject* parent = nullptr);

  static constexpr int NameColumn = 0, LittleEndianColumn = 1, BigEndianColumn = 2;
  using Texts = std::array<std::array<QString, 2>, InspectorRowCount>; // [row][order]

  // New texts for the value cells; announces only the cells that changed.
  void SetTexts(const Texts& texts);
  void SetCharacterRowName(const QString& name);
  const QString& Text(int row, int column) const { return Values[size_t(row)][size_t(column - 1)]; }
  // The byte order a value cell reads in.
  static ByteOrder OrderOf(int column) {
    return column == BigEndianColumn ? ByteOrder::BigEndian : ByteOrder::LittleEndian;
  }
  // How many cells the last SetTexts announced, for tests.
  int CellsChangedLastTime() const { return LastChanged; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
  Texts Values;
  QString CharacterName;
  int LastChanged = 0;
};
