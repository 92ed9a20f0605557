// Opening only regular files: a FIFO, a folder or a device under a track's
// name is refused at once instead of blocking the process, and a link to a
// regular file still opens.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/testing/scratch_folder.h"
#include "support/file.h"

namespace tagwr {
namespace {

using testing::ScratchFolder;

struct OpenCase {
  const char* name;  // under the scratch folder
  int flags;
  bool opens;
  int error;  // when refused
};

TEST(RegularFile, OpensOnlyRegularFilesWithoutBlocking) {
  ScratchFolder folder;
  testing::writeBytes(folder / "track.mp3", "ID3");
  ASSERT_EQ(mkfifo((folder / "fifo.mp3").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((folder / "folder.mp3").c_str(), 0700), 0);
  ASSERT_EQ(symlink("track.mp3", (folder / "link.mp3").c_str()), 0);
  ASSERT_EQ(symlink("fifo.mp3", (folder / "fifolink.mp3").c_str()), 0);

  // Without O_NONBLOCK every FIFO case would hang in open(2): no writer
  // (O_RDONLY) or no reader (O_WRONLY) ever comes.
  const OpenCase cases[] = {
      {"track.mp3", O_RDONLY, true, 0},
      {"link.mp3", O_RDWR, true, 0},
      {"fifo.mp3", O_RDONLY, false, kNotRegularFile},
      {"fifo.mp3", O_RDWR, false, kNotRegularFile},
      {"fifolink.mp3", O_RDONLY, false, kNotRegularFile},
      {"folder.mp3", O_RDONLY, false, EISDIR},
      {"missing.mp3", O_RDONLY, false, ENOENT},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " flags " + std::to_string(c.flags));
    File file;
    EXPECT_EQ(file.openRegular(folder / c.name, c.flags), c.opens);
    EXPECT_EQ(file.isOpen(), c.opens);
    if (!c.opens) {
      EXPECT_EQ(file.error(), c.error);
    }
  }
  File device;
  EXPECT_FALSE(device.openRegular("/dev/null", O_RDWR));
  EXPECT_EQ(device.error(), kNotRegularFile);
}

TEST(RegularFile, OpenedFileBlocksAgainAndReads) {
  ScratchFolder folder;
  testing::writeBytes(folder / "track.mp3", "ID3 bytes");
  File file;
  ASSERT_TRUE(file.openRegular(folder / "track.mp3", O_RDONLY));
  EXPECT_EQ(fcntl(file.fd(), F_GETFL) & O_NONBLOCK, 0);
  char buffer[9];
  EXPECT_EQ(file.read(buffer, sizeof buffer), sizeof buffer);
}

TEST(RegularFile, StreamsRefuseFifosForReadingAndWriting) {
  ScratchFolder folder;
  ASSERT_EQ(mkfifo((folder / "out.xml").c_str(), 0600), 0);
  for (StreamTarget target : {StreamTarget::kRegularFile, StreamTarget::kRegularOrDevice}) {
    for (const char* mode : {"rb", "wb+", "ab+"}) {
      SCOPED_TRACE(mode);
      errno = 0;
      EXPECT_EQ(openStream(folder / "out.xml", mode, target), nullptr);
      EXPECT_EQ(errno, kNotRegularFile);
    }
  }
  // A device is something to write out to, never a picture to read.
  EXPECT_EQ(openStream("/dev/null", "rb", StreamTarget::kRegularFile), nullptr);
  std::FILE* device = openStream("/dev/null", "wb+", StreamTarget::kRegularOrDevice);
  ASSERT_NE(device, nullptr);
  std::fclose(device);
  std::FILE* created = openStream(folder / "new.csv", "ab+", StreamTarget::kRegularOrDevice);
  ASSERT_NE(created, nullptr);
  EXPECT_GE(std::fputs("row\n", created), 0);
  std::fclose(created);
  EXPECT_EQ(testing::readBytes(folder / "new.csv"), "row\n");
}

}  // namespace
}  // namespace tagwr
