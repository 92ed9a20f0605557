/*
 * Saves and removes the ID3 tag of an AIFF track through ID3Tag, then checks the whole file: chunk
 * order, form size, unchanged COMM, SSND and APPL bytes, and a tag chunk that matches the rendered
 * tag. The SaveAiff fixture writes a fresh track with an old tag chunk before each test, and tests
 * that loop write it again for each case. Damage and failure cases check the result code and the
 * log. They also check that the original file is unchanged and that no temporary files are left in
 * the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/unicode_text.h"
#include "tag/id3_tag.h"
#include "tests/tag/save_v2_fixture.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::aiffChunk;
using testing::aiffChunkIds;
using testing::aiffChunks;
using testing::aiffComm;
using testing::aiffFile;
using testing::aiffSsnd;
using testing::bigEndianAt;
using testing::LogCapture;
using testing::ScratchFolder;

using Ids = std::vector<std::string>;

// COMM is built from 44100, which is read back later as the sample rate. SSND has an odd 3001
// sound bytes and APPL a 3-byte body, so both carry a pad byte.
const std::string kComm = aiffComm(44100);
const std::string kSsnd = aiffSsnd(3001);
const std::string kAppl = aiffChunk("APPL", "odd");

// The chunk `id` of an AIFF file, header included; "" when there is none.
std::string chunkBytes(const std::string& file, const std::string& id) {
  for (const testing::AiffChunkInfo& c : aiffChunks(file)) {
    // The length is header, body, and the pad byte an odd body carries.
    if (c.id == id) return file.substr(c.offset, 8 + c.size + c.size % 2);
  }
  return "";
}

class SaveAiff : public ::testing::Test {
 protected:
  void SetUp() override {
    track_ = folder_ / "song.aiff";
    // Order COMM, SSND, APPL, ID3: the old tag comes last.
    original_ = aiffFile(kComm + kSsnd + kAppl + aiffChunk("ID3 ", testing::oldTagBytes()));
    testing::writeBytes(track_, original_);
  }

  ScratchFolder folder_;
  std::string track_;
  std::string original_;
};

TEST_F(SaveAiff, TheNewTagChunkGoesAfterTheSoundOrAtTheEnd) {
  struct Case {
    bool afterSound;
    Ids order;
  } cases[] = {{true, {"COMM", "SSND", "ID3 ", "APPL"}}, {false, {"COMM", "SSND", "APPL", "ID3 "}}};
  for (const Case& c : cases) {
    // Each case starts from the unsaved track.
    testing::writeBytes(track_, original_);
    ID3Tag track;
    testing::openTrack(track, track_);
    ASSERT_TRUE(track.isaiff && track.v2loaded);
    EXPECT_STREQ("Old title", track.tagdata.title.narrow());
    // true puts the new tag chunk right after SSND, false at the end of the form, wherever the old
    // one was.
    track.id3aftersound = c.afterSound;
    setWide(track.tagdata.title, u"New \u00C4 title");
    LogCapture log;
    ASSERT_EQ(0, track.saveV2(false, 4, false, false, 0, nullptr)) << log.all();
    const std::string saved = testing::readBytes(track_);
    EXPECT_EQ(c.order, aiffChunkIds(saved));
    EXPECT_EQ(saved.size() - 8, bigEndianAt(saved, 4));
    // No bytes lie beyond the last chunk: 12 for the form header plus every chunk with its pad
    // byte accounts for the whole file.
    EXPECT_EQ(
        saved.size(), 12 + [&] {
          std::size_t sum = 0;
          for (const auto& chunk : aiffChunks(saved)) sum += 8 + chunk.size + chunk.size % 2;
          return sum;
        }());
    EXPECT_EQ(kComm, chunkBytes(saved, "COMM"));
    EXPECT_TRUE(testing::sameBytes(kSsnd, chunkBytes(saved, "SSND")));
    EXPECT_EQ(kAppl, chunkBytes(saved, "APPL"));
    // The tag chunk holds exactly what renderedTag gives for the same 4 that was passed to saveV2.
    EXPECT_TRUE(testing::sameBytes(aiffChunk("ID3 ", testing::renderedTag(track, 4)),
                                   chunkBytes(saved, "ID3 ")));
    // The save leaves no temporary file behind in the folder.
    EXPECT_TRUE(testing::leftovers(folder_.path()).empty());

    // A fresh open reads the new title and still parses COMM.
    ID3Tag back;
    testing::openTrack(back, track_);
    EXPECT_EQ("New \u00C4 title", toUtf8(back.tagdata.title));
    EXPECT_EQ(44100u, back.samplerate);
  }
}

TEST_F(SaveAiff, RemovingDropsTheTagChunk) {
  ID3Tag track;
  testing::openTrack(track, track_);
  ASSERT_EQ(0, track.removeV2(false, false, nullptr));
  // Removing the tag leaves exactly the other chunks, in order, with a matching form size.
  EXPECT_TRUE(testing::sameBytes(aiffFile(kComm + kSsnd + kAppl), testing::readBytes(track_)));
}

TEST_F(SaveAiff, TruncatedSoundChunk) {
  // The file ends inside the sound data; the form claims it whole.
  original_ = aiffFile(kComm + kSsnd);
  // The SSND chunk is 8 + 3009 + 1 pad byte = 3018 bytes. Cutting 1000 leaves 2018, as the log
  // reports.
  original_.resize(original_.size() - 1000);
  testing::writeBytes(track_, original_);
  {
    ID3Tag track;
    testing::openTrack(track, track_);
    setNarrow(track.tagdata.title, "Saved anyway");
    track.tagdata.enabled = true;
    LogCapture log;
    ASSERT_EQ(0, track.saveV2(false, 3, false, false, 0, nullptr)) << log.all();
    EXPECT_TRUE(
        log.has("Copied 2018 of AIFF chunk SSND but expected 3018 (ignoring truncation...)"))
        << log.all();
    const std::string saved = testing::readBytes(track_);
    // The tag chunk follows SSND, since the track has no other chunk after it.
    EXPECT_EQ((Ids{"COMM", "SSND", "ID3 "}), aiffChunkIds(saved));
    EXPECT_EQ(saved.size() - 8, bigEndianAt(saved, 4));
    // The sound bytes that were there are all kept.
    const std::string sound = chunkBytes(saved, "SSND");
    // Compares the sound data after SSND's 8-byte header, up to where the input file ended.
    EXPECT_EQ(original_.substr(12 + kComm.size() + 8),
              sound.substr(8, original_.size() - 12 - kComm.size() - 8));
  }
  {
    testing::writeBytes(track_, original_);
    ID3Tag track;
    testing::openTrack(track, track_);
    // With corruption not ignored, the same truncation aborts the save.
    track.ignoreaiffcorruption = false;
    setNarrow(track.tagdata.title, "Never saved");
    LogCapture log;
    EXPECT_EQ(ID3Tag::kSaveTagNotWritten, track.saveV2(false, 3, false, false, 0, nullptr));
    EXPECT_TRUE(log.has("An error occurred saving the version 2 tag data.")) << log.all();
    EXPECT_TRUE(log.has("NOTE: the original file has not been altered.")) << log.all();
    EXPECT_TRUE(testing::sameBytes(original_, testing::readBytes(track_)));
    EXPECT_TRUE(testing::leftovers(folder_.path()).empty());
    // Removing the tag is refused the same way and also leaves the file untouched.
    EXPECT_EQ(ID3Tag::kSaveTagNotWritten, track.removeV2(false, false, nullptr));
    EXPECT_TRUE(testing::sameBytes(original_, testing::readBytes(track_)));
  }
}

TEST_F(SaveAiff, FailuresInTheChunkCopyAndTheTagChunk) {
  // Each fault hits one step of the save, in call order. The two writes of the tag chunk itself
  // give kSaveAiffTagNotWritten; every other step gives kSaveTagNotWritten.
  struct Case {
    const char* step;
    FaultFileSystem::Fault fault;
    int code;
  } cases[] = {
      {"form header", {FsCall::kWrite, 1, ENOSPC}, ID3Tag::kSaveTagNotWritten},
      {"sound copy", {FsCall::kCopyFileRange, 2, EIO}, ID3Tag::kSaveTagNotWritten},
      {"tag chunk header", {FsCall::kWrite, 2, ENOSPC}, ID3Tag::kSaveAiffTagNotWritten},
      {"form size of the first pass", {FsCall::kPwrite, 1, ENOSPC}, ID3Tag::kSaveTagNotWritten},
      {"tag chunk size", {FsCall::kPwrite, 2, ENOSPC}, ID3Tag::kSaveAiffTagNotWritten},
      {"chunks after the sound", {FsCall::kCopyFileRange, 3, EIO}, ID3Tag::kSaveTagNotWritten},
  };
  for (const Case& c : cases) {
    testing::writeBytes(track_, original_);
    ID3Tag track;
    testing::openTrack(track, track_);
    setNarrow(track.tagdata.title, "Never saved");
    FaultFileSystem faults;
    LogCapture log;
    int result = -1;
    {
      // The fault file system is active only while saveV2 runs; the checks below use the real
      // calls.
      ScopedFileSystem scoped(faults);
      faults.arm(c.fault);
      result = track.saveV2(false, 3, false, false, 0, nullptr);
    }
    EXPECT_TRUE(faults.fired()) << c.step;
    EXPECT_EQ(c.code, result) << c.step << "\n" << log.all();
    EXPECT_TRUE(log.has("NOTE: the original file has not been altered.")) << c.step;
    // Whatever failed, the track still holds its original bytes.
    EXPECT_TRUE(testing::sameBytes(original_, testing::readBytes(track_))) << c.step;
    EXPECT_TRUE(testing::leftovers(folder_.path()).empty()) << c.step;
  }
}

TEST_F(SaveAiff, NoSingleFailureLeavesAMix) {
  for (bool afterSound : {true, false}) {
    ID3Tag track;
    testing::openTrack(track, track_);
    track.id3aftersound = afterSound;
    setNarrow(track.tagdata.title, "Swept");
    const std::string tagChunk = aiffChunk("ID3 ", testing::renderedTag(track, 3));
    // The file a successful save leaves: the tag chunk after SSND, or after APPL.
    const std::string saved =
        aiffFile(afterSound ? kComm + kSsnd + tagChunk + kAppl : kComm + kSsnd + kAppl + tagChunk);
    // Given the old bytes, the bytes of a successful save and the log line of a failed one.
    testing::sweepEveryFailure(track_, original_, saved,
                               "An error occurred saving the version 2 tag data.",
                               [&] { return track.saveV2(false, 3, false, false, 0, nullptr); });
  }
  ID3Tag track;
  testing::openTrack(track, track_);
  // The same for removal, whose success leaves the three other chunks.
  testing::sweepEveryFailure(track_, original_, aiffFile(kComm + kSsnd + kAppl),
                             "An error occurred saving the file without the version 2 tag data.",
                             [&] { return track.removeV2(false, false, nullptr); });
}

}  // namespace
}  // namespace tagwr
