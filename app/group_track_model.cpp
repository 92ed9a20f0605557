/*
 * A table model over plain TrackRow texts for the group window's track list. setRows replaces the
 * whole list, setRow refreshes one row, and setShowNewNames adds or drops the last column.
 */
#include "app/group_track_model.h"

namespace tagwr::app {

int GroupTrackModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GroupTrackModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // kNewName is the last column, so hiding it lowers the count by one and leaves the other column
  // numbers unchanged.
  return showNewNames_ ? kColumnCount : kColumnCount - 1;
}

QVariant GroupTrackModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  const TrackRow& r = row(index.row());
  switch (index.column()) {
    case kFileName:
      return r.fileName;
    case kTrack:
      return r.track;
    case kTitle:
      return r.title;
    case kArtist:
      return r.artist;
    case kAlbum:
      return r.album;
    case kResult:
      return r.result;
    case kNewName:
      return r.newName;
    default:
      return {};
  }
}

QVariant GroupTrackModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // The headers are listed in Column order, and section is checked against all seven, including
  // the hidden one.
  static const char* const kHeaders[] = {"File name", "Track",  "Title",   "Artist",
                                         "Album",     "Result", "New name"};
  return section >= 0 && section < kColumnCount ? QString::fromLatin1(kHeaders[section])
                                                : QVariant();
}

void GroupTrackModel::setRows(std::vector<TrackRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void GroupTrackModel::setRow(int row, TrackRow values) {
  // Rows out of range are ignored, and the change covers only the columns currently shown.
  if (row < 0 || row >= rowCount()) return;
  rows_[static_cast<std::size_t>(row)] = std::move(values);
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void GroupTrackModel::setShowNewNames(bool show) {
  if (show == showNewNames_) return;
  // A reset is used because the column count changes.
  beginResetModel();
  showNewNames_ = show;
  endResetModel();
}

}  // namespace tagwr::app
