/*
 * Drives the built-in and user genre table models through their public calls alone. Each test
 * starts a fresh model, fills it with setRows or setGenres and compares whole row lists, so both
 * order and item text count. The names helper reduces a user model to its name column for those
 * comparisons.
 */
#include "app/genre_table_models.h"

#include <gtest/gtest.h>

#include <memory>

#include <QMimeData>

namespace tagwr::app::testing {
namespace {

QStringList names(const UserGenreTableModel& model) {
  QStringList list;
  for (const ListData& row : model.rows()) list.append(row.name);
  return list;
}

TEST(GenreTableModel, TogglingFlipsEachSelectedFlag) {
  GenreTableModel model;
  model.setRows({{"on", "Acid"}, {"off", "Blues"}, {"maybe", "Jazz"}});
  // Any item other than "on" counts as off, so "maybe" becomes "on" as well.
  model.toggleRows({0, 1, 2, 2, 7});  // duplicates and rows out of range count once or not at all
  EXPECT_EQ(model.rows(), (QList<ListData>{{"off", "Acid"}, {"on", "Blues"}, {"on", "Jazz"}}));
  // The check box of the first column is the same flag.
  EXPECT_EQ(model.data(model.index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
  // The check-state role writes "off" back into the row's item text.
  model.setData(model.index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_EQ(model.rows()[1].item, "off");
  EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}

TEST(UserGenreTableModel, RowsAreAddedEditedAndRemoved) {
  UserGenreTableModel model;
  model.setGenres({"Chill", "Lounge", "Dub"});
  // setGenres numbers the rows from 0, so the third genre carries item "2".
  EXPECT_EQ(model.rows()[2], (ListData{"2", "Dub"}));
  const int row = model.addRow();
  EXPECT_EQ(row, 3);
  EXPECT_TRUE(model.flags(model.index(row, 1)) & Qt::ItemIsEditable);
  EXPECT_EQ(model.rows()[row].name, "");

  // A row left empty goes when the selection moves on, but not the one the
  // selection moved to.
  const int second = model.addRow();
  // second is row 4: the empty row 3 goes, and row 4 shifts down to row 3, which the edit below
  // names.
  model.removeEmptyRows(second);
  EXPECT_EQ(names(model), (QStringList{"Chill", "Lounge", "Dub", ""}));
  model.setData(model.index(3, 1), "Ambient", Qt::EditRole);
  model.removeEmptyRows();
  EXPECT_EQ(names(model), (QStringList{"Chill", "Lounge", "Dub", "Ambient"}));

  // Indexes are taken before any removal, so 0 and 2 are Chill and Dub.
  model.removeRowsAt({0, 2});
  EXPECT_EQ(names(model), (QStringList{"Lounge", "Ambient"}));
}

TEST(UserGenreTableModel, MovingRowsKeepsTheirOrderAndNamesWhereTheyWent) {
  struct Case {
    QList<int> rows;
    int destination;
    QStringList expected;
    QList<int> placed;
  };
  // Destinations count rows before the move. For example, {3, 1} to 0 lifts D and B, puts them
  // ahead of A in list order B, D, and returns their new rows {0, 1}. A destination of 99 places
  // the rows at the end.
  const Case cases[] = {
      {{0}, 3, {"B", "C", "A", "D", "E"}, {2}},
      {{3, 1}, 0, {"B", "D", "A", "C", "E"}, {0, 1}},
      {{0, 4}, 2, {"B", "A", "E", "C", "D"}, {1, 2}},
      {{2}, 99, {"A", "B", "D", "E", "C"}, {4}},
      {{1}, 1, {"A", "B", "C", "D", "E"}, {1}},
  };
  for (const Case& c : cases) {
    UserGenreTableModel model;
    model.setGenres({"A", "B", "C", "D", "E"});
    EXPECT_EQ(model.moveRowsTo(c.rows, c.destination), c.placed) << c.destination;
    EXPECT_EQ(names(model), c.expected) << c.destination;
  }
}

TEST(UserGenreTableModel, ADragCarriesTheRowNumbersUnderThePrivateType) {
  UserGenreTableModel model;
  model.setGenres({"A", "B", "C", "D"});
  std::unique_ptr<QMimeData> data(
      model.mimeData({model.index(2, 1), model.index(0, 1), model.index(2, 0)}));
  EXPECT_EQ(model.mimeTypes(), QStringList{TagwrightGenreListRowsPboardType});
  ASSERT_TRUE(data->hasFormat(TagwrightGenreListRowsPboardType));
  QList<int> dropped;
  QObject::connect(&model, &UserGenreTableModel::rowsDropped,
                   [&](const QList<int>& rows) { dropped = rows; });
  // The model moves the rows itself and tells the view not to remove them.
  EXPECT_FALSE(model.dropMimeData(data.get(), Qt::MoveAction, 4, 0, {}));
  EXPECT_EQ(names(model), (QStringList{"B", "D", "A", "C"}));
  EXPECT_EQ(dropped, (QList<int>{2, 3}));

  QMimeData text;
  text.setText("A");
  EXPECT_FALSE(model.canDropMimeData(&text, Qt::MoveAction, 0, 0, {}));
}

TEST(UserGenreTableModel, ITunesGenresAreAddedOnce) {
  UserGenreTableModel model;
  model.setGenres({"Rock", "Chill"});
  // Added rows run from position 0 to 24, which is 25 names, but only 24 rows come, so one name
  // already held is skipped.
  EXPECT_EQ(model.addITunesGenres(), 24);
  ASSERT_EQ(model.rowCount(), 26);
  // Each added row carries its position in the built-in list.
  EXPECT_EQ(model.rows()[2], (ListData{"0", "Alternative"}));
  EXPECT_EQ(model.rows().last(), (ListData{"24", "World"}));
  EXPECT_EQ(model.addITunesGenres(), 0);
  EXPECT_EQ(model.rowCount(), 26);
}

}  // namespace
}  // namespace tagwr::app::testing
