// The group window's track list: one row per track with its file name,
// track number, title, artist, album, the result of the last update and,
// with "Rename updated file" on, the name the update will give the file.
// The rows are plain texts: the controller builds them from the tracks
// when it may touch them, and from the worker's snapshots while an update
// runs, so the list never reads a track another thread is writing.
//
// Threading: main thread only.
#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QString>

namespace tagwr::app {

struct TrackRow {
  QString fileName;
  QString track;
  QString title;
  QString artist;
  QString album;
  QString result;
  QString newName;
};

class GroupTrackModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kFileName, kTrack, kTitle, kArtist, kAlbum, kResult, kNewName, kColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void setRows(std::vector<TrackRow> rows);
  void setRow(int row, TrackRow values);
  // The new-name column is shown only while "Rename updated file" is on.
  void setShowNewNames(bool show);
  bool showsNewNames() const { return showNewNames_; }
  const TrackRow& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<TrackRow> rows_;
  bool showNewNames_ = false;
};

}  // namespace tagwr::app
