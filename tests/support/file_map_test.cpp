/*
 * Tests MappedFile, which maps a file's bytes into memory so they can be read and changed without
 * the changes reaching the file. The tests check the bytes past the end of the file, how missing
 * and empty files are reported through error(), and that moving the object hands the mapping over.
 */
#include "support/file_map.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::readBytes;
using testing::ScratchFolder;
using testing::writeBytes;

TEST(MappedFile, ChangesStayInMemoryAndZerosFollowTheEnd) {
  ScratchFolder dir;
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // A size of whole pages is the case where the file itself leaves no slack.
  for (std::size_t size : {std::size_t{10}, page, 2 * page + 3}) {
    SCOPED_TRACE(size);
    std::string bytes(size, 'a');
    bytes[0] = 'S';
    writeBytes(dir / "f", bytes);
    MappedFile map;
    ASSERT_TRUE(map.map(dir / "f"));
    EXPECT_EQ(map.size(), size);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(map.data()), size), bytes);
    // A whole page beyond the file's size must read as zero, even when the size is an exact number
    // of pages.
    for (std::size_t i = size; i < size + page; ++i) ASSERT_EQ(map.data()[i], 0) << i;
    map.data()[0] = 'X';
    // Writing one byte past the end must be allowed, and neither write may reach the file on disk.
    map.data()[size] = 'Y';
    EXPECT_EQ(readBytes(dir / "f"), bytes);
  }
}

TEST(MappedFile, MissingAndEmptyFilesAreNotMapped) {
  ScratchFolder dir;
  MappedFile map;
  EXPECT_FALSE(map.map(dir / "none"));
  EXPECT_EQ(map.error(), ENOENT);
  writeBytes(dir / "empty", "");
  EXPECT_FALSE(map.map(dir / "empty"));
  // An empty file is not mapped, but this is not an error, so error() is 0 rather than an errno.
  EXPECT_EQ(map.error(), 0);
  EXPECT_FALSE(map.isMapped());
}

TEST(MappedFile, MoveHandsOverTheMapping) {
  ScratchFolder dir;
  writeBytes(dir / "f", "content");
  MappedFile first;
  ASSERT_TRUE(first.map(dir / "f"));
  MappedFile second = std::move(first);
  EXPECT_FALSE(first.isMapped());
  ASSERT_TRUE(second.isMapped());
  EXPECT_EQ(second.data()[0], 'c');
}

}  // namespace
}  // namespace tagwr
