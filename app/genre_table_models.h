// The two genre tables of the preferences window as item models, so that
// their editing rules run without a view.
//
// GenreTableModel: the 80 ID3v1 genres with an on/off flag each; a flag is
// toggled (double click, or the check box of the first column), names are
// fixed. UserGenreTableModel: the user's own V2 genres; rows are added with
// an empty name and edited, removed, reordered by dragging (the drag carries
// the dragged row numbers under TagwrightGenreListRowsPboardType), and the
// built-in user genres can be appended once. A row whose name is left empty
// is removed when the selection moves on.
//
// Threading: main thread only, like every model.
#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "app/preferences_form.h"

namespace tagwr::app {

// The private drag type of the user genre table.
inline constexpr char TagwrightGenreListRowsPboardType[] =
    "application/x-tagwright-genre-list-rows";

// Rows of ListData shown in two columns: the item and the name.
class ListDataModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void setRows(const QList<ListData>& rows);
  const QList<ListData>& rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 protected:
  QList<ListData> rows_;
};

class GenreTableModel : public ListDataModel {
  Q_OBJECT

 public:
  using ListDataModel::ListDataModel;

  // Each listed row's flag flips between "on" and "off" (a flag of any
  // other text becomes "on").
  void toggleRows(const QList<int>& rows);

  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
};

class UserGenreTableModel : public ListDataModel {
  Q_OBJECT

 public:
  using ListDataModel::ListDataModel;

  // The user's genres, each row's item its position.
  void setGenres(const QStringList& names);
  // Appends a row with an empty name; returns its row.
  int addRow();
  // Removes the listed rows.
  void removeRowsAt(QList<int> rows);
  // Removes every row whose name is empty, except row `keep` (the row the
  // selection moved to, which may have been added for editing).
  void removeEmptyRows(int keep = -1);
  // Moves the listed rows, in their order, in front of the row that was at
  // `destination` (the end for rowCount() or more). Returns the rows they
  // now occupy.
  QList<int> moveRowsTo(QList<int> rows, int destination);
  // Appends each built-in user genre that no row holds yet, its item being
  // its position in the built-in list. Returns the number of rows added.
  int addITunesGenres();

  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  // Moves the dragged rows itself and answers false, so that the view does
  // not remove the rows it dragged; rowsDropped() names where they went.
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;
  Qt::DropActions supportedDropActions() const override;

 signals:
  void rowsDropped(const QList<int>& rows);
};

}  // namespace tagwr::app
