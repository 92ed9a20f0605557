/*
 * Item models for the preferences window's two genre tables, built on one list of ListData whose
 * item and name fill two columns. GenreTableModel reads the item as an on/off flag shown as a
 * check box, and changes it only through toggleRows. UserGenreTableModel shows the item as text,
 * edits names, and adds, removes and moves rows with Qt's begin/end notifications. Its drags carry
 * sorted row numbers in its own MIME type, and a drop moves those rows through moveRowsTo.
 */
#include "app/genre_table_models.h"

#include <algorithm>

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace tagwr::app {
namespace {

// A row's item is compared with kOn, so any text other than "on" reads as unchecked.
const QString kOn = QStringLiteral("on");
const QString kOff = QStringLiteral("off");

// Sorts the rows ascending, drops duplicates and drops rows outside 0..count-1: {3, 1, 3, -1, 9}
// with count 5 gives {1, 3}. Callers rely on both the order and every row being in range.
QList<int> sortedUnique(QList<int> rows, int count) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  rows.removeIf([count](int row) { return row < 0 || row >= count; });
  return rows;
}

}  // namespace

// ---- ListDataModel --------------------------------------------------------------

void ListDataModel::setRows(const QList<ListData>& rows) {
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

int ListDataModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListDataModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant ListDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == 0 ? QStringLiteral("Use") : QStringLiteral("Genre");
}

// ---- GenreTableModel --------------------------------------------------------------

void GenreTableModel::toggleRows(const QList<int>& rows) {
  // A row listed twice is toggled only once. Each row is reported on its own, with both columns.
  for (int row : sortedUnique(rows, static_cast<int>(rows_.size()))) {
    rows_[row].item = rows_[row].item == kOn ? kOff : kOn;
    emit dataChanged(index(row, 0), index(row, 1));
  }
}

QVariant GenreTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const ListData& row = rows_[index.row()];
  if (index.column() == 0 && role == Qt::CheckStateRole) {
    return row.item == kOn ? Qt::Checked : Qt::Unchecked;
  }
  if (index.column() == 1 && role == Qt::DisplayRole) return row.name;
  return {};
}

bool GenreTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
  // Only Qt::Checked counts as on, so Qt::PartiallyChecked turns the flag off. A flag that already
  // matches sends no signal, yet the call still returns true.
  const bool on = value.toInt() == Qt::Checked;
  if ((rows_[index.row()].item == kOn) != on) toggleRows({index.row()});
  return true;
}

Qt::ItemFlags GenreTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = ListDataModel::flags(index);
  if (index.column() == 0) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

// ---- UserGenreTableModel ------------------------------------------------------------

void UserGenreTableModel::setGenres(const QStringList& names) {
  QList<ListData> rows;
  for (int i = 0; i < names.size(); ++i) rows.append({QString::number(i), names[i]});
  setRows(rows);
}

int UserGenreTableModel::addRow() {
  const int row = static_cast<int>(rows_.size());
  beginInsertRows({}, row, row);
  // The new row's item is its row number when it was added; items are not renumbered later.
  rows_.append({QString::number(row), QString()});
  endInsertRows();
  return row;
}

void UserGenreTableModel::removeRowsAt(QList<int> rows) {
  rows = sortedUnique(rows, static_cast<int>(rows_.size()));
  // Removes from the highest row down, so the rows still to remove keep their numbers: removing 1
  // before 3 would shift row 3 to 2.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    beginRemoveRows({}, *it, *it);
    rows_.removeAt(*it);
    endRemoveRows();
  }
}

void UserGenreTableModel::removeEmptyRows(int keep) {
  QList<int> empty;
  for (int i = 0; i < rows_.size(); ++i) {
    if (i != keep && rows_[i].name.isEmpty()) empty.append(i);
  }
  removeRowsAt(empty);
}

QList<int> UserGenreTableModel::moveRowsTo(QList<int> rows, int destination) {
  const int count = static_cast<int>(rows_.size());
  rows = sortedUnique(rows, count);
  if (rows.isEmpty()) return {};
  destination = std::clamp(destination, 0, count);
  QList<ListData> moved;
  QList<ListData> kept;
  // Each moved row above the destination leaves a gap, so the insertion point drops by one for
  // each such row. Example: 5 rows, moving {1, 3} to 4. Kept holds rows 0, 2, 4 and insertAt is 4
  // - 2 = 2. The result is 0, 2, 1, 3, 4, and {2, 3} is returned.
  int insertAt = destination;
  for (int i = 0; i < count; ++i) {
    if (rows.contains(i)) {
      moved.append(rows_[i]);
      if (i < destination) --insertAt;
    } else {
      kept.append(rows_[i]);
    }
  }
  // One reset covers the whole move, so views lose their selection; the returned rows let the
  // caller select the moved rows again.
  beginResetModel();
  rows_ = kept;
  for (int i = 0; i < moved.size(); ++i) rows_.insert(insertAt + i, moved[i]);
  endResetModel();
  QList<int> placed;
  for (int i = 0; i < moved.size(); ++i) placed.append(insertAt + i);
  return placed;
}

int UserGenreTableModel::addITunesGenres() {
  const QStringList& builtIn = builtInUserGenres();
  int added = 0;
  for (int i = 0; i < builtIn.size(); ++i) {
    // Only an exact, case-sensitive name match counts as present. Each appended genre is signalled
    // as its own insertion.
    const bool present = std::any_of(rows_.begin(), rows_.end(),
                                     [&](const ListData& row) { return row.name == builtIn[i]; });
    if (present) continue;
    const int row = static_cast<int>(rows_.size());
    beginInsertRows({}, row, row);
    rows_.append({QString::number(i), builtIn[i]});
    endInsertRows();
    ++added;
  }
  return added;
}

QVariant UserGenreTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const ListData& row = rows_[index.row()];
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  return index.column() == 0 ? row.item : row.name;
}

bool UserGenreTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 1 || role != Qt::EditRole) return false;
  rows_[index.row()].name = value.toString();
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags UserGenreTableModel::flags(const QModelIndex& index) const {
  // The invalid index also accepts drops, so rows can be dropped on the empty area below the last
  // row. Only valid rows can be dragged, and only names can be edited.
  Qt::ItemFlags flags = ListDataModel::flags(index) | Qt::ItemIsDropEnabled;
  if (!index.isValid()) return flags;
  flags |= Qt::ItemIsDragEnabled;
  if (index.column() == 1) flags |= Qt::ItemIsEditable;
  return flags;
}

QStringList UserGenreTableModel::mimeTypes() const {
  return {QString::fromLatin1(TagwrightGenreListRowsPboardType)};
}

QMimeData* UserGenreTableModel::mimeData(const QModelIndexList& indexes) const {
  QList<int> rows;
  for (const QModelIndex& index : indexes) rows.append(index.row());
  // One entry per row, however many cells of that row are selected. Only row numbers travel, and
  // dropMimeData reads them against this model's rows.
  rows = sortedUnique(rows, static_cast<int>(rows_.size()));
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream << rows;
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(TagwrightGenreListRowsPboardType), bytes);
  return data;
}

bool UserGenreTableModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                          const QModelIndex&) const {
  // Only the private type is accepted; action, position and parent are not checked, because
  // dropMimeData maps any drop point to a row.
  return data != nullptr && data->hasFormat(QString::fromLatin1(TagwrightGenreListRowsPboardType));
}

bool UserGenreTableModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                       int column, const QModelIndex& parent) {
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  QList<int> rows;
  QDataStream stream(data->data(QString::fromLatin1(TagwrightGenreListRowsPboardType)));
  stream >> rows;
  int destination = row;
  // Row -1 means the drop landed on a row or on empty space. On a row, the dragged rows go in
  // front of it; on empty space, they go to the end.
  if (destination < 0) destination = parent.isValid() ? parent.row() : rowCount();
  emit rowsDropped(moveRowsTo(rows, destination));
  return false;
}

Qt::DropActions UserGenreTableModel::supportedDropActions() const { return Qt::MoveAction; }

}  // namespace tagwr::app
