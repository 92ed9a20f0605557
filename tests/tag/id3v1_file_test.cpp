/*
 * Tests reading, saving and removing the ID3v1 block in a real file, and removing an APEv2 tag
 * placed before it. Each test writes generated MPEG frames, sometimes followed by an APE tag or a
 * block, into a scratch folder. It then points the track object at that file as the opener would
 * and checks the exact bytes afterwards. FaultFileSystem, installed for a scope by
 * ScopedFileSystem, injects failures into chosen calls to reach each error path, and LogCapture
 * checks the messages. saveV1 and removeV1 take an options struct (path, trim, removeApe,
 * keepDates) and return a kV1 status code, while loadV1, writeV1 and findApeTag are called
 * directly for lower-level cases.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/file.h"
#include "support/file_info.h"
#include "support/strings.h"
#include "tag/ape_tag.h"
#include "tag/id3_tag.h"
#include "tag/id3v1.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/mpeg_frames.h"
#include "tests/testing/read_only_path.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::LogCapture;
using testing::readBytes;
using testing::ScratchFolder;
using testing::writeBytes;

// text must be no longer than size; the rest of the field is filled with zero bytes.
std::string pad(const std::string& text, std::size_t size) {
  return text + std::string(size - text.size(), '\0');
}

// Artist, album and year are fixed, so cases vary only title, comment, track and genre.
std::string block(const std::string& title, const std::string& comment29, int track, int genre) {
  std::string bytes =
      "TAG" + pad(title, 30) + pad("Artist", 30) + pad("Album", 30) + "2001" + pad(comment29, 29);
  bytes += static_cast<char>(track);
  bytes += static_cast<char>(genre);
  return bytes;
}

std::string le32(std::uint32_t value) {
  std::string bytes;
  // Low byte first: 0x80000000 becomes 00 00 00 80.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// An APEv2 tag: header, one item, footer. `preamble` lets a test vary the
// case of "APETAGEX".
std::string apeTag(bool withHeader, const std::string& preamble = "APETAGEX") {
  const std::string value = "Ape Song";
  // One item: the value length, the item flags, the key, a zero byte and the value, 4 + 4 + 5 + 1
  // + 8 = 22 bytes.
  const std::string items = le32(value.size()) + le32(0) + "Title" + '\0' + value;
  // The size counts the items and the 32-byte footer but not the header, so here it is 22 + 32 =
  // 54.
  const std::uint32_t size = static_cast<std::uint32_t>(items.size() + 32);
  // The top flag bit marks a tag with a header, and bit 29 is set only on the header frame.
  const std::uint32_t hasHeader = withHeader ? 0x80000000u : 0;
  auto frame = [&](std::uint32_t flags) {
    // Each 32-byte frame holds the preamble, version 2000, size, an item count of 1, the flags and
    // eight zero bytes.
    return preamble + le32(2000) + le32(size) + le32(1) + le32(flags) + std::string(8, '\0');
  };
  std::string tag;
  if (withHeader) tag += frame(hasHeader | 0x20000000u);
  return tag + items + frame(hasHeader);
}

// Stand-in audio: four MPEG-1 Layer III frames, each body its own byte.
std::string audio() {
  return testing::mpegFrames(4, {.original = true, .fill = 1, .numbered = true});
}

class V1FileTest : public ::testing::Test {
 protected:
  void SetUp() override { path_ = dir_ / "track.mp3"; }

  // A track object on `path_` holding `tag`, as the opener would leave it.
  void prepare(const std::string& content) {
    // Replaces the whole file on each call, so a loop can reuse the fixture for every case.
    writeBytes(path_, content);
    track_.ismp3 = true;
    // ismp3 and path are what saveV1 and removeV1 check before touching the file.
    track_.path = duplicateText(path_.c_str());
  }
  void setV1(const char* title, const char* comment, int track, int genre) {
    V1Tag& v1 = track_.v1data;
    // Cleared first so that fields from an earlier case do not remain.
    v1.clear();
    std::strcpy(v1.title, title);
    std::strcpy(v1.artist, "Artist");
    std::strcpy(v1.album, "Album");
    std::strcpy(v1.year, "2001");
    std::strcpy(v1.comment, comment);
    v1.track = static_cast<std::uint8_t>(track);
    v1.genre = static_cast<std::uint8_t>(genre);
    v1.enabled = true;
  }

  ScratchFolder dir_;
  std::string path_;
  ID3Tag track_;
};

TEST_F(V1FileTest, LoadReadsTheLastBlockWithoutMovingThePosition) {
  prepare(audio() + block("Song", "Note", 9, 17));
  File file;
  ASSERT_TRUE(file.open(path_, O_RDONLY));
  // The position is moved away from the end, so the test shows that loadV1 puts it back.
  ASSERT_EQ(file.seek(10), 10);
  EXPECT_TRUE(track_.loadV1(file));
  EXPECT_EQ(file.tell(), 10);
  EXPECT_TRUE(track_.v1loaded);
  EXPECT_STREQ(track_.v1data.title, "Song");
  EXPECT_STREQ(track_.v1data.comment, "Note");
  EXPECT_EQ(track_.v1data.track, 9);

  // Through a stdio stream as well.
  ID3Tag other;
  std::FILE* stream = std::fopen(path_.c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(other.loadV1(stream));
  std::fclose(stream);
  EXPECT_STREQ(other.v1data.title, "Song");
}

// Without a valid block, loadV1 still succeeds and logs nothing, and it leaves loaded and enabled
// false and the old fields untouched.
TEST_F(V1FileTest, LoadLeavesTheTagAloneWithoutABlock) {
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"lower-case tag", audio() + "tag" + block("Song", "", 1, 1).substr(3)},
      {"no block", audio()},
      {"shorter than a block", "TAG short"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(c.content);
    setV1("Kept", "", 3, 4);
    track_.v1data.enabled = false;
    track_.v1loaded = false;
    File file;
    ASSERT_TRUE(file.open(path_, O_RDONLY));
    LogCapture log;
    EXPECT_TRUE(track_.loadV1(file));
    EXPECT_FALSE(track_.v1loaded);
    EXPECT_FALSE(track_.v1data.enabled);
    EXPECT_STREQ(track_.v1data.title, "Kept");
    EXPECT_TRUE(log.lines().empty()) << log.all();
  }
}

TEST_F(V1FileTest, LoadFailureIsLogged) {
  prepare(audio() + block("Song", "", 1, 1));
  File file;
  ASSERT_TRUE(file.open(path_, O_RDONLY));
  FaultFileSystem faults;
  ScopedFileSystem scope(faults);
  // The armed pread fails with EIO, so loadV1 returns false and logs the system error text.
  faults.arm({FsCall::kPread, 1, EIO});
  LogCapture log;
  EXPECT_FALSE(track_.loadV1(file));
  EXPECT_FALSE(track_.v1loaded);
  EXPECT_TRUE(log.has("Failed to load the V1 tag (error: Input/output error)")) << log.all();
}

// An existing block is overwritten in place; otherwise a new one is appended, even after a
// lower-case mark or to a file shorter than 128 bytes.
TEST_F(V1FileTest, SaveOverwritesAnExistingBlockOrAppends) {
  struct Case {
    const char* name;
    std::string before;
    std::string kept;  // bytes in front of the new block
  };
  const Case cases[] = {
      {"existing block", audio() + block("Old", "Old note", 1, 1), audio()},
      {"no block", audio(), audio()},
      {"lower-case tag is not a block", audio() + "tag" + std::string(125, 'x'),
       audio() + "tag" + std::string(125, 'x')},
      {"file shorter than a block", "short", "short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(c.before);
    setV1("New", "New note", 7, 20);
    LogCapture log;
    EXPECT_EQ(track_.saveV1({}), kV1Done);
    EXPECT_EQ(readBytes(path_), c.kept + block("New", "New note", 7, 20));
    EXPECT_TRUE(log.has("Updating ID3 V1 to track: " + path_)) << log.all();
  }
}

// Values the block cannot hold as they are must not fail the verification:
// a 29-character comment beside a track, track 0, genres outside the table.
TEST_F(V1FileTest, SaveVerifiesAgainstWhatTheBlockHolds) {
  const char k29[] = "abcdefghijklmnopqrstuvwxyz012";
  struct Case {
    const char* name;
    const char* comment;
    int track;
    int genre;
    std::string written;
  };
  // A 29-character comment beside a track is cut to 28, track 255 is written as 0, and genres 255
  // and 200 are written unchanged; each case must still pass verification.
  const Case cases[] = {
      {"long comment and a track", k29, 5, 1, block("T", std::string(k29, 28), 5, 1)},
      {"track 0", "c", 0, 1, block("T", "c", 0, 1)},
      {"track 255", "c", 255, 1, block("T", "c", 0, 1)},
      {"genre unset", "c", 1, 255, block("T", "c", 1, 255)},
      {"genre beyond the table", "c", 1, 200, block("T", "c", 1, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(audio());
    setV1("T", c.comment, c.track, c.genre);
    EXPECT_EQ(track_.saveV1({}), kV1Done);
    EXPECT_EQ(readBytes(path_).substr(audio().size()), c.written);
  }
}

TEST_F(V1FileTest, SaveTrimsWhenAsked) {
  prepare(audio());
  setV1("  Spaced  ", "note ", 2, 3);
  // With trim on, white space at the ends of each field is removed in the written block.
  EXPECT_EQ(track_.saveV1({.trim = true}), kV1Done);
  EXPECT_EQ(readBytes(path_).substr(audio().size()), block("Spaced", "note", 2, 3));
}

// A file system that changes one byte of every 128-byte write, as a failing
// disk might.
class CorruptingFileSystem : public FaultFileSystem {
 public:
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    std::string bytes(static_cast<const char*>(buffer), count);
    // The fourth byte of a block is the first title byte, so the block on disk differs from the
    // one built.
    if (count == kV1BlockSize) bytes[3] = 'X';
    return FaultFileSystem::pwrite(fd, bytes.data(), count, offset);
  }
};

TEST_F(V1FileTest, SaveReportsABlockThatDidNotArriveAsWritten) {
  prepare(audio());
  setV1("Title", "", 1, 1);
  CorruptingFileSystem disk;
  ScopedFileSystem scope(disk);
  LogCapture log;
  // saveV1 reads the block back and compares it, and the mismatch is logged with field code 103
  // and the field name.
  EXPECT_EQ(track_.saveV1({}), kV1VerifyFailed);
  EXPECT_TRUE(log.has("Title: 'Title' <> 'Xitle'")) << log.all();
  EXPECT_TRUE(log.has("Failed to verify the saved V1 tag data in '" + path_ + "' (103:Title)"))
      << log.all();
}

TEST_F(V1FileTest, FailedPlainWritePutsBackWhatWasThere) {
  struct Case {
    const char* name;
    std::string before;
    FaultFileSystem::Fault fault;
    const char* line;
  };
  const std::string withBlock = audio() + block("Old", "", 1, 1);
  // A refused write or a failed fstat is reported with pos 0, and a write cut short with pos 64.
  const Case cases[] = {
      {"overwrite refused",
       withBlock,
       {FsCall::kPwrite, 1, ENOSPC},
       "Failed to save the version 1 tag data (pos 0)"},
      {"overwrite cut short",
       withBlock,
       {FsCall::kPwrite, 1, EIO, true},
       "Failed to save the version 1 tag data (pos 64)"},
      {"append cut short",
       audio(),
       {FsCall::kPwrite, 1, ENOSPC, true},
       "Failed to save the version 1 tag data (pos 64)"},
      {"size unknown",
       withBlock,
       {FsCall::kFstat, 1, EIO},
       "Failed to save the version 1 tag data (pos 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(c.before);
    setV1("New", "", 2, 2);
    // saveV1 writes over a block behind the save journal (see
    // save_in_place_test.cpp); writeV1 is the plain write it falls back on.
    File file;
    ASSERT_TRUE(file.open(path_, O_RDWR));
    FaultFileSystem faults;
    ScopedFileSystem scope(faults);
    faults.arm(c.fault);
    LogCapture log;
    EXPECT_EQ(track_.writeV1(file, false), kV1WriteFailed);
    EXPECT_TRUE(log.has(c.line)) << log.all();
    file.close();
    // After any failure the file must hold exactly its old bytes, so a short append is cut back
    // and a partly overwritten block is put back.
    EXPECT_EQ(readBytes(path_), c.before);
  }
}

// A track that is not MP3, or has no path, is refused with kV1NotMp3 before the file is touched,
// and removeApe then returns false.
TEST_F(V1FileTest, NotAnMp3TrackOrNoPathGivesOne) {
  prepare(audio());
  setV1("T", "", 1, 1);
  track_.ismp3 = false;
  EXPECT_EQ(track_.saveV1({}), kV1NotMp3);
  EXPECT_EQ(track_.removeV1({}), kV1NotMp3);
  EXPECT_FALSE(track_.removeApe());
  track_.ismp3 = true;
  track_.path.reset();
  EXPECT_EQ(track_.saveV1({}), kV1NotMp3);
  EXPECT_EQ(track_.removeV1({}), kV1NotMp3);
  EXPECT_EQ(readBytes(path_), audio());
  // An explicit path serves a track without one.
  EXPECT_EQ(track_.saveV1({.path = path_.c_str()}), kV1Done);
  EXPECT_EQ(readBytes(path_), audio() + block("T", "", 1, 1));
}

TEST_F(V1FileTest, RemoveCutsTheBlockOnly) {
  prepare(audio() + block("Old", "", 1, 1));
  LogCapture log;
  // Only the last 128 bytes are removed.
  EXPECT_EQ(track_.removeV1({}), kV1Done);
  EXPECT_EQ(readBytes(path_), audio());
  EXPECT_TRUE(log.has("Removing V1 from track: " + path_)) << log.all();
  // Nothing to remove is not an error.
  EXPECT_EQ(track_.removeV1({}), kV1Done);
  EXPECT_EQ(readBytes(path_), audio());
}

TEST_F(V1FileTest, RemoveReportsAFailedTruncation) {
  const std::string before = audio() + block("Old", "", 1, 1);
  prepare(before);
  FaultFileSystem faults;
  ScopedFileSystem scope(faults);
  // The armed ftruncate fails, so removeV1 reports kV1TruncateFailed, logs the path and leaves the
  // file unchanged.
  faults.arm({FsCall::kFtruncate, 1, EIO});
  LogCapture log;
  EXPECT_EQ(track_.removeV1({}), kV1TruncateFailed);
  EXPECT_TRUE(log.has("Failed to remove the version 1 tag from '" + path_ + "'")) << log.all();
  EXPECT_EQ(readBytes(path_), before);
}

TEST_F(V1FileTest, ApeTagWithHeaderIsRemovedWithTheBlockBehindIt) {
  struct Case {
    const char* name;
    std::string content;
    bool removed;
    std::string after;
  };
  const std::string v1 = block("Old", "", 1, 1);
  // Only an APE tag with a header is removed, together with any block after it, and the preamble
  // matches in either case. With the first 10 bytes cut off, the stored size reaches before the
  // file start, and the file is left alone.
  const Case cases[] = {
      {"APE and ID3v1", audio() + apeTag(true) + v1, true, audio()},
      {"APE alone", audio() + apeTag(true), true, audio()},
      {"lower-case preamble", audio() + apeTag(true, "apetagex"), true, audio()},
      {"APE without header is left alone", audio() + apeTag(false) + v1, false,
       audio() + apeTag(false) + v1},
      {"no APE", audio() + v1, false, audio() + v1},
      {"size reaching before the file", apeTag(true).substr(10), false, apeTag(true).substr(10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(c.content);
    EXPECT_EQ(track_.removeApe(), c.removed);
    EXPECT_EQ(readBytes(path_), c.after);
  }
}

TEST_F(V1FileTest, FindApeTagGivesItsPlace) {
  prepare(audio() + apeTag(true) + block("Old", "", 1, 1));
  File file;
  ASSERT_TRUE(file.open(path_, O_RDONLY));
  // Starting at -1 shows that findApeTag writes 0 on success.
  int error = -1;
  std::optional<ApeTagPlace> place = findApeTag(file, fileSize(path_), &error);
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(error, 0);
  // start is where the header begins and end is where the footer ends.
  EXPECT_EQ(place->start, audio().size());
  EXPECT_EQ(place->end, audio().size() + apeTag(true).size());
}

TEST_F(V1FileTest, SaveWithApeRemovalEndsWithTheNewBlock) {
  prepare(audio() + apeTag(true) + block("Old", "", 1, 1));
  setV1("New", "", 3, 3);
  // With removeApe, both tags are removed and the new block is appended to the audio.
  EXPECT_EQ(track_.saveV1({.removeApe = true}), kV1Done);
  EXPECT_EQ(readBytes(path_), audio() + block("New", "", 3, 3));
}

TEST_F(V1FileTest, RemoveWithApeRemovalTakesBoth) {
  prepare(audio() + apeTag(true) + block("Old", "", 1, 1));
  EXPECT_EQ(track_.removeV1({.removeApe = true}), kV1Done);
  EXPECT_EQ(readBytes(path_), audio());
}

TEST_F(V1FileTest, DatesAreKeptWhenAsked) {
  // utimensat takes the access time first and the modification time second.
  const timespec times[2] = {{1000000000, 111}, {1200000000, 222}};
  auto modified = [&]() {
    struct stat status {};
    stat(path_.c_str(), &status);
    return status.st_mtim;
  };
  struct Case {
    const char* name;
    std::string content;
    int (*run)(ID3Tag&);
  };
  const Case cases[] = {
      {"save", audio(), [](ID3Tag& t) { return t.saveV1({.keepDates = true}); }},
      {"remove", audio() + block("Old", "", 1, 1),
       [](ID3Tag& t) { return t.removeV1({.keepDates = true}); }},
      {"remove with the APE tag", audio() + apeTag(true) + block("Old", "", 1, 1),
       [](ID3Tag& t) { return t.removeV1({.removeApe = true, .keepDates = true}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(c.content);
    setV1("T", "", 1, 1);
    ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
    EXPECT_EQ(c.run(track_), kV1Done);
    // The file must really change, so the kept time does not just come from an untouched file.
    EXPECT_NE(readBytes(path_), c.content);
    // With keepDates, the modification time set beforehand survives to the nanosecond.
    EXPECT_EQ(modified().tv_sec, 1200000000);
    EXPECT_EQ(modified().tv_nsec, 222);
  }
  // Without the option the file shows when it changed.
  prepare(audio());
  ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  EXPECT_EQ(track_.saveV1({}), kV1Done);
  EXPECT_NE(modified().tv_sec, 1200000000);
}

TEST_F(V1FileTest, ReadOnlyTrackFailsCleanly) {
  const std::string before = audio() + apeTag(true) + block("Old", "", 1, 1);
  prepare(before);
  setV1("New", "", 2, 2);
  testing::ReadOnlyPath lock(path_);
  // While writeCheck still reports the path as writable, the checks below cannot hold, so the test
  // is skipped.
  if (writeCheck(path_)) {
    GTEST_SKIP() << "cannot make a file unwritable here";
  }
  LogCapture log;
  // The expected error text is EPERM when access still grants writing, and otherwise the errno
  // that access left.
  const std::string denied = systemErrorText(access(path_.c_str(), W_OK) == 0 ? EPERM : errno);
  // Saving with APE removal fails at the first open. Removing logs a failed open for both the
  // version 1 block and the APE tag, and the file stays as it was.
  EXPECT_EQ(track_.saveV1({.removeApe = true}), kV1OpenFailed);
  EXPECT_TRUE(
      log.has("Failed to open the file '" + path_ + "' for writing (error: " + denied + ")"))
      << log.all();
  EXPECT_EQ(track_.removeV1({.removeApe = true}), kV1OpenFailed);
  EXPECT_TRUE(log.has("Failed to open the file '" + path_ +
                      "' to remove the version 1 tag (error: " + denied + ")"))
      << log.all();
  EXPECT_TRUE(log.has("Failed to open the file '" + path_ +
                      "' to remove the APE tag (error: " + denied + ")"))
      << log.all();
  EXPECT_EQ(readBytes(path_), before);
}

// An independent reader must see the values that were saved.
TEST_F(V1FileTest, MutagenReadsTheSavedBlock) {
  if (access("/usr/bin/python3", X_OK) != 0) {
    GTEST_SKIP() << "no /usr/bin/python3";
  }
  const std::string script = dir_ / "read_v1.py";
  // The script reads the file with mutagen and prints the first text of each listed frame as
  // key=value, or an empty value when the frame is missing.
  writeBytes(script,
             "import sys\n"
             "from mutagen.id3 import ID3\n"
             "tags = ID3(sys.argv[1])\n"
             "for key in ('TIT2', 'TPE1', 'TALB', 'TDRC', 'COMM', 'TRCK', 'TCON'):\n"
             "    frames = tags.getall(key)\n"
             "    print(key + '=' + (str(frames[0].text[0]) if frames else ''))\n");
  prepare(audio());
  setV1("Caf\xE9 Song", "A comment of 29 characters...", 12, 17);
  std::strcpy(track_.v1data.artist, "The Artist");
  std::strcpy(track_.v1data.year, "1987");
  ASSERT_EQ(track_.saveV1({}), kV1Done);

  // stderr is merged into the output, so a missing mutagen module can be recognised below and the
  // test skipped.
  std::string command = "/usr/bin/python3 " + script + " " + path_ + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = pclose(pipe);
  if (output.find("No module named 'mutagen'") != std::string::npos) {
    GTEST_SKIP() << "mutagen is not installed";
  }
  ASSERT_EQ(status, 0) << output;
  // The ISO-8859-1 title must come back as UTF-8, and the 29-character comment comes back cut to
  // 28 because of the track number.
  EXPECT_EQ(output,
            "TIT2=Caf\xC3\xA9 Song\n"
            "TPE1=The Artist\n"
            "TALB=Album\n"
            "TDRC=1987\n"
            "COMM=A comment of 29 characters..\n"  // cut to 28 beside the track
            "TRCK=12\n"
            "TCON=Rock\n");
}

}  // namespace
}  // namespace tagwr
