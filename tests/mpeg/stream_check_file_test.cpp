// The stream checker on files: the messages around the check, the backup,
// the replacement of the track, and what every failure leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "mpeg/stream_check.h"
#include "stream_builder.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using namespace streamtest;
using testing::listFolder;
using testing::modeOf;
using testing::readBytes;
using testing::ScratchFolder;
using testing::writeBytes;

// Runs checkMpegStream on real files in a scratch folder: each test writes a track built with the
// stream builder, runs the check with or without a repair, and compares the return code, the
// captured messages, the track's bytes and the folder listing. Most tests share one damaged track
// and its expected repaired form. A parametrised suite arms a FaultFileSystem at one file-system
// call of the repair and requires the track to be left untouched, with no backup or temporary
// file. Other tests cover backup naming, symbolic links, offsets beyond 2 GiB and inputs where no
// frame would survive.
const MpegFrame kCbr = cbrFrame();

// Turns bytes into the std::string form that writeBytes and readBytes use, so built streams can be
// compared with file contents.
std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Concatenates the parts in the given order.
Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) append(all, part);
  return all;
}

// A track with two problems: a Xing frame count of 25 for 20 frames, and
// garbage after frame 10. The repair drops the garbage and frame 10 and
// rewrites the Xing counts (19 frames).
Bytes damaged() {
  // Counting the Xing frame, there are 1 + 9 + 10 = 20 frames, which is the "expected 20" of the
  // report. The Xing header claims 25 frames and 20 * 417 = 8340 bytes.
  return join({id3v2(20), xingFrame(kCbr, 25, 20 * 417), frames(kCbr, 9), garbage(64),
               frames(kCbr, 10, 11), id3v1()});
}

Bytes repaired() {
  // The frame whose body is filled with 9 is missing: frames(kCbr, 8) gives fills 1..8 and the
  // next run starts at 11. That leaves 1 + 8 + 10 = 19 frames, so the Xing counts become 19 and 19
  // * 417.
  Bytes b = join(
      {id3v2(20), xingFrame(kCbr, 19, 19 * 417), frames(kCbr, 8), frames(kCbr, 10, 11), id3v1()});
  return b;
}

// The report that follows the "Checking" line whenever damaged() is checked, with or without a
// repair.
const std::string kDamageReport =
    "Warning: An MPEG stream error has been detected\n"
    "Warning: Wrong number of MPEG frames specified in Xing header (25 found, expected 20)\n"
    "Information: MPEG 1 Layer III, 20 MPEG frames, CBR, ID3v1 ID3v2\n";

// Fixture giving each test a fresh scratch folder and a track path inside it; messages_ holds the
// output of the latest check() only.
class StreamCheckFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT in SetUp stops the test, so no test runs against an empty folder path.
    ASSERT_FALSE(folder_.path().empty());
    track_ = folder_ / "track.mp3";
  }

  // Each call writes to a new stream and replaces messages_, so every expectation sees one run's
  // output.
  int check(bool fix) {
    std::ostringstream out;
    int result = checkMpegStream(track_, fix, out);
    messages_ = out.str();
    return result;
  }

  // The exact headings the checker prints before the check and before a rebuild, both quoting the
  // track path.
  std::string checking() const { return "Checking audio file '" + track_ + "'...\n"; }
  std::string rebuilding() const { return "Rebuilding file '" + track_ + "'...\n\n"; }

  ScratchFolder folder_;
  std::string track_;
  std::string messages_;
};

TEST_F(StreamCheckFile, CheckAloneChangesNothing) {
  writeBytes(track_, text(damaged()));
  // Without a repair the damaged track yields 2, and nothing is written: no backup appears.
  EXPECT_EQ(check(false), 2);
  EXPECT_EQ(messages_, checking() + kDamageReport);
  EXPECT_EQ(readBytes(track_), text(damaged()));
  EXPECT_EQ(listFolder(folder_.path()), std::vector<std::string>{"track.mp3"});
}

TEST_F(StreamCheckFile, CleanTrackIsNotRebuilt) {
  const Bytes clean = join({id3v2(20), frames(kCbr, 12), id3v1()});
  writeBytes(track_, text(clean));
  // A stream with no faults returns 0 even when a repair is asked for, and no backup is made.
  EXPECT_EQ(check(true), 0);
  EXPECT_EQ(messages_,
            checking() + "Information: MPEG 1 Layer III, 12 MPEG frames, CBR, ID3v1 ID3v2\n");
  EXPECT_EQ(listFolder(folder_.path()), std::vector<std::string>{"track.mp3"});
}

TEST_F(StreamCheckFile, UnreadableTrackIsAFailure) {
  // A missing file, a zero-length file and a folder all give the same code and the same message.
  const std::string expected = "Error: Cannot open track '" + track_ + "' or it is empty\n";
  EXPECT_EQ(check(true), kStreamCheckUnreadable) << "missing";
  EXPECT_EQ(messages_, expected);

  writeBytes(track_, "");
  EXPECT_EQ(check(true), kStreamCheckUnreadable) << "empty";
  EXPECT_EQ(messages_, expected);

  // The empty file must go before a folder of the same name can be made.
  std::remove(track_.c_str());
  ASSERT_EQ(mkdir(track_.c_str(), 0700), 0);
  EXPECT_EQ(check(true), kStreamCheckUnreadable) << "a folder";
  EXPECT_EQ(messages_, expected);
}

TEST_F(StreamCheckFile, AFileWithoutMpegFramesIsNotASuccess) {
  const std::string notAudio = "This is a text file, not a track.\n";
  writeBytes(track_, notAudio);
  // The code is the same in both modes, and the text file is neither rewritten nor backed up.
  EXPECT_EQ(check(false), kStreamCheckNoAudio);
  EXPECT_EQ(check(true), kStreamCheckNoAudio);
  EXPECT_EQ(readBytes(track_), notAudio);
  EXPECT_EQ(listFolder(folder_.path()), std::vector<std::string>{"track.mp3"});
}

TEST_F(StreamCheckFile, RepairReplacesTheTrackAndKeepsTheOriginal) {
  writeBytes(track_, text(damaged()));
  // The mode 0640 is set so the check below can show that the rebuilt track keeps the original's
  // permissions.
  ASSERT_EQ(chmod(track_.c_str(), 0640), 0);
  EXPECT_EQ(check(true), 1);
  EXPECT_EQ(messages_, checking() + kDamageReport + rebuilding() + "Audio file has been rebuilt\n");
  EXPECT_EQ(readBytes(track_), text(repaired()));
  EXPECT_EQ(modeOf(track_), 0640u);
  EXPECT_EQ(readBytes(track_ + ".bak"), text(damaged()));
  EXPECT_EQ(listFolder(folder_.path()), (std::vector<std::string>{"track.mp3", "track.mp3.bak"}));

  // The repaired track checks clean.
  EXPECT_EQ(check(true), 0);
}

TEST_F(StreamCheckFile, ExistingBackupIsNeverOverwritten) {
  writeBytes(track_, text(damaged()));
  writeBytes(track_ + ".bak", "older backup");
  writeBytes(folder_ / "track.mp3-1.bak", "another");
  // With "track.mp3.bak" and "track.mp3-1.bak" taken, the backup goes to the first free name,
  // "track.mp3-2.bak".
  EXPECT_EQ(check(true), 1);
  EXPECT_EQ(readBytes(track_ + ".bak"), "older backup");
  EXPECT_EQ(readBytes(folder_ / "track.mp3-1.bak"), "another");
  EXPECT_EQ(readBytes(folder_ / "track.mp3-2.bak"), text(damaged()));
  EXPECT_EQ(readBytes(track_), text(repaired()));
}

TEST_F(StreamCheckFile, NoFreeBackupNameLeavesTheTrack) {
  writeBytes(track_, text(damaged()));
  writeBytes(track_ + ".bak", "x");
  // Together with ".bak", this takes all 100 backup names, so the repair has nowhere to move the
  // original.
  for (int i = 1; i <= 99; ++i)
    writeBytes(folder_ / ("track.mp3-" + std::to_string(i) + ".bak"), "x");
  EXPECT_EQ(check(true), kStreamCheckRepairFailed);
  EXPECT_EQ(messages_, checking() + kDamageReport + rebuilding() +
                           "Error: Could not rename the audio file from '" + track_ + "' to '" +
                           track_ + ".bak'\n");
  EXPECT_EQ(readBytes(track_), text(damaged()));
  // 101 entries are the track and the 100 prepared backups.
  EXPECT_EQ(listFolder(folder_.path()).size(), 101u) << "no temporary file left";
}

TEST_F(StreamCheckFile, OffsetsBeyondTwoGibibytes) {
  // A WAVE file whose data chunk lies behind a 2.5 GiB "LIST" chunk (a hole
  // in a sparse file); its last frame is cut short.
  const std::uint64_t hole = 5ull << 29;
  // The head is 20 bytes: "RIFF", a size, "WAVE", then a "LIST" header whose size is the hole, 5
  // << 29 = 2684354560, which still fits in 32 bits.
  Bytes head;
  append(head, std::string("RIFF"));
  putLE32(head, 0xFFFFFFF0u);
  append(head, std::string("WAVELIST"));
  putLE32(head, static_cast<std::uint32_t>(hole));
  const Bytes audio = frames(kCbr, 12);
  Bytes tail;
  append(tail, std::string("data"));
  putLE32(tail, static_cast<std::uint32_t>(audio.size()));
  append(tail, audio);
  // Dropping the last 17 bytes leaves the twelfth frame short, with the ID3v1 tag right behind it.
  tail.resize(tail.size() - 17);
  append(tail, id3v1());
  {
    std::ofstream out(track_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(head.data()),
              static_cast<std::streamsize>(head.size()));
    // Seeking past the end before writing leaves the 2.5 GiB gap unwritten, so the file can be
    // sparse.
    out.seekp(static_cast<std::streamoff>(head.size() + hole));
    out.write(reinterpret_cast<const char*>(tail.data()),
              static_cast<std::streamsize>(tail.size()));
    ASSERT_TRUE(out.good());
  }
  // The audio starts after the 20-byte head, the hole and the 8-byte "data" header.
  const std::uint64_t dataStart = head.size() + hole + 8;
  EXPECT_EQ(check(true), 1);
  EXPECT_EQ(messages_, checking() + "Warning: This is a RIFF file, not an MPEG audio stream\n" +
                           "Warning: The audio track has been truncated or there is invalid data "
                           "at the end of the file (from offset " +
                           std::to_string(dataStart + 12 * 417) + ")\n" +
                           "Information: MPEG 1 Layer III, 12 MPEG frames, CBR, ID3v1\n" +
                           rebuilding() + "Audio file has been rebuilt\n");
  // The rebuilt track keeps the 11 whole frames and the ID3v1 tag, but not the RIFF wrapper.
  EXPECT_EQ(readBytes(track_), text(join({frames(kCbr, 11), id3v1()})));
}

// Each failing step of a repair: the message, and the track left as it was
// with no backup and no temporary file beside it.
struct FailureCase {
  // Used as the test name suffix by the instantiation's name generator and printed by PrintTo.
  const char* name;
  FaultFileSystem::Fault fault;
  bool rebuilding;      // the repair pass had begun
  const char* message;  // "%t" stands for the temporary file, "%p" for the track
};

// Makes gtest print only the case name when it reports a parameter.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class RepairFailure : public StreamCheckFile, public ::testing::WithParamInterface<FailureCase> {};

// Fills a FailureCase message with paths. "%t" becomes the track path plus ".t0", the temporary
// file name these cases expect.
std::string expand(std::string pattern, const std::string& track) {
  for (std::size_t at; (at = pattern.find("%t")) != std::string::npos;) {
    pattern.replace(at, 2, track + ".t0");
  }
  for (std::size_t at; (at = pattern.find("%p")) != std::string::npos;) {
    pattern.replace(at, 2, track);
  }
  return pattern;
}

TEST_P(RepairFailure, LeavesTheTrackAsItWas) {
  const FailureCase& c = GetParam();
  writeBytes(track_, text(damaged()));
  FaultFileSystem faults;
  faults.arm(c.fault);
  int result;
  {
    // Only calls made inside this block go through faults; the result is kept so it can be checked
    // after the scope ends.
    ScopedFileSystem scope(faults);
    result = check(true);
  }
  // Shows that the armed call was actually reached, so each case tests the step its name gives.
  EXPECT_TRUE(faults.fired());
  EXPECT_EQ(result, kStreamCheckRepairFailed);
  EXPECT_EQ(messages_, checking() + kDamageReport + (c.rebuilding ? rebuilding() : "") +
                           expand(c.message, track_));
  EXPECT_EQ(readBytes(track_), text(damaged()));
  EXPECT_EQ(listFolder(folder_.path()), std::vector<std::string>{"track.mp3"});
}

// Shorthand for a Fault: EIO, not partial and not sticky unless given. nth counts calls of that
// kind only.
constexpr FaultFileSystem::Fault fault(FsCall kind, int nth, int error = EIO, bool partial = false,
                                       bool sticky = false) {
  return FaultFileSystem::Fault{kind, nth, error, partial, sticky};
}

// One case per failing step of the repair, named after FailureCase::name.
INSTANTIATE_TEST_SUITE_P(
    Steps, RepairFailure,
    ::testing::Values(
        // Open 1 maps the track; open 2 creates the temporary file.
        FailureCase{"TemporaryFileNotCreated", fault(FsCall::kOpen, 2), false,
                    "Error: Failed to open the temporary file\n"},
        FailureCase{"DiskFullWhileWriting", fault(FsCall::kWrite, 5, ENOSPC, true), true,
                    "Error: Failed to write to the temporary file\n"},
        FailureCase{"TakeBackFails", fault(FsCall::kLseek, 2), true,
                    "Error: Failed to write to the temporary file\n"},
        FailureCase{"VbrHeaderUpdateFails", fault(FsCall::kPwrite, 1, ENOSPC), true,
                    "Error: Failed to write to the temporary file\n"},
        FailureCase{"TruncationFails", fault(FsCall::kFtruncate, 1), true,
                    "Error: Failed to write to the temporary file\n"},
        // Close 1 is the mapping's descriptor.
        FailureCase{"CloseReportsAnError", fault(FsCall::kClose, 2), true,
                    "Error: Failed to write to the temporary file\n"},
        FailureCase{"FlushFails", fault(FsCall::kFsync, 1, ENOSPC), true,
                    "Error: Could not rename the audio file from '%t' to '%p'\n"},
        FailureCase{"RenameFails", fault(FsCall::kRename, 1, EIO, false, true), true,
                    "Error: Could not rename the audio file from '%t' to '%p'\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& p) { return p.param.name; });

TEST_F(StreamCheckFile, RepairThroughALinkMendsTheLinkedFile) {
  ASSERT_EQ(mkdir((folder_ / "library").c_str(), 0700), 0);
  // The link is relative, so the checker has to resolve it from the folder that holds the link.
  const std::string linked = folder_ / "library/song.mp3";
  writeBytes(linked, text(damaged()));
  ASSERT_EQ(symlink("library/song.mp3", track_.c_str()), 0);
  EXPECT_EQ(check(true), 1);
  struct stat status {};
  ASSERT_EQ(lstat(track_.c_str(), &status), 0);
  // The link must still be a link after the repair, and the rebuilt bytes and the backup must sit
  // beside the linked file.
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(readBytes(linked), text(repaired()));
  EXPECT_EQ(readBytes(linked + ".bak"), text(damaged()));
  // The top folder has no backup of its own, only the library folder and the link.
  EXPECT_EQ(listFolder(folder_.path()), (std::vector<std::string>{"library", "track.mp3"}));
}

TEST_F(StreamCheckFile, NothingIsRebuiltWhenNoFrameWouldBeKept) {
  // Tags around data that never resynchronises, and a lone frame followed by
  // garbage: the repair would keep the tags at most.
  const Bytes cases[] = {
      join({id3v2(20), garbage(4000), id3v1()}),
      join({frames(kCbr, 1), garbage(4000)}),
  };
  for (const Bytes& bytes : cases) {
    writeBytes(track_, text(bytes));
    EXPECT_EQ(check(true), kStreamCheckNothingKept);
    // find is used because the damage warnings come before this error, and they differ from case
    // to case.
    EXPECT_NE(messages_.find("Error: No MPEG frame would be kept: the file '" + track_ +
                             "' has been left as it is\n"),
              std::string::npos)
        << messages_;
    EXPECT_EQ(readBytes(track_), text(bytes));
    // Both files stay byte for byte as written, and no backup or temporary file is left in the
    // folder.
    EXPECT_EQ(listFolder(folder_.path()), std::vector<std::string>{"track.mp3"});
  }
}

}  // namespace
}  // namespace tagwr
