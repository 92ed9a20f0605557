#include "support/save_journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/file.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

class SaveJournal : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TAGWR_JOURNAL");
    if (old != nullptr) saved_ = old;
    setenv("TAGWR_JOURNAL", journal_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_.empty()) {
      unsetenv("TAGWR_JOURNAL");
    } else {
      setenv("TAGWR_JOURNAL", saved_.c_str(), 1);
    }
  }

  testing::ScratchFolder folder_;
  std::string journal_ = folder_ / "journal";
  std::string saved_;
};

TEST_F(SaveJournal, KeepsTheNewestRecordsWithinItsLimit) {
  constexpr std::size_t kRegion = 512 * 1024;
  const std::string path = folder_ / "big";
  testing::writeBytes(path, std::string(kRegion + 100, 'a'));
  File file;
  ASSERT_TRUE(file.open(path, O_RDWR));
  const int saves = static_cast<int>(3 * kJournalLimit / (2 * kRegion));
  for (int i = 0; i < saves; ++i) {
    InPlaceWrite write;
    write.offset = 50;
    write.newBytes.assign(kRegion, static_cast<std::uint8_t>('b' + i % 20));
    ASSERT_EQ(InPlaceResult::kWritten, writeInPlace(file, path, write)) << i;
    struct stat status {};
    ASSERT_EQ(0, stat(journal_.c_str(), &status));
    // Pruning runs once the journal outgrows the limit by the last record.
    EXPECT_LE(static_cast<std::uint64_t>(status.st_size), kJournalLimit + 2 * kRegion + 4096);
  }
  const std::vector<JournalRecord> history = journalHistory(path);
  ASSERT_FALSE(history.empty());
  EXPECT_LT(history.size(), static_cast<std::size_t>(saves)) << "the oldest were pruned";
  EXPECT_EQ(std::vector<std::uint8_t>(kRegion, 'b' + (saves - 1) % 20), history.back().newBytes);
  for (const JournalRecord& record : history) EXPECT_EQ(JournalState::kComplete, record.state);
}

TEST_F(SaveJournal, UnchangedBytesAreNotWrittenOrRecorded) {
  const std::string path = folder_ / "same";
  testing::writeBytes(path, "0123456789");
  File file;
  ASSERT_TRUE(file.open(path, O_RDWR));
  InPlaceWrite write;
  write.offset = 2;
  write.newBytes = {'2', '3', '4'};
  EXPECT_EQ(InPlaceResult::kWritten, writeInPlace(file, path, write));
  EXPECT_TRUE(journalHistory(path).empty());
  write.offset = 9;
  EXPECT_EQ(InPlaceResult::kJournalUnavailable, writeInPlace(file, path, write))
      << "beyond the end";
  EXPECT_EQ("0123456789", testing::readBytes(path));
}

TEST_F(SaveJournal, AJournalThatIsNoJournalIsNotUsed) {
  testing::writeBytes(journal_, "something else entirely");
  const std::string path = folder_ / "track";
  testing::writeBytes(path, "0123456789");
  File file;
  ASSERT_TRUE(file.open(path, O_RDWR));
  InPlaceWrite write;
  write.newBytes = {'x'};
  EXPECT_EQ(InPlaceResult::kJournalUnavailable, writeInPlace(file, path, write));
  EXPECT_EQ("0123456789", testing::readBytes(path));
  EXPECT_EQ("something else entirely", testing::readBytes(journal_));
}

}  // namespace
}  // namespace tagwr
