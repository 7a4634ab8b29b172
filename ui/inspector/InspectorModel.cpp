/*
 * Holds the texts of the inspector table: a name column, then a little-endian and a big-endian
 * value column for each row. SetTexts takes a whole grid of texts but signals only the cells whose
 * text changed, and counts them in LastChanged. Row names come from messages, except the character
 * row, whose name the caller sets for the current encoding.
 */
#include "InspectorModel.h"

#include "Messages.h"
#include "Strings.h"

InspectorModel::InspectorModel(QObject* parent) : QAbstractTableModel(parent) {}

void InspectorModel::SetTexts(const Texts& texts) {
  // Reset on each call, so LastChanged counts only this call's changes, for example 3 when three
  // value cells differ.
  LastChanged = 0;
  for (int row = 0; row < InspectorRowCount; ++row) {
    for (int order = 0; order < 2; ++order) {
      QString& cell = Values[size_t(row)][size_t(order)];
      if (cell == texts[size_t(row)][size_t(order)])
        continue;
      cell = texts[size_t(row)][size_t(order)];
      ++LastChanged;
      // Byte orders 0 and 1 are shown in columns 1 and 2, after the name column.
      const QModelIndex changed = index(row, order + 1);
      emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
  }
}

void InspectorModel::SetCharacterRowName(const QString& name) {
  CharacterName = name;
  const QModelIndex changed = index(int(InspectorRow::Character), NameColumn);
  emit dataChanged(changed, changed, {Qt::DisplayRole});
}

int InspectorModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : InspectorRowCount; }
int InspectorModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant InspectorModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
    return {};
  if (index.column() != NameColumn)
    return Text(index.row(), index.column());
  // Until a name is set, the character row shows its message name like the other rows.
  if (index.row() == int(InspectorRow::Character) && !CharacterName.isEmpty())
    return CharacterName;
  return FmtMessage(RowNameId(InspectorRow(index.row())));
}

QVariant InspectorModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return {};
  switch (section) {
  case NameColumn: return FmtMessage(MsgInspectorNameColumn);
  case LittleEndianColumn: return FmtMessage(MsgLittleEndian);
  // Any section other than the first two is labelled big-endian.
  default: return FmtMessage(MsgBigEndian);
  }
}

Qt::ItemFlags InspectorModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const InspectorRow row = InspectorRow(index.row());
  // A value that is shown can be written over; the character and LEB128 rows cannot.
  if (index.column() != NameColumn && WrittenAs(row) && !Text(index.row(), index.column()).isEmpty())
    flags |= Qt::ItemIsEditable;
  return flags;
}
