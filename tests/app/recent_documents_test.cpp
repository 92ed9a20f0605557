/*
 * Checks RecentDocuments on a QSettings file in a scratch folder. The list is kept newest first
 * without duplicates and shows at most seven paths that still name files. The store keeps up to
 * kStoredRecentDocuments, so older entries move into view when newer files vanish. reopenStore
 * gives a fresh QSettings on the same file, as the next run would.
 */
#include "app/splash/recent_documents.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "tests/testing/scratch_folder.h"

namespace tagwr::app {
namespace {

class RecentDocumentsTest : public ::testing::Test {
 protected:
  RecentDocumentsTest() { reopenStore(); }

  // A new store on the same file, as the next run of the program has.
  void reopenStore() {
    store_.reset();
    store_ = std::make_unique<QSettings>(QString::fromStdString(scratch_ / "Tagwright.conf"),
                                         QSettings::NativeFormat);
  }
  QString track(const std::string& name) {
    // Each track is a real file, since paths() shows only existing files.
    return QString::fromStdString(scratch_.write(name, "ID3"));
  }
  QStringList tracks(int count) {
    QStringList made;
    for (int i = 0; i < count; ++i) made.append(track("t" + std::to_string(i) + ".mp3"));
    return made;
  }

  tagwr::testing::ScratchFolder scratch_;
  std::unique_ptr<QSettings> store_;
};

TEST_F(RecentDocumentsTest, NewestFirstAndAddingAgainMovesToTheFront) {
  const QStringList made = tracks(3);
  RecentDocuments recent(*store_);
  for (const QString& path : made) recent.add(path);
  EXPECT_EQ(recent.paths(), (QStringList{made[2], made[1], made[0]}));

  recent.add(made[0]);
  EXPECT_EQ(recent.paths(), (QStringList{made[0], made[2], made[1]}));
}

TEST_F(RecentDocumentsTest, ShowsAtMostSevenButRemembersOlderOnesBehindMissingFiles) {
  const QStringList made = tracks(9);
  RecentDocuments recent(*store_);
  for (const QString& path : made) recent.add(path);
  EXPECT_EQ(recent.paths(),
            (QStringList{made[8], made[7], made[6], made[5], made[4], made[3], made[2]}));

  // Two of the newest disappear: the next older ones move up into view.
  ASSERT_TRUE(QFile::remove(made[8]));
  ASSERT_TRUE(QFile::remove(made[6]));
  // made[1] and made[0] were still stored, so paths() skips missing files each time it is called
  // rather than fixing seven when they are added.
  EXPECT_EQ(recent.paths(),
            (QStringList{made[7], made[5], made[4], made[3], made[2], made[1], made[0]}));
}

TEST_F(RecentDocumentsTest, StoredListIsBounded) {
  const QStringList made = tracks(kStoredRecentDocuments + 5);
  RecentDocuments recent(*store_);
  for (const QString& path : made) recent.add(path);
  const QStringList stored = store_->value(QStringLiteral("Recent documents")).toStringList();
  // Five adds past the bound leave exactly the bound, with the last added at the front, so the
  // oldest fall off.
  ASSERT_EQ(stored.size(), kStoredRecentDocuments);
  EXPECT_EQ(stored.front(), made.back());
}

TEST_F(RecentDocumentsTest, RelativePathsAreStoredAbsoluteAndFoldersAreNotShown) {
  const QString made = track("song.mp3");
  ASSERT_TRUE(QDir(QString::fromStdString(scratch_.path())).mkdir(QStringLiteral("folder.mp3")));
  const QString savedCurrent = QDir::currentPath();
  // The current folder is changed only around the adds, so song.mp3 resolves against the scratch
  // folder. It is restored before any check can return early.
  QDir::setCurrent(QString::fromStdString(scratch_.path()));
  RecentDocuments recent(*store_);
  recent.add(QStringLiteral("song.mp3"));
  recent.add(QStringLiteral("folder.mp3"));
  // A folder and an empty path are added too, yet only the one file appears.
  recent.add(QString());
  QDir::setCurrent(savedCurrent);
  EXPECT_EQ(recent.paths(), QStringList{QFileInfo(made).absoluteFilePath()});
}

TEST_F(RecentDocumentsTest, SurvivesANewStoreOnTheSameFile) {
  // One entry and several, and names with the store's list separator and
  // quotes in them.
  const QStringList made = {track("Live, 1999.mp3"), track("say \"hi\".mp3"), track("a.mp3")};
  const std::vector<QStringList> lists = {{made[0]}, {made[2], made[1], made[0]}};
  for (const QStringList& newestFirst : lists) {
    store_->clear();
    {
      RecentDocuments recent(*store_);
      // Adding in reverse makes the first of newestFirst the newest. The inner scope ends
      // RecentDocuments before reopenStore destroys its store.
      for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) recent.add(*it);
    }
    reopenStore();
    EXPECT_EQ(RecentDocuments(*store_).paths(), newestFirst);
  }
}

}  // namespace
}  // namespace tagwr::app
