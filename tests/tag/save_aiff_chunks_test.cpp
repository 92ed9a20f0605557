/*
 * Exercises copyAiffChunks, which copies the chunks of an AIFF or AIFC form from one open file to
 * another, drops every ID3 chunk and rewrites the form size. Its return code and the log show how
 * it handled damaged input. Each test builds its input with the chunk fixtures and runs it through
 * copyChunks against files in a scratch folder. It then inspects the copied bytes and the captured
 * log. The two-pass case copies as a save does: the first call stops after SSND, the caller writes
 * its own chunk, and the second call resumes after SSND on the same source and destination.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file.h"
#include "tag/aiff_write.h"
#include "tests/tag/id3v2_writer_fixtures.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::aiffChunk;
using testing::aiffChunkIds;
using testing::aiffComm;
using testing::aiffFile;
using testing::aiffSsnd;
using testing::be32;
using testing::bigEndianAt;
using testing::LogCapture;
using testing::ScratchFolder;

using Ids = std::vector<std::string>;

// Result of one copyChunks run: the return code, which stays at -1 until copyAiffChunks runs; the
// destination's bytes, read back after it is closed; and whether the first pass met a sound chunk.
struct CopyRun {
  int result = -1;
  std::string output;
  bool soundSeen = false;
};

// Copies the chunks of `input` into a new file, optionally in the two
// passes a save makes around a marker chunk written in between.
CopyRun copyChunks(const std::string& input, AiffCopyOptions options, bool twoPasses = false) {
  ScratchFolder folder;
  testing::writeBytes(folder / "in.aif", input);
  File source;
  File destination;
  EXPECT_TRUE(source.open(folder / "in.aif", O_RDONLY));
  EXPECT_TRUE(destination.open(folder / "out.aif", O_RDWR | O_CREAT | O_TRUNC, 0644));
  CopyRun run;
  // Only the first pass reports soundSeen; the second call passes no pointer.
  run.result = copyAiffChunks(source, destination, options, &run.soundSeen);
  // The second pass runs only if the first succeeded, so a failure code from the first pass is
  // what the caller gets.
  if (twoPasses && run.result == kAiffCopied) {
    const std::string marker = aiffChunk("MARK", "m");
    EXPECT_TRUE(destination.writeAll(marker.data(), marker.size()));
    // Clearing stopAfter and setting startAfter makes the second call skip everything up to and
    // including SSND, then copy the rest after the marker.
    options.stopAfter = nullptr;
    options.startAfter = "SSND";
    run.result = copyAiffChunks(source, destination, options);
  }
  // Closed before reading back, so the read sees everything written through the destination.
  destination.close();
  run.output = testing::readBytes(folder / "out.aif");
  return run;
}

// The sound chunk sits in the middle, followed by APPL, an ID3 chunk the copy must drop, and COMT.
std::string sampleFile() {
  return aiffFile(aiffComm(100) + aiffSsnd(400) + aiffChunk("APPL", "app") +
                  aiffChunk("ID3 ", std::string(20, 'i')) + aiffChunk("COMT", "cc"));
}

TEST(AiffChunkCopy, DropsEveryId3ChunkAndFixesTheFormSize) {
  // ID3 chunks at both ends, one in lowercase, so the drop is shown to match either case in either
  // position.
  const std::string input = aiffFile(aiffChunk("ID3 ", "old") + aiffComm(100) + aiffSsnd(400) +
                                     aiffChunk("APPL", "app") + aiffChunk("id3 ", "x"));
  const CopyRun run = copyChunks(input, {});
  ASSERT_EQ(kAiffCopied, run.result);
  EXPECT_TRUE(run.soundSeen);
  EXPECT_EQ((Ids{"COMM", "SSND", "APPL"}), aiffChunkIds(run.output));
  // The form size at offset 4 counts everything after the 8-byte FORM header, so it must equal the
  // output size minus 8 once the ID3 chunks are gone.
  EXPECT_EQ(run.output.size() - 8, bigEndianAt(run.output, 4));
  // Odd-sized chunks keep their pad byte, and the bytes are those of the input.
  EXPECT_EQ(aiffComm(100) + aiffSsnd(400) + aiffChunk("APPL", "app"), run.output.substr(12));
  // The FORM magic is taken from the input.
  EXPECT_EQ(input.substr(0, 4), run.output.substr(0, 4));
  EXPECT_EQ("AIFF", run.output.substr(8, 4));
}

TEST(AiffChunkCopy, TwoPassesAroundTheSoundChunk) {
  AiffCopyOptions options;
  options.stopAfter = "SSND";
  // The first pass stops after SSND and the marker follows it. The second pass copies APPL and
  // COMT and drops the ID3 chunk between them.
  const CopyRun run = copyChunks(sampleFile(), options, true);
  ASSERT_EQ(kAiffCopied, run.result);
  EXPECT_EQ((Ids{"COMM", "SSND", "MARK", "APPL", "COMT"}), aiffChunkIds(run.output));
  // The form size also covers the marker, although the marker was written outside both copy calls.
  EXPECT_EQ(run.output.size() - 8, bigEndianAt(run.output, 4));

  // Without a sound chunk the first pass copies everything and the second
  // adds nothing.
  const std::string noSound = aiffFile(aiffComm(0) + aiffChunk("APPL", "app"));
  const CopyRun silent = copyChunks(noSound, options, true);
  ASSERT_EQ(kAiffCopied, silent.result);
  // MARK lands last because the first pass never found an SSND to stop after.
  EXPECT_EQ((Ids{"COMM", "APPL", "MARK"}), aiffChunkIds(silent.output));
}

TEST(AiffChunkCopy, AcceptsAifcAndRefusesOtherFiles) {
  std::string aifc = sampleFile();
  // Offset 8 holds the form type; replacing it turns the sample into an AIFC file.
  aifc.replace(8, 4, "AIFC");
  EXPECT_EQ(kAiffCopied, copyChunks(aifc, {}).result);

  // Inputs that fail, each with its own log line: a RIFF magic, a FORM whose type is neither AIFF
  // nor AIFC, and a three-byte file too short for a form header.
  struct Case {
    std::string input;
    const char* message;
  } cases[] = {
      {"RIFF" + be32(4) + "WAVE", "Could not find the AIFF form for copying"},
      {"FORM" + be32(4) + "WAVE", "Could not find the AIFF data start for copying"},
      {"FOR", "Could not find the AIFF form for copying"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(kAiffCopyFailed, copyChunks(c.input, {}).result);
    EXPECT_TRUE(log.has(c.message)) << log.all();
  }
  // With isAiff false the copy refuses with kAiffNotAiff, even though the bytes form a valid AIFF
  // file.
  AiffCopyOptions notAiff;
  notAiff.isAiff = false;
  EXPECT_EQ(kAiffNotAiff, copyChunks(sampleFile(), notAiff).result);
}

TEST(AiffChunkCopy, TruncatedSoundChunk) {
  // The file ends 100 bytes into the sound data; the form claims it whole.
  const std::string whole = aiffFile(aiffComm(100) + aiffSsnd(400));
  // The SSND chunk of whole is 416 bytes: an 8-byte header plus 408. Removing 300 leaves 116 of
  // them, the count the log reports.
  const std::string cut = whole.substr(0, whole.size() - 300);
  {
    LogCapture log;
    const CopyRun run = copyChunks(cut, {});
    ASSERT_EQ(kAiffCopied, run.result) << log.all();
    EXPECT_TRUE(log.has("Copied 116 of AIFF chunk SSND but expected 416 (ignoring truncation...)"))
        << log.all();
    const auto chunks = testing::aiffChunks(run.output);
    ASSERT_EQ(2u, chunks.size());
    // The copied SSND size is cut to what was copied: 116 bytes minus the 8-byte header gives 108.
    EXPECT_EQ(108u, chunks[1].size);
    std::string expected = cut;
    // Apart from that size field, the output matches the cut input byte for byte.
    expected.replace(chunks[1].offset + 4, 4, be32(108));
    EXPECT_EQ(expected.substr(12), run.output.substr(12));
    EXPECT_EQ(run.output.size() - 8, bigEndianAt(run.output, 4));
  }
  {
    AiffCopyOptions strict;
    // With ignoreCorruption off, the same truncation is a failure that reports copied/expected
    // bytes.
    strict.ignoreCorruption = false;
    LogCapture log;
    EXPECT_EQ(kAiffCopyFailed, copyChunks(cut, strict).result);
    EXPECT_TRUE(log.has("Could not copy the AIFF chunk SSND (116/416)")) << log.all();
  }
  {
    // A cut at an odd length gets its pad byte back so that a chunk written
    // after it starts at an even offset.
    const CopyRun run = copyChunks(whole.substr(0, whole.size() - 301), {});
    ASSERT_EQ(kAiffCopied, run.result);
    EXPECT_EQ(0u, run.output.size() % 2);
    // Cutting 301 bytes leaves 115, so the size field reads 107 while the file gains one pad byte.
    EXPECT_EQ(107u, testing::aiffChunks(run.output)[1].size);
  }
}

TEST(AiffChunkCopy, SoundChunkRunningPastTheForm) {
  // The form is 40 bytes short of the sound chunk, and the file too.
  const std::string body = aiffComm(100) + aiffSsnd(400);
  // The form size is the 4-byte type plus the body, minus 40, so the form ends 40 bytes before
  // SSND does.
  const std::string shortForm = aiffFile(body, static_cast<long long>(body.size() + 4 - 40));
  // The file is cut to match the form, so the last 40 bytes of SSND exist nowhere.
  const std::string input = shortForm.substr(0, shortForm.size() - 40);
  LogCapture log;
  const CopyRun run = copyChunks(input, {});
  ASSERT_EQ(kAiffCopied, run.result) << log.all();
  // 408 is the size SSND claims; 368 is what remains of the form at that point.
  EXPECT_TRUE(log.has("AIFF data integrity error for the chunk SSND (408/368) (ignoring...)"))
      << log.all();
  // Padded with silence to the length the chunk claims.
  const auto chunks = testing::aiffChunks(run.output);
  ASSERT_EQ(2u, chunks.size());
  EXPECT_EQ(408u, chunks[1].size);
  EXPECT_EQ(input.substr(12), run.output.substr(12, input.size() - 12));
  // The 40 missing bytes come out as zeros.
  EXPECT_EQ(std::string(40, '\0'), run.output.substr(input.size()));

  // When the file does hold the bytes beyond the form, they are kept.
  const CopyRun kept = copyChunks(shortForm, {});
  ASSERT_EQ(kAiffCopied, kept.result);
  EXPECT_EQ(shortForm.substr(12), kept.output.substr(12));

  AiffCopyOptions strict;
  strict.ignoreCorruption = false;
  LogCapture strictLog;
  EXPECT_EQ(kAiffCopyFailed, copyChunks(input, strict).result);
  EXPECT_TRUE(strictLog.has("AIFF data integrity error for the chunk SSND (408/368)"))
      << strictLog.all();
}

TEST(AiffChunkCopy, DamageAfterTheSoundChunk) {
  const std::string good = aiffComm(100) + aiffSsnd(400);
  // A chunk after the sound claims far more than the form holds.
  const std::string input = aiffFile(good + "APPL" + be32(5000) + "xx");
  {
    LogCapture log;
    // APPL claims 5000 bytes, but only its 2-byte body "xx" is left. Because this comes after the
    // sound chunk, the copy logs it and drops APPL.
    const CopyRun run = copyChunks(input, {});
    ASSERT_EQ(kAiffCopied, run.result);
    EXPECT_TRUE(log.has("AIFF data integrity error for the chunk APPL (5000/2) (ignoring...)"))
        << log.all();
    EXPECT_EQ((Ids{"COMM", "SSND"}), aiffChunkIds(run.output));
  }
  {
    AiffCopyOptions strict;
    strict.ignoreCorruption = false;
    LogCapture log;
    EXPECT_EQ(kAiffCopyFailed, copyChunks(input, strict).result);
    EXPECT_TRUE(log.has("AIFF data integrity error for the chunk APPL (5000/2)")) << log.all();
  }
  {
    // Before the sound chunk the same damage is fatal, and the identifier
    // is shown printable.
    const std::string early = aiffFile(std::string("\x01PPL", 4) + be32(5000) + "xx" + good);
    LogCapture log;
    EXPECT_EQ(kAiffCopyFailed, copyChunks(early, {}).result);
    EXPECT_TRUE(log.has("AIFF data integrity error for the chunk ?PPL (5000/" +
                        std::to_string(good.size() + 2) + ")"))
        << log.all();
  }
  {
    // The form claims more than the file holds after the sound chunk.
    const std::string longForm = aiffFile(good, static_cast<long long>(good.size() + 4 + 100));
    // By default the copy stops at the end of the file and still succeeds.
    EXPECT_EQ(kAiffCopied, copyChunks(longForm, {}).result);
    AiffCopyOptions strict;
    strict.ignoreCorruption = false;
    LogCapture log;
    EXPECT_EQ(kAiffCopyFailed, copyChunks(longForm, strict).result);
    // In strict mode, the read of the next chunk ID returns 0 bytes and fails.
    EXPECT_TRUE(log.has("Error reading the AIFF chunk ID (0)")) << log.all();
  }
}

TEST(AiffChunkCopy, SoundOutsideTheFormIsNotDropped) {
  // The form ends after COMM; the sound chunk lies beyond it.
  const std::string comm = aiffComm(100);
  // The form size counts only the type and COMM, so SSND starts outside the form.
  const std::string input = aiffFile(comm + aiffSsnd(400), static_cast<long long>(comm.size() + 4));
  LogCapture log;
  // Even with default options this fails, rather than producing a copy without its sound.
  EXPECT_EQ(kAiffCopyFailed, copyChunks(input, {}).result);
  EXPECT_TRUE(log.has("Could not find the AIFF sound data within the form for copying"))
      << log.all();
}

TEST(AiffChunkCopy, AReadErrorIsNeverTakenForATruncation) {
  ScratchFolder folder;
  // 300000 sound bytes need more than one transfer call, so the second call can fail in the middle
  // of the chunk.
  testing::writeBytes(folder / "in.aif", aiffFile(aiffComm(100) + aiffSsnd(300000)));
  FaultFileSystem faults;
  ScopedFileSystem scoped(faults);
  struct Case {
    FaultFileSystem::Fault fault;
    bool kernelCopy;  // false: copy_file_range refused, blocks go through read/write
  } cases[] = {
      {{FsCall::kCopyFileRange, 2, EIO, true}, true},
      {{FsCall::kCopyFileRange, 2, EIO, false}, true},
      {{FsCall::kRead, 6, EIO, true}, false},
      {{FsCall::kRead, 8, EIO, false}, false},
      {{FsCall::kWrite, 4, ENOSPC, true}, false},
  };
  for (const Case& c : cases) {
    File source;
    File destination;
    ASSERT_TRUE(source.open(folder / "in.aif", O_RDONLY));
    ASSERT_TRUE(destination.open(folder / "out.aif", O_RDWR | O_CREAT | O_TRUNC, 0644));
    faults.arm(c.fault);
    // In the read/write cases, the first copy_file_range fails with ENOSYS so that the copy falls
    // back to read and write, where the armed fault sits.
    if (!c.kernelCopy) faults.add({FsCall::kCopyFileRange, 1, ENOSYS, false, true});
    LogCapture log;
    const int result = copyAiffChunks(source, destination, {});
    // Each fault must actually fire, or its case would test nothing.
    EXPECT_TRUE(faults.fired());
    EXPECT_EQ(kAiffCopyFailed, result) << fsCallName(c.fault.kind) << " " << c.fault.nth;
    // A failing read or write must not be logged as a truncated file and ignored.
    EXPECT_EQ(std::string::npos, log.all().find("ignoring truncation")) << log.all();
    // Disarmed before the next case reopens the files.
    faults.disarm();
  }
}

}  // namespace
}  // namespace tagwr
