/*
 * Tests saving and removing an ID3 version 2 tag on a real scratch file through ID3Tag::saveV2 and
 * removeV2. Before each test the SaveV2 fixture writes a track made of an old tag followed by
 * fixed MPEG data, with mode 0640. expectedSave builds the bytes a save must give from the
 * rendered tag plus that same tail, and expectUntouched checks content, mode and that no extra
 * files remain. Failure tests arm a FaultFileSystem inside a scoped block so one chosen
 * file-system call fails, then check the result code, the logged error lines and that the original
 * survived. Other tests cover output paths, links, ownership, dates, the trash, read-back
 * verification and a save killed at a random moment.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/save_journal.h"
#include "support/unicode_text.h"
#include "tag/id3_tag.h"
#include "tests/tag/save_v2_fixture.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/read_only_path.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::LogCapture;
using testing::ScratchFolder;

// Error lines the failure tests look for in the log: kSaveError after a failed save, kRemoveError
// after a failed removal, and kNote together with either of them.
const char kSaveError[] = "An error occurred saving the version 2 tag data.";
const char kRemoveError[] = "An error occurred saving the file without the version 2 tag data.";
const char kNote[] = "NOTE: the original file has not been altered.";

class SaveV2 : public ::testing::Test {
 protected:
  void SetUp() override {
    // A scratch folder without a path would make every path below relative; the fatal assertion
    // ends SetUp, and gtest then does not run the test body.
    ASSERT_FALSE(folder_.path().empty());
    track_ = folder_ / "song.mp3";
    // The content each test starts from unless it rewrites the track: a tag in the old form
    // followed by the MPEG data that every save must carry over unchanged.
    original_ = testing::oldTagBytes() + testing::mp3Tail();
    testing::writeBytes(track_, original_);
    // A mode other than the usual default, so expectUntouched and the rewrite tests can tell that
    // the permissions stayed on the track.
    chmod(track_.c_str(), 0640);
  }

  // The content a save of `tag` in `version` must give the fixture track.
  std::string expectedSave(const ID3Tag& tag, int version) const {
    return testing::renderedTag(tag, version) + testing::mp3Tail();
  }

  // Checks what a failed operation must leave: the same bytes, the same 0640 mode, and no leftover
  // file in the folder, such as the '.t0' temporary the failure lines name.
  void expectUntouched() const {
    EXPECT_TRUE(testing::sameBytes(original_, testing::readBytes(track_)));
    EXPECT_EQ(0640, testing::fileMode(track_));
    EXPECT_TRUE(testing::leftovers(folder_.path()).empty());
  }

  // One step of a save or removal failing: the code that names the step and,
  // where given, the log line ("%s" standing for the track's path).
  struct FailingStep {
    const char* step;
    // Which file-system call fails, on which call of that kind, and with which errno; in the
    // tables below the count follows the order of the operation, so for kOpen 1 is the write
    // check, 2 the source and 3 the temporary file.
    FaultFileSystem::Fault fault;
    // The result saveV2 or removeV2 must return when this step fails.
    int code;
    const char* line;
  };

  // Runs `operation` on a freshly opened track once per case with the fault
  // armed, and checks the result, the two error lines and that the original
  // is byte for byte as it was.
  template <typename Operation>
  void expectEachStepFailsCleanly(const std::vector<FailingStep>& cases, const char* errorLine,
                                  Operation operation) {
    // Each case writes the original bytes again and opens a fresh ID3Tag, so no case sees what an
    // earlier case changed or left behind.
    for (const FailingStep& c : cases) {
      testing::writeBytes(track_, original_);
      ID3Tag track;
      testing::openTrack(track, track_);
      FaultFileSystem faults;
      LogCapture log;
      // Preset to -1 so that a case whose operation never ran cannot pass as the success code 0.
      int result = -1;
      {
        // The inner block limits the scoped file system to the operation itself; the checks after
        // it run once it has been destroyed.
        ScopedFileSystem scoped(faults);
        faults.arm(c.fault);
        result = operation(track);
      }
      // A fault that was never reached would let a case pass without testing its step, so firing
      // is checked for every case.
      EXPECT_TRUE(faults.fired()) << c.step;
      EXPECT_EQ(c.code, result) << c.step << "\n" << log.all();
      EXPECT_TRUE(log.has(errorLine)) << c.step << "\n" << log.all();
      EXPECT_TRUE(log.has(kNote)) << c.step << "\n" << log.all();
      if (c.line != nullptr) {
        std::string line = c.line;
        // Replaces every "%s", not only the first: the fsync and rename lines name the track
        // twice, so "from '%s.t0' to '%s'" becomes "from '<track>.t0' to '<track>'".
        for (std::size_t at; (at = line.find("%s")) != std::string::npos;)
          line.replace(at, 2, track_);
        EXPECT_TRUE(log.has(line)) << c.step << "\n" << log.all();
      }
      expectUntouched();
      // After any failure the ID3Tag must still name the track's own path.
      EXPECT_STREQ(track_.c_str(), track.path.get());
    }
  }

  // Every file a test makes lives here, so leftovers() on this path sees temporaries and stray
  // copies.
  ScratchFolder folder_;
  std::string track_;
  std::string original_;
};

TEST_F(SaveV2, RewritesTheTagAndKeepsEveryByteBehindIt) {
  // Both writable versions are saved in turn; they render the tag differently, so expectedSave is
  // built for the version just saved.
  for (int version : {3, 4}) {
    testing::writeBytes(track_, original_);
    ID3Tag track;
    testing::openTrack(track, track_);
    ASSERT_TRUE(track.v2loaded);
    // A title with a character outside eight-bit text, so the save must write Unicode and the
    // read-back must give the same UTF-8.
    setWide(track.tagdata.title, u"New \u20AC title");
    track.tagdata.track = 7;
    LogCapture log;
    ASSERT_EQ(0, track.saveV2({.version = version})) << log.all();
    EXPECT_TRUE(log.has("Updating V2 to track: " + track_)) << log.all();
    EXPECT_TRUE(testing::sameBytes(expectedSave(track, version), testing::readBytes(track_)));
    EXPECT_EQ(0640, testing::fileMode(track_));
    EXPECT_TRUE(testing::leftovers(folder_.path()).empty());
    EXPECT_FALSE(track.readonly);
    EXPECT_STREQ(track_.c_str(), track.path.get());

    // A second ID3Tag opened from disk checks what was written rather than what the first object
    // holds in memory.
    ID3Tag back;
    testing::openTrack(back, track_);
    EXPECT_EQ(version, back.version);
    EXPECT_EQ("New \u20AC title", toUtf8(back.tagdata.title));
    EXPECT_EQ(7, back.tagdata.track);
    // A V1 tag is still found after the rewrite, so the bytes behind the V2 tag were kept through
    // to the end of the file.
    EXPECT_TRUE(back.v1loaded);
  }
}

TEST_F(SaveV2, ATrackWithoutATagGetsOneInFront) {
  // The track is only the MPEG tail, so there is no tag to replace and the new one must be placed
  // before the audio.
  testing::writeBytes(track_, testing::mp3Tail());
  ID3Tag track;
  testing::openTrack(track, track_);
  ASSERT_FALSE(track.v2loaded);
  setNarrow(track.tagdata.title, "First tag");
  track.tagdata.enabled = true;
  // Empty options save version 3, as the expected bytes built for version 3 show.
  ASSERT_EQ(0, track.saveV2({}));
  EXPECT_TRUE(testing::sameBytes(expectedSave(track, 3), testing::readBytes(track_)));
}

TEST_F(SaveV2, WithoutPathOrFileTypeNothingIsWritten) {
  ID3Tag track;
  LogCapture log;
  // With no path at all both calls return kSaveNoPath before logging anything, as the empty log
  // confirms.
  EXPECT_EQ(ID3Tag::kSaveNoPath, track.saveV2({}));
  EXPECT_EQ(ID3Tag::kSaveNoPath, track.removeV2({}));
  EXPECT_TRUE(log.lines().empty()) << log.all();

  // A path without a file type (the track was never opened).
  setText(track.path, track_.c_str());
  // A path set by hand leaves the file type unknown: both calls return kSaveTagNotWritten and log
  // a line with the path, and nothing on disk changes.
  EXPECT_EQ(ID3Tag::kSaveTagNotWritten, track.saveV2({}));
  EXPECT_TRUE(log.has("Failed to save the version 2 tag to file '" + track_ + "'")) << log.all();
  EXPECT_EQ(ID3Tag::kSaveTagNotWritten, track.removeV2({}));
  EXPECT_TRUE(log.has("Failed to remove the version 2 tag")) << log.all();
  expectUntouched();
}

TEST_F(SaveV2, AnOutputPathLeavesTheTrackAlone) {
  ID3Tag track;
  testing::openTrack(track, track_);
  setNarrow(track.tagdata.title, "Output");
  const std::string out = folder_ / "copy.mp3";
  // The designated initializers name only the options a test needs; the rest keep their defaults.
  // With outPath the track stays as it was, the output gets the whole new file, and track.path
  // then names the output.
  ASSERT_EQ(0, track.saveV2({.version = 3, .outPath = out.c_str()}));
  EXPECT_TRUE(testing::sameBytes(original_, testing::readBytes(track_)));
  EXPECT_TRUE(testing::sameBytes(expectedSave(track, 3), testing::readBytes(out)));
  EXPECT_STREQ(out.c_str(), track.path.get());
  EXPECT_TRUE(testing::leftovers(folder_.path()).empty());
}

TEST_F(SaveV2, AnOutputPathNamingTheTrackItselfUpdatesTheTrack) {
  // Another spelling of the same file must never be opened for writing as
  // an output, which would empty the track before it is read.
  ID3Tag track;
  testing::openTrack(track, track_);
  setNarrow(track.tagdata.title, "Same file");
  // A path string that differs from track_ yet names the same file.
  const std::string alias = folder_.path() + "/./song.mp3";
  ASSERT_EQ(0, track.saveV2({.version = 3, .outPath = alias.c_str()}));
  EXPECT_TRUE(testing::sameBytes(expectedSave(track, 3), testing::readBytes(track_)));
  EXPECT_STREQ(track_.c_str(), track.path.get());

  const std::string link = folder_ / "link.mp3";
  // A second spelling through a link: saving to the link must update the file it points to, not
  // replace the link.
  ASSERT_EQ(0, symlink(track_.c_str(), link.c_str()));
  setNarrow(track.tagdata.title, "Through a link");
  ASSERT_EQ(0, track.saveV2({.version = 3, .outPath = link.c_str()}));
  EXPECT_TRUE(testing::sameBytes(expectedSave(track, 3), testing::readBytes(track_)));
}

TEST_F(SaveV2, ALinkedTrackIsUpdatedWhereItLives) {
  const std::string link = folder_ / "link.mp3";
  // A relative link target, resolved from the link's own folder.
  ASSERT_EQ(0, symlink("song.mp3", link.c_str()));
  ID3Tag track;
  testing::openTrack(track, link);
  setNarrow(track.tagdata.title, "Linked");
  ASSERT_EQ(0, track.saveV2({.version = 3}));
  struct stat status {};
  // lstat, not stat, so the check sees the link itself: after the save link.mp3 must still be a
  // link and the new bytes must be in song.mp3.
  ASSERT_EQ(0, lstat(link.c_str(), &status));
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_TRUE(testing::sameBytes(expectedSave(track, 3), testing::readBytes(track_)));
  EXPECT_TRUE(testing::leftovers(folder_.path()).empty());
}

TEST_F(SaveV2, AnOutputPathInAnotherLetterCaseIsAnotherFile) {
  // On a file system that tells letter cases apart, "SONG.MP3" beside
  // "song.mp3" is a file of its own: it is written, the track is not.
  ID3Tag track;
  testing::openTrack(track, track_);
  setNarrow(track.tagdata.title, "Other case");
  const std::string upper = folder_ / "SONG.MP3";
  ASSERT_EQ(0, track.saveV2({.version = 3, .outPath = upper.c_str()}));
  EXPECT_TRUE(testing::sameBytes(original_, testing::readBytes(track_)));
  EXPECT_TRUE(testing::sameBytes(expectedSave(track, 3), testing::readBytes(upper)));
}

TEST_F(SaveV2, TheRewrittenFileKeepsOwnerAndGroup) {
  // Giving a file to another owner needs root; without it the test is skipped rather than failed.
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  ASSERT_EQ(0, chown(track_.c_str(), 4321, 4322));
  ID3Tag track;
  testing::openTrack(track, track_);
  setNarrow(track.tagdata.title, "Owned");
  ASSERT_EQ(0, track.saveV2({.version = 3}));
  struct stat status {};
  ASSERT_EQ(0, stat(track_.c_str(), &status));
  EXPECT_EQ(4321u, status.st_uid);
  EXPECT_EQ(4322u, status.st_gid);
  // Only the permission bits are compared, since st_mode also holds the file type.
  EXPECT_EQ(0640u, status.st_mode & 07777);
}

TEST_F(SaveV2, KeepsTheDatesWhenAsked) {
  for (bool keep : {true, false}) {
    // old[0] sets the access time and old[1] the modification time; the nonzero nanoseconds let
    // the check see whether the times were copied exactly.
    const timespec old[2] = {{978307200, 5}, {978307200, 123456789}};  // 2001-01-01
    ASSERT_EQ(0, utimensat(AT_FDCWD, track_.c_str(), old, 0));
    ID3Tag track;
    testing::openTrack(track, track_);
    setNarrow(track.tagdata.title, keep ? "Keep" : "New");
    ASSERT_EQ(0, track.saveV2({.version = 3, .keepDates = keep}));
    struct stat status {};
    ASSERT_EQ(0, stat(track_.c_str(), &status));
    if (keep) {
      EXPECT_EQ(978307200, status.st_mtim.tv_sec);
      EXPECT_EQ(123456789, status.st_mtim.tv_nsec);
    } else {
      // Without keepDates the rewritten file keeps the time of the save, which is later than the
      // old one.
      EXPECT_GT(status.st_mtim.tv_sec, 978307200);
    }
  }
}

TEST_F(SaveV2, TheTrashGetsACopyOfTheOriginal) {
  const std::string share = folder_ / "share";
  // XDG_DATA_HOME is pointed into the scratch folder so the trash used is share/Trash there; the
  // previous value is saved first.
  const char* previous = getenv("XDG_DATA_HOME");
  const std::string saved = previous != nullptr ? previous : "";
  setenv("XDG_DATA_HOME", share.c_str(), 1);
  ID3Tag track;
  testing::openTrack(track, track_);
  setNarrow(track.tagdata.title, "Trashed");
  const int result = track.saveV2({.trash = true, .version = 3});
  // The variable is restored before any assertion, because a failing ASSERT_EQ returns from the
  // test and would leave it pointing at the scratch folder.
  if (previous != nullptr) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  ASSERT_EQ(0, result);
  // The trash holds the copy under files/ with the original bytes and its .trashinfo record under
  // info/, while the track itself gets the new tag.
  EXPECT_TRUE(testing::sameBytes(original_, testing::readBytes(share + "/Trash/files/song.mp3")));
  EXPECT_TRUE(testing::exists(share + "/Trash/info/song.mp3.trashinfo"));
  EXPECT_TRUE(testing::sameBytes(expectedSave(track, 3), testing::readBytes(track_)));
}

TEST_F(SaveV2, AReadBackDifferenceGivesSevenAfterTheSave) {
  ID3Tag track;
  testing::openTrack(track, track_);
  // Bytes that are not a JPEG image: the reader drops the picture.
  const std::uint8_t notJpeg[] = {1, 2, 3, 4, 5};
  track.addPicture(notJpeg, sizeof notJpeg, "jpeg", false);
  LogCapture log;
  // The write itself succeeds and the file holds the new tag, but the read-back has a different
  // picture count, so the result is kSaveNotVerified and the log names the differing field with
  // its code.
  EXPECT_EQ(ID3Tag::kSaveNotVerified, track.saveV2({.version = 3}));
  EXPECT_TRUE(
      log.has("Failed to verify the saved V2 tag data in '" + track_ + "' (129:Picture count)"))
      << log.all();
  EXPECT_TRUE(testing::sameBytes(expectedSave(track, 3), testing::readBytes(track_)));
}

TEST_F(SaveV2, VersionThreeWithOnlyARecordTimeVerifies) {
  ID3Tag track;
  testing::openTrack(track, track_);
  // Clearing the year leaves only the record time; for the read-back to verify, a version 3 save
  // must give the year from it, here "2006" from "2006-07-14".
  std::memset(track.tagdata.year, 0, sizeof track.tagdata.year);
  track.setRecordTime("2006-07-14");
  LogCapture log;
  EXPECT_EQ(0, track.saveV2({.version = 3})) << log.all();
  ID3Tag back;
  testing::openTrack(back, track_);
  EXPECT_STREQ("2006", back.tagdata.year);
}

TEST_F(SaveV2, AnOldTagLongerThanTheFileIsNotSaved) {
  // A hand-made header whose size field claims more bytes than the file holds.
  original_ = std::string("ID3\x03\x00\x00\x7F\x7F\x7F\x7F", 10) + testing::mp3Tail();
  testing::writeBytes(track_, original_);
  ID3Tag track;
  testing::openTrack(track, track_);
  // Marks the track as MP3 so the save goes on to copy the audio, which fails with
  // kSaveAudioNotCopied and leaves the track untouched.
  track.ismp3 = true;
  setNarrow(track.tagdata.title, "x");
  LogCapture log;
  EXPECT_EQ(ID3Tag::kSaveAudioNotCopied, track.saveV2({.version = 3}));
  EXPECT_TRUE(log.has(kSaveError) && log.has(kNote)) << log.all();
  expectUntouched();
}

// Each step of a save failing in turn: the result names the step, and the
// original stays byte for byte as it was.
TEST_F(SaveV2, EachFailingStepLeavesTheOriginalUntouched) {
  // Cases follow the order of a rewrite: write check, source, temporary '.t0' file, tag, audio
  // copy, fsync, rename. Both fsync and rename give kSaveNotReplaced, and their line shows the
  // errno, 5 for EIO.
  const std::vector<FailingStep> cases = {
      {"write check",
       {FsCall::kOpen, 1, EACCES},
       ID3Tag::kSaveOutputNotOpened,
       "Failed to open the file '%s' for writing (error: Permission denied)"},
      {"source open",
       {FsCall::kOpen, 2, EIO},
       ID3Tag::kSaveSourceNotOpened,
       "Failed to open the source for read only (error: Input/output error)"},
      {"temporary file",
       {FsCall::kOpen, 3, EACCES},
       ID3Tag::kSaveOutputNotOpened,
       "Failed to open the output file '%s.t0' (error: Permission denied)"},
      {"tag write", {FsCall::kWrite, 1, ENOSPC}, ID3Tag::kSaveTagNotWritten, nullptr},
      {"tag write, half", {FsCall::kWrite, 2, ENOSPC, true}, ID3Tag::kSaveTagNotWritten, nullptr},
      {"audio copy",
       {FsCall::kCopyFileRange, 1, EIO},
       ID3Tag::kSaveAudioNotCopied,
       "Failed to copy the MPEG data to the output file '%s.t0'"},
      {"fsync",
       {FsCall::kFsync, 1, EIO},
       ID3Tag::kSaveNotReplaced,
       "Failed to replace the temporary file from '%s.t0' to '%s' (5)"},
      {"rename",
       {FsCall::kRename, 1, EIO, false, true},
       ID3Tag::kSaveNotReplaced,
       "Failed to replace the temporary file from '%s.t0' to '%s' (5)"},
  };
  // inPlace = false forces the rewrite through the temporary file, so each step in the table is
  // reached.
  expectEachStepFailsCleanly(cases, kSaveError, [](ID3Tag& track) {
    setNarrow(track.tagdata.title, "Never saved");
    // The rewrite; the in-place save has its own (save_in_place_test.cpp).
    return track.saveV2({.version = 3, .inPlace = false});
  });
}

TEST_F(SaveV2, BestEffortStepsDoNotStopTheSave) {
  const std::string share = folder_ / "share";
  // The trash copy is one of the steps tested below, so a scratch trash is needed.
  setenv("XDG_DATA_HOME", share.c_str(), 1);
  struct Case {
    const char* step;
    FaultFileSystem::Fault fault;
    const char* line;
  } cases[] = {
      {"trash copy",
       {FsCall::kMkdir, 1, EACCES, false, true},
       "Error moving the original to the trash ("},
      {"date restore",
       {FsCall::kUtimens, 1, EPERM, false, true},
       "Failed to copy the file dates to the updated file '%s' (1)"},
  };
  for (const Case& c : cases) {
    testing::writeBytes(track_, original_);
    ID3Tag track;
    testing::openTrack(track, track_);
    setNarrow(track.tagdata.title, c.step);
    FaultFileSystem faults;
    LogCapture log;
    int result = -1;
    {
      ScopedFileSystem scoped(faults);
      faults.arm(c.fault);
      // Trash and keepDates are both asked for so each armed step is reached; its failure is
      // logged, but the result stays 0 and the file still gets the new tag.
      result = track.saveV2({.trash = true, .version = 3, .keepDates = true});
    }
    EXPECT_TRUE(faults.fired()) << c.step;
    EXPECT_EQ(0, result) << c.step << "\n" << log.all();
    std::string line = c.line;
    // Only the first "%s" is replaced; these lines hold at most one.
    if (const std::size_t at = line.find("%s"); at != std::string::npos)
      line.replace(at, 2, track_);
    // Searched in the whole log text, since the trash line is given only up to its opening
    // parenthesis.
    EXPECT_NE(std::string::npos, log.all().find(line)) << c.step << "\n" << log.all();
    EXPECT_TRUE(testing::sameBytes(expectedSave(track, 3), testing::readBytes(track_))) << c.step;
  }
  unsetenv("XDG_DATA_HOME");
}

TEST_F(SaveV2, NoSingleFailureLeavesAMix) {
  ID3Tag track;
  testing::openTrack(track, track_);
  setNarrow(track.tagdata.title, "Swept");
  // Run once for a version 4 save and once for a removal, whose success leaves only the MPEG tail;
  // each gets the original, the bytes a success must give and its own error line.
  testing::sweepEveryFailure(track_, original_, expectedSave(track, 4), kSaveError,
                             [&] { return track.saveV2({.version = 4, .keepDates = true}); });
  testing::sweepEveryFailure(track_, original_, testing::mp3Tail(), kRemoveError,
                             [&] { return track.removeV2({.keepDates = true}); });
}

// A save killed at a random moment leaves the old or the new file.
TEST_F(SaveV2, AKilledSaveLeavesTheOldOrTheNewFile) {
  // A larger track of many MPEG frames and a V1 block, so a rewrite copies enough data for a kill
  // to land part way through it.
  original_ = testing::oldTagBytes() + testing::mpegFrames(6000) + testing::v1Block("V1");
  testing::writeBytes(track_, original_);
  // The two possible new files are made first on copies, one per title, so a killed save can be
  // compared against whole contents.
  std::string versions[2];
  for (int i = 0; i < 2; ++i) {
    const std::string copy = folder_ / ("expect" + std::to_string(i) + ".mp3");
    testing::writeBytes(copy, original_);
    ID3Tag track;
    testing::openTrack(track, copy);
    setNarrow(track.tagdata.title, i == 0 ? "Even" : "Odd");
    ASSERT_EQ(0, track.saveV2({.version = 3}));
    versions[i] = testing::readBytes(copy);
    unlink(copy.c_str());
  }
  // A fixed seed keeps the kill moments the same on every run.
  std::mt19937 random(20261212);
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child saves in an endless loop, alternating the two titles, until the parent kills it;
    // it never returns into the test.
    if (child == 0) {
      logSetLevelLimit(0);
      for (int i = 0;; ++i) {
        ID3Tag track;
        track.open(track_.c_str(), 2, nullptr, true);
        setNarrow(track.tagdata.title, i % 2 == 0 ? "Even" : "Odd");
        track.saveV2({.version = 3});
      }
    }
    // Waits between 1000 and 40999 microseconds, then kills the child with no chance to clean up.
    usleep(1000 + random() % 40000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // What the next start of either program does first.
    recoverInterruptedWrites();
    const std::string now = testing::readBytes(track_);
    EXPECT_TRUE(now == original_ || now == versions[0] || now == versions[1])
        << "round " << round << ": " << now.size() << " bytes";
    // A kill may leave temporary files; they are removed so the next round starts from a clean
    // folder, and leftovers are not checked here.
    for (const std::string& name : testing::leftovers(folder_.path())) {
      unlink((folder_ / name).c_str());
    }
  }
}

TEST_F(SaveV2, ARealReadOnlyFolderOrFileFailsCleanly) {
  ID3Tag track;
  testing::openTrack(track, track_);
  setNarrow(track.tagdata.title, "Never");
  LogCapture log;
  {
    testing::ReadOnlyPath readOnly(folder_.path());
    // GTEST_SKIP returns from the test, so the later blocks only run where a folder can be made
    // read-only.
    if (!readOnly.effective()) GTEST_SKIP() << "cannot make a folder read-only here";
    // The rewrite needs a new file in the folder, so it cannot open its output.
    EXPECT_EQ(ID3Tag::kSaveOutputNotOpened, track.saveV2({.version = 3, .inPlace = false}));
  }
  expectUntouched();
  {
    testing::ReadOnlyPath readOnly(track_);
    ASSERT_TRUE(readOnly.effective());
    // The file itself is read-only: the write check fails for both the save and the removal.
    EXPECT_EQ(ID3Tag::kSaveOutputNotOpened, track.saveV2({.version = 3}));
    EXPECT_EQ(ID3Tag::kSaveOutputNotOpened, track.removeV2({}));
  }
  EXPECT_TRUE(testing::sameBytes(original_, testing::readBytes(track_)));
  {
    // A tag that keeps its length is written in place: the folder is not
    // written at all.
    testing::ReadOnlyPath readOnly(folder_.path());
    EXPECT_EQ(ID3Tag::kSaved, track.saveV2({.version = 3}));
  }
}

TEST_F(SaveV2, RemovesTheTagAndKeepsEveryByteBehindIt) {
  ID3Tag track;
  testing::openTrack(track, track_);
  LogCapture log;
  ASSERT_EQ(0, track.removeV2({})) << log.all();
  EXPECT_TRUE(log.has("Removing V2 from track: " + track_));
  // Only the MPEG tail remains: the tag bytes are gone and everything behind them is kept.
  EXPECT_TRUE(testing::sameBytes(testing::mp3Tail(), testing::readBytes(track_)));
  EXPECT_EQ(0640, testing::fileMode(track_));
  EXPECT_TRUE(testing::leftovers(folder_.path()).empty());
  // Without a tag the file stays as it is.
  ASSERT_EQ(0, track.removeV2({.path = track_.c_str()}));
  EXPECT_TRUE(testing::sameBytes(testing::mp3Tail(), testing::readBytes(track_)));
}

TEST_F(SaveV2, EachFailingStepOfARemovalLeavesTheOriginalUntouched) {
  const std::vector<FailingStep> cases = {
      {"write check",
       {FsCall::kOpen, 1, EACCES},
       ID3Tag::kSaveOutputNotOpened,
       "Failed to open the file '%s' for writing (error: Permission denied)"},
      {"source open",
       {FsCall::kOpen, 2, EIO},
       ID3Tag::kSaveSourceNotOpened,
       "Failed to open the file '%s' for reading to remove the version 2 tag (error: Input/output "
       "error)"},
      {"temporary file",
       {FsCall::kOpen, 3, EROFS},
       ID3Tag::kSaveOutputNotOpened,
       "Failed to open the temporary file to remove the version 2 tag (error: Read-only file "
       "system)"},
      {"audio copy", {FsCall::kCopyFileRange, 1, EIO}, ID3Tag::kSaveAudioNotCopied, nullptr},
      {"rename", {FsCall::kRename, 1, EIO, false, true}, ID3Tag::kSaveNotReplaced, nullptr},
  };
  // The same checks as for the save table, with the removal's own error line.
  expectEachStepFailsCleanly(cases, kRemoveError, [](ID3Tag& track) { return track.removeV2({}); });
}

TEST_F(SaveV2, TagDataFilesKeepTheirV1Block) {
  const std::string tdf = folder_ / "data.tdf";
  const std::string content = testing::oldTagBytes() + testing::v1Block("V1 of tdf");
  testing::writeBytes(tdf, content);
  ID3Tag track;
  track.open(tdf.c_str(), 0, nullptr, true);
  // The file holds no audio, only the tags, so the reader treats it as a tag data file with both
  // tags loaded.
  ASSERT_TRUE(track.istdf && track.v2loaded && track.v1loaded);
  setNarrow(track.tagdata.title, "Tdf title");
  LogCapture log;
  ASSERT_EQ(0, track.saveV2({.version = 3})) << log.all();
  // The V2 tag is replaced and the V1 block still follows it directly; the removal then leaves
  // that block alone.
  EXPECT_TRUE(testing::sameBytes(testing::renderedTag(track, 3) + testing::v1Block("V1 of tdf"),
                                 testing::readBytes(tdf)));
  ASSERT_EQ(0, track.removeV2({}));
  EXPECT_TRUE(testing::sameBytes(testing::v1Block("V1 of tdf"), testing::readBytes(tdf)));
}

}  // namespace
}  // namespace tagwr
