// The stream checker on streams built in memory: the exact text of the check
// pass, the problem count, and the bytes a repair writes.
#include "mpeg/stream_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "stream_builder.h"

namespace tagwr {
namespace {

using namespace streamtest;

// Result is what the checker returns. In a check pass it is the problem count. In a repair pass
// the tests expect 1 when a repair is due and 0 when none is. Repaired receives the bytes the
// repair writes, and the tests compare it only after fix runs.
struct Outcome {
  int result = 0;
  std::string text;
  Bytes repaired;
};

// Fix defaults to false, so a plain call is a check pass. A fresh ostringstream per call makes
// text hold exactly this call's output and nothing earlier.
Outcome run(const Bytes& in, bool fix = false) {
  Outcome out;
  std::ostringstream messages;
  out.result = checkStreamBuffer(in.data(), in.size(), fix, messages, &out.repaired);
  out.text = messages.str();
  return out;
}

// The parts are appended in the order given, so the initializer list reads as the layout of the
// stream from its first byte to its last.
Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) append(all, part);
  return all;
}

// 144 × 128000 / 44100 = 417.96, truncated to 417. Every offset and byte count below is built from
// kCbrLength, so it must stay in step with cbrFrame().
const MpegFrame kCbr = cbrFrame();  // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, stereo: 417 bytes
constexpr long kCbrLength = 417;

// Every pass ends with this line, and the tests compare the whole text byte for byte, so the
// prefix and the trailing newline must match exactly.
std::string summaryLine(const std::string& rest) { return "Information: " + rest + "\n"; }

// ---------------------------------------------------------------------------
// Streams the repair leaves alone: the text is all there is to check.

struct CleanCase {
  const char* name;
  Bytes stream;
  std::string text;
  // This is the expected return of the check pass. The cases show that the too-few-frames, no-tags
  // and VBR-without-header warnings leave it at 0, while mixed layers and a second APE tag each
  // give 1.
  int problems;
};

// gtest prints the parameter with this function, so failure messages show the case name instead of
// dumping the byte vector.
void PrintTo(const CleanCase& c, std::ostream* os) { *os << c.name; }

class CleanStream : public ::testing::TestWithParam<CleanCase> {};

// Only the check pass runs here. These streams need no repair, so the repaired bytes are not
// looked at.
TEST_P(CleanStream, PrintsTheSummary) {
  const CleanCase& c = GetParam();
  Outcome out = run(c.stream);
  EXPECT_EQ(out.text, c.text);
  EXPECT_EQ(out.result, c.problems);
}

// The frame is taken by value, so kCbr itself never changes.
MpegFrame withRate(MpegFrame f, int kbps) {
  f.kbps = kbps;
  return f;
}

// Even indices get 128 kbit/s and odd ones 160, so the rate changes on every frame. With no Xing
// or VBRI header present, this drives the VBR-without-header warning.
Bytes alternatingRates(int count) {
  Bytes b;
  for (int i = 0; i < count; ++i) append(b, frame(withRate(kCbr, i % 2 ? 160 : 128)));
  return b;
}

// Fields not set here keep MpegFrame's defaults. Crc = true is what puts "CRC" into the summary of
// the ProtectedMonoMpeg2WithApe case.
MpegFrame lsfMono() {
  MpegFrame f;
  f.version = 2;
  f.kbps = 64;
  f.hz = 22050;
  f.mode = 3;
  f.crc = true;
  return f;
}

MpegFrame mpeg25() {
  MpegFrame f;
  f.version = 25;
  f.kbps = 32;
  f.hz = 8000;
  return f;
}

MpegFrame layer2() {
  MpegFrame f;
  f.layer = 2;
  return f;
}

// In these cases the warning appears for 9 frames and for none, but not for 10 or 12.
const std::string kTooFew = "Warning: Too few MPEG frames (this is not a valid MPEG audio file)\n";
const std::string kNoTags = "Warning: No supported tags were found\n";

// The trailing lambda names each test after its case, so every name must be unique and usable as a
// gtest identifier.
INSTANTIATE_TEST_SUITE_P(
    Summaries, CleanStream,
    ::testing::Values(
        CleanCase{"TenFramesBothTags", join({id3v2(200), frames(kCbr, 10), id3v1()}),
                  summaryLine("MPEG 1 Layer III, 10 MPEG frames, CBR, ID3v1 ID3v2"), 0},
        CleanCase{"NineFramesBothTags", join({id3v2(200), frames(kCbr, 9), id3v1()}),
                  kTooFew + summaryLine("MPEG 1 Layer III, 9 MPEG frames, CBR, ID3v1 ID3v2"), 0},
        CleanCase{"NoTags", frames(kCbr, 12),
                  kNoTags + summaryLine("MPEG 1 Layer III, 12 MPEG frames, CBR, No tags"), 0},
        CleanCase{"Id3v2WithFooter", join({id3v2(30, true), frames(kCbr, 12)}),
                  summaryLine("MPEG 1 Layer III, 12 MPEG frames, CBR, ID3v2"), 0},
        CleanCase{"ProtectedMonoMpeg2WithApe", join({frames(lsfMono(), 12), apeTag()}),
                  summaryLine("MPEG 2 Layer III, 12 MPEG frames, CBR, CRC, APEv2"), 0},
        CleanCase{"Mpeg25", join({frames(mpeg25(), 12), id3v1()}),
                  summaryLine("MPEG 2.5 Layer III, 12 MPEG frames, CBR, ID3v1"), 0},
        CleanCase{
            "VbrWithoutHeader", join({alternatingRates(12), id3v1()}),
            "Warning: VBR detected, but no VBR header is present (seeking may not work "
            "properly)\n" +
                summaryLine("MPEG 1 Layer III, 12 MPEG frames, VBR is present but no VBR header "
                            "was found, ID3v1"),
            0},
        CleanCase{"OnlyAnId3v2Tag", id3v2(100), kTooFew + summaryLine("No MPEG frames, CBR, ID3v2"),
                  0},
        CleanCase{"NoStreamAtAll", garbage(3000), "Error: Unknown audio format\n", 0},
        CleanCase{"SevenFramesAfterGarbage", join({garbage(40), frames(kCbr, 7)}),
                  "Error: Unknown audio format\n", 0},
        CleanCase{"MixedLayers", join({frames(layer2(), 10), frames(kCbr, 20), id3v1()}),
                  "Warning: Invalid layer-III frame encountered\n"
                  "Warning: Different MPEG versions or layers in one file\n" +
                      summaryLine("MPEG versions 10 M1 L2 20 M1 L3, 30 MPEG frames, CBR, ID3v1"),
                  1},
        CleanCase{
            "TwoApeTags", join({frames(kCbr, 10), apeTag(), frames(kCbr, 10), apeTag(7), id3v1()}),
            "Warning: More than one APEv2 tags have been found\n" +
                summaryLine("MPEG 1 Layer III, 20 MPEG frames, CBR, Multiple tags found (ID3v1 "
                            "x1, ID3v2 x0, APEv2 x2)"),
            1}),
    [](const ::testing::TestParamInfo<CleanCase>& p) { return p.param.name; });

// ---------------------------------------------------------------------------
// Damaged streams: the check pass text, then what the repair writes. Every
// repaired stream must check clean.

struct DamageCase {
  const char* name;
  Bytes stream;
  // The same text is expected from the repair pass, because the repair prints nothing beyond what
  // the check prints.
  std::string text;  // check pass, summary included
  // These are the exact bytes the repair must write.
  Bytes repaired;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedStream : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStream, IsReportedAndRepaired) {
  const DamageCase& c = GetParam();
  // The check pass must report at least one problem.
  Outcome checked = run(c.stream);
  EXPECT_EQ(checked.text, c.text);
  EXPECT_GT(checked.result, 0);

  Outcome fixed = run(c.stream, true);
  // A repair pass that changed something returns 1, whatever the number of problems.
  EXPECT_EQ(fixed.result, 1);
  EXPECT_EQ(fixed.text, c.text) << "the repair pass prints nothing";
  EXPECT_EQ(fixed.repaired, c.repaired);

  // Checking the repaired stream again must find 0 problems. On failure the streamed text shows
  // which warnings remain.
  Outcome again = run(fixed.repaired);
  EXPECT_EQ(again.result, 0) << again.text;
}

// Offsets in streams that begin with id3v2(200) start from this value, for example 210 + 20 × 417
// = 8550 in LastFrameCutShort.
const long kTag = 210;  // size of id3v2(200)

MpegFrame crcFrame(bool bad = false) {
  MpegFrame f;
  f.crc = true;
  f.badCrc = bad;
  return f;
}

// Fill i + 1 gives each frame its own content. A badIndex of -1 matches no frame, so
// protectedFrames(n, -1) is the same stream with every CRC right, which is exactly what the repair
// should produce.
Bytes protectedFrames(int count, int badIndex) {
  Bytes b;
  for (int i = 0; i < count; ++i) {
    MpegFrame f = crcFrame(i == badIndex);
    f.fill = i + 1;
    append(b, frame(f));
  }
  return b;
}

// Removes `by` bytes from the end. `by` must not exceed the size of the buffer.
Bytes cutShort(Bytes b, std::size_t by) {
  b.resize(b.size() - by);
  return b;
}

// Worked offsets: StrayBytesAtTheEnd reports 20 × 417 = 8340. In that case, in GarbageAtTheEnd and
// in LastFrameCutShort the repair drops the 20th frame, so 19 remain. Leading garbage and a RIFF
// wrapper are removed without losing any frame. The third argument of frames() continues the fill
// numbering, so the expected repaired bytes can be rebuilt exactly.
INSTANTIATE_TEST_SUITE_P(
    Repairs, DamagedStream,
    ::testing::Values(
        // The frame before the garbage goes as well: frame 100 (fill 100).
        DamageCase{
            "GarbageBetweenFrames",
            join({id3v2(200), frames(kCbr, 100), garbage(300), frames(kCbr, 50, 101), id3v1()}),
            "Warning: An MPEG stream error has been detected\n" +
                summaryLine("MPEG 1 Layer III, 150 MPEG frames, CBR, ID3v1 ID3v2"),
            join({id3v2(200), frames(kCbr, 99), frames(kCbr, 50, 101), id3v1()})},
        DamageCase{"GarbageAtTheStart", join({garbage(500), frames(kCbr, 20), id3v1()}),
                   "Warning: Invalid data at the beginning of the file\n" +
                       summaryLine("MPEG 1 Layer III, 20 MPEG frames, CBR, ID3v1"),
                   join({frames(kCbr, 20), id3v1()})},
        // Not "at the beginning": the stream starts behind the tag. The tag stays.
        DamageCase{"GarbageAfterTheId3v2Tag",
                   join({id3v2(200), garbage(77), frames(kCbr, 20), id3v1()}),
                   "Warning: An MPEG stream error has been detected\n" +
                       summaryLine("MPEG 1 Layer III, 20 MPEG frames, CBR, ID3v1 ID3v2"),
                   join({id3v2(200), frames(kCbr, 20), id3v1()})},
        DamageCase{"GarbageAfterAnApeTag",
                   join({frames(kCbr, 20), apeTag(), garbage(33), frames(kCbr, 20, 21)}),
                   "Warning: An MPEG stream error has been detected\n" +
                       summaryLine("MPEG 1 Layer III, 40 MPEG frames, CBR, APEv2"),
                   join({frames(kCbr, 20), apeTag(), frames(kCbr, 20, 21)})},
        // The offset is where the next frame would have started.
        DamageCase{"LastFrameCutShort",
                   join({id3v2(200), cutShort(frames(kCbr, 20), 100), id3v1()}),
                   "Warning: The audio track has been truncated or there is invalid data at the "
                   "end of the file (from offset " +
                       std::to_string(kTag + 20 * kCbrLength) + ")\n" +
                       summaryLine("MPEG 1 Layer III, 20 MPEG frames, CBR, ID3v1 ID3v2"),
                   join({id3v2(200), frames(kCbr, 19), id3v1()})},
        DamageCase{"StrayBytesAtTheEnd", join({frames(kCbr, 20), garbage(3), id3v1()}),
                   "Warning: The audio track has been truncated or there is invalid data at the "
                   "end of the file (from offset " +
                       std::to_string(20 * kCbrLength) + ")\n" +
                       summaryLine("MPEG 1 Layer III, 20 MPEG frames, CBR, ID3v1"),
                   join({frames(kCbr, 19), id3v1()})},
        DamageCase{"GarbageAtTheEnd", join({frames(kCbr, 20), garbage(50), id3v1()}),
                   "Warning: Invalid data at the end of the file\n" +
                       summaryLine("MPEG 1 Layer III, 20 MPEG frames, CBR, ID3v1"),
                   join({frames(kCbr, 19), id3v1()})},
        // The repair writes the right CRC; nothing else changes.
        DamageCase{"OneBadCrc", join({protectedFrames(12, 5), id3v1()}),
                   "Warning: 1 frames have the wrong CRC\n" +
                       summaryLine("MPEG 1 Layer III, 12 MPEG frames, CBR, CRC, ID3v1"),
                   join({protectedFrames(12, -1), id3v1()})},
        DamageCase{"WaveWrapper", join({riffWave(frames(kCbr, 20), 40), id3v1()}),
                   "Warning: This is a RIFF file, not an MPEG audio stream\n" +
                       summaryLine("MPEG 1 Layer III, 20 MPEG frames, CBR, ID3v1"),
                   join({frames(kCbr, 20), id3v1()})}),
    [](const ::testing::TestParamInfo<DamageCase>& p) { return p.param.name; });

// Nothing precedes the frames, so the bad frame (index 3) starts at 3 × 417 = 1251.
TEST(StreamCheck, BadCrcFixedInRepairMatchesAnIndependentCrc) {
  Bytes in = join({protectedFrames(12, 3), id3v1()});
  Outcome fixed = run(in, true);
  // The size check shows the repair rewrites the bytes in place rather than adding or dropping
  // any.
  ASSERT_EQ(fixed.repaired.size(), in.size());
  const std::uint8_t* bad = fixed.repaired.data() + 3 * kCbrLength;
  const std::uint16_t expected = layer3Crc(bad, 32);
  // The CRC sits big-endian in the two bytes after the 4-byte header. layer3Crc computes it
  // independently of the checker.
  EXPECT_EQ(bad[4], expected >> 8);
  EXPECT_EQ(bad[5], expected & 0xFF);
  // The input still differs from the repaired byte, which shows both that the planted CRC was
  // wrong and that run() left the input untouched.
  EXPECT_NE(in[3 * kCbrLength + 5], bad[5]) << "the input is not changed";
}

// ---------------------------------------------------------------------------
// Xing and VBRI headers.

struct VbrCase {
  const char* name;
  Bytes first;  // the frame with the header
  // An empty string means the header is accepted and no repair is due.
  std::string warnings;
};

void PrintTo(const VbrCase& c, std::ostream* os) { *os << c.name; }

class XingCounts : public ::testing::TestWithParam<VbrCase> {};

// 30 frames of 417 bytes: 30 frames, 12510 bytes.
TEST_P(XingCounts, AreComparedWithTheStream) {
  const VbrCase& c = GetParam();
  // The frame with the header counts as the first of the 30 frames, and 29 plain frames follow it.
  Bytes in = join({c.first, frames(kCbr, 29), id3v1()});
  Outcome out = run(in);
  EXPECT_EQ(out.text, c.warnings + summaryLine("MPEG 1 Layer III, 30 MPEG frames, CBR, ID3v1"));

  // A repair (when one is due) writes the counts of what it kept.
  Outcome fixed = run(in, true);
  // When nothing is wrong, the repair pass returns 0 and there are no repaired bytes to inspect.
  if (c.warnings.empty()) {
    EXPECT_EQ(fixed.result, 0);
    return;
  }
  ASSERT_EQ(fixed.result, 1);
  // The Xing tag starts after the 4-byte header and the 32-byte side information of an MPEG-1
  // stereo Layer III frame. With both counts present, the frame count is at +8 and the byte count
  // at +12.
  const std::uint8_t* x = fixed.repaired.data() + 4 + 32;
  EXPECT_EQ(getBE32(x + 8), 30u);
  EXPECT_EQ(getBE32(x + 12), 12510u);
  EXPECT_EQ(run(fixed.repaired).result, 0);
}

// A frame count one less than the stream (29) is accepted, while two less (28) or one more (31) is
// reported. BothWrong uses values above 2^31 that are printed unsigned, and shows the frames line
// comes before the bytes line.
INSTANTIATE_TEST_SUITE_P(
    Xing, XingCounts,
    ::testing::Values(
        VbrCase{"Equal", xingFrame(kCbr, 30, 12510), ""},
        VbrCase{"OneLess", xingFrame(kCbr, 29, 12510), ""},
        VbrCase{"InfoHeader", xingFrame(kCbr, 30, 12510, 3, true), ""},
        VbrCase{"TwoLess", xingFrame(kCbr, 28, 12510),
                "Warning: Wrong number of MPEG frames specified in Xing header (28 found, "
                "expected 30)\n"},
        VbrCase{"OneMore", xingFrame(kCbr, 31, 12510),
                "Warning: Wrong number of MPEG frames specified in Xing header (31 found, "
                "expected 30)\n"},
        VbrCase{"WrongBytes", xingFrame(kCbr, 30, 12000),
                "Warning: Wrong number of MPEG data bytes specified in Xing header (12000 found, "
                "expected 12510)\n"},
        VbrCase{"BothWrong", xingFrame(kCbr, 3000000000u, 4000000000u),
                "Warning: Wrong number of MPEG frames specified in Xing header (3000000000 found, "
                "expected 30)\n"
                "Warning: Wrong number of MPEG data bytes specified in Xing header (4000000000 "
                "found, expected 12510)\n"}),
    [](const ::testing::TestParamInfo<VbrCase>& p) { return p.param.name; });

// With only the byte count present, the count sits at +8. The word at +12 must still be zero after
// the repair.
TEST(StreamCheck, XingHeaderWithOneCountOnly) {
  // Flags 2: the byte count sits where the frame count would be.
  Bytes in = join({xingFrame(kCbr, 0, 999, 2), frames(kCbr, 29), id3v1()});
  Outcome out = run(in, true);
  EXPECT_EQ(out.text,
            "Warning: Wrong number of MPEG data bytes specified in Xing header (999 found, "
            "expected 12510)\n" +
                summaryLine("MPEG 1 Layer III, 30 MPEG frames, CBR, ID3v1"));
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(getBE32(out.repaired.data() + 4 + 32 + 8), 12510u);
  EXPECT_EQ(getBE32(out.repaired.data() + 4 + 32 + 12), 0u) << "nothing written after it";
}

// The Xing frame plus 19 plus 20 gives 40 frames. The garbage drops the frame before it, leaving
// 39 frames of 417 bytes, which is 16263 bytes. Offset 36 is 4 + 32, as in XingCounts.
TEST(StreamCheck, RepairCountsTheFramesItKept) {
  // Garbage after frame 20 drops frame 20: 39 frames remain.
  Bytes in = join({xingFrame(kCbr, 40, 40 * kCbrLength), frames(kCbr, 19), garbage(100),
                   frames(kCbr, 20, 21), id3v1()});
  Outcome out = run(in, true);
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(getBE32(out.repaired.data() + 36 + 8), 39u);
  EXPECT_EQ(getBE32(out.repaired.data() + 36 + 12), 39u * kCbrLength);
  EXPECT_EQ(run(out.repaired).text, summaryLine("MPEG 1 Layer III, 39 MPEG frames, CBR, ID3v1"));
}

TEST(StreamCheck, RejectedHeaderIsCountedButNotWrittenIntoTheRepairedHeader) {
  // A header with the invalid bit-rate index 15 counts as a frame of its
  // kind, but a repair must not claim it in the Xing header.
  MpegFrame invalid = kCbr;
  invalid.bitrateIndex = 15;
  Bytes bad = frame(invalid);
  bad.resize(60);
  Bytes in = join(
      {xingFrame(kCbr, 41, 40 * kCbrLength), frames(kCbr, 19), bad, frames(kCbr, 20, 21), id3v1()});
  // Counted frames are 1 + 19 + 1 + 20 = 41, equal to the Xing claim, so no Xing warning appears.
  // The repair drops the rejected piece and the frame before it: 41 − 2 = 39.
  Outcome out = run(in, true);
  EXPECT_EQ(out.text, "Warning: An MPEG stream error has been detected\n" +
                          summaryLine("MPEG 1 Layer III, 41 MPEG frames, CBR, ID3v1"));
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(getBE32(out.repaired.data() + 36 + 8), 39u);
  EXPECT_EQ(run(out.repaired).result, 0);
}

TEST(StreamCheck, XingFrameDroppedByTheRepairIsNotPatched) {
  // Garbage right after the Xing frame takes that frame out; the counts must
  // not be written into the audio frame that now comes first.
  Bytes in = join({xingFrame(kCbr, 5, 5), garbage(100), frames(kCbr, 20), id3v1()});
  // The expected result is exactly the 20 frames and the tag, so any patch written into the new
  // first frame would break the equality.
  Outcome out = run(in, true);
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(out.repaired, join({frames(kCbr, 20), id3v1()}));
}

// The first frame carries the VBRI header. For the 19 frames after it, i = 0, 2, …, 18 take 160
// kbit/s (10 frames of 522 bytes) and odd i take 128 (9 frames).
Bytes vbrStream(std::uint32_t frameCount, std::uint32_t byteCount) {
  Bytes b = vbriFrame(kCbr, frameCount, byteCount);
  for (int i = 0; i < 19; ++i) append(b, frame(withRate(kCbr, i % 2 ? 128 : 160)));
  append(b, id3v1());
  return b;
}

// 1 frame of 417, 10 of 522 (160 kbit/s), 9 of 417: 20 frames, 9387 bytes.
constexpr std::uint32_t kVbrBytes = 417 + 10 * 522 + 9 * 417;

// With matching counts, the summary names the VBRI header and nothing is counted as a problem.
TEST(StreamCheck, VbriHeaderMatchingTheStream) {
  Outcome out = run(vbrStream(20, kVbrBytes));
  EXPECT_EQ(out.text, summaryLine("MPEG 1 Layer III, 20 MPEG frames, VBR (VBRI header), ID3v1"));
  EXPECT_EQ(out.result, 0);
}

TEST(StreamCheck, VbriCountsMustBeExactAndAreRewritten) {
  // Unlike Xing, one frame less is wrong too.
  Outcome out = run(vbrStream(19, 100), true);
  EXPECT_EQ(out.text,
            "Warning: Wrong number of MPEG frames specified in VBRI header (19 found, expected "
            "20)\n"
            "Warning: Wrong number of MPEG data bytes specified in VBRI header (100 found, "
            "expected " +
                std::to_string(kVbrBytes) + ")\n" +
                summaryLine("MPEG 1 Layer III, 20 MPEG frames, VBR (VBRI header), ID3v1"));
  ASSERT_EQ(out.result, 1);
  // In the VBRI header the byte count (offset 46) comes before the frame count (offset 50), the
  // opposite of the Xing order.
  EXPECT_EQ(getBE32(out.repaired.data() + 46), kVbrBytes);
  EXPECT_EQ(getBE32(out.repaired.data() + 50), 20u);
  EXPECT_EQ(run(out.repaired).result, 0);
}

TEST(StreamCheck, CountsEveryWalkProblem) {
  // Garbage at the start, between frames and at the end: three warnings.
  Bytes in = join(
      {garbage(10), frames(kCbr, 20), garbage(10), frames(kCbr, 20, 21), garbage(10), id3v1()});
  Outcome out = run(in);
  EXPECT_EQ(out.text,
            "Warning: Invalid data at the beginning of the file\n"
            "Warning: An MPEG stream error has been detected\n"
            "Warning: Invalid data at the end of the file\n" +
                summaryLine("MPEG 1 Layer III, 40 MPEG frames, CBR, ID3v1"));
  // Each of the three warnings adds one to the result.
  EXPECT_EQ(out.result, 3);
  Outcome fixed = run(in, true);
  // Leading garbage costs no frame. The garbage in the middle and the garbage at the end each take
  // the frame before them, so each run keeps 19 frames.
  EXPECT_EQ(fixed.repaired, join({frames(kCbr, 19), frames(kCbr, 19, 21), id3v1()}));
}

TEST(StreamCheck, TruncatedTagsAreKeptAsTheyStand) {
  // A tag that claims more bytes than the file has is reported, but the
  // repair does not take it away.
  Bytes ape = apeTag(500);
  ape.resize(200);
  Bytes in = join({frames(kCbr, 20), ape, id3v1()});
  Outcome out = run(in, true);
  // The offset is 8340 + 500 + 64 = 8904, which lies beyond the 8340 + 200 bytes of audio and tag
  // actually present.
  EXPECT_EQ(out.text,
            "Warning: The audio track has been truncated or there is invalid data at the end of "
            "the file (from offset " +
                std::to_string(20 * kCbrLength + 500 + 64) + ")\n" +
                summaryLine("MPEG 1 Layer III, 20 MPEG frames, CBR, ID3v1 APEv2"));
  // The whole input comes back unchanged, the cut tag included.
  EXPECT_EQ(out.repaired, in);

  Bytes tagOnly = id3v2(5000);
  tagOnly.resize(300);
  // A stream made only of a cut ID3v2 tag also comes back byte for byte.
  out = run(tagOnly, true);
  EXPECT_EQ(out.repaired, tagOnly);
}

TEST(StreamCheck, ApeTagMetAgainAfterAStepBackCountsOnce) {
  // The tail of frame 10 holds six small MPEG-2 frames that end where the
  // APE tag begins. The garbage behind the tag sends the walk back into
  // frame 10, from where it meets the tag a second time.
  Bytes stream = frames(kCbr, 10);
  MpegFrame small;
  small.version = 2;
  small.kbps = 8;
  // For MPEG-2 Layer III, 72 × 8000 / 24000 = 24 bytes, so six such frames fill 144 bytes.
  small.hz = 24000;  // 24 bytes
  const Bytes chain = frames(small, 6);
  // The copy overwrites the last 144 bytes of frame 10, so the chain ends exactly where the tag
  // begins.
  std::copy(chain.begin(), chain.end(), stream.end() - static_cast<long>(chain.size()));
  const Bytes tag = apeTag(3000);
  Bytes in = join({stream, tag, garbage(50), frames(kCbr, 10, 11), id3v1()});

  Outcome out = run(in, true);
  // The walk enters the tag twice, so there are two stream errors. The 20 MPEG-1 frames and the 6
  // MPEG-2 frames cause both the VBR warning and the mixed-versions warning.
  EXPECT_EQ(out.text,
            "Warning: An MPEG stream error has been detected\n"
            "Warning: An MPEG stream error has been detected\n"
            "Warning: VBR detected, but no VBR header is present (seeking may not work "
            "properly)\n"
            "Warning: Different MPEG versions or layers in one file\n" +
                summaryLine("MPEG versions 20 M1 L3 6 M2 L3, 26 MPEG frames, VBR is present but "
                            "no VBR header was found, ID3v1 APEv2"));
  // A second search starting one past the first match must find nothing, which proves the tag
  // appears once.
  const auto found = std::search(out.repaired.begin(), out.repaired.end(), tag.begin(), tag.end());
  ASSERT_NE(found, out.repaired.end());
  EXPECT_EQ(std::search(found + 1, out.repaired.end(), tag.begin(), tag.end()), out.repaired.end())
      << "the tag is written once";
}

TEST(StreamCheck, WaveWithoutDataChunk) {
  // With the data chunk renamed the walk finds the frames only by
  // resynchronising from the start.
  Bytes in = riffWave(frames(kCbr, 20));
  in[12 + 8 + 18] = 'x';
  Outcome out = run(in);
  EXPECT_EQ(out.text,
            "Warning: Invalid data at the beginning of the file\n"
            "Warning: This is a RIFF file, not an MPEG audio stream\n" +
                kNoTags + summaryLine("MPEG 1 Layer III, 20 MPEG frames, CBR, No tags"));
  // Only the beginning warning and the RIFF warning count. The no-tags warning is printed but adds
  // nothing.
  EXPECT_EQ(out.result, 2);
}

TEST(StreamCheck, EmptyInput) {
  // Even in fix mode, empty input produces only uncounted warnings, so the result is 0.
  Outcome out = run(Bytes(), true);
  EXPECT_EQ(out.text, kTooFew + kNoTags + summaryLine("No MPEG frames, CBR, No tags"));
  EXPECT_EQ(out.result, 0);
}

}  // namespace
}  // namespace tagwr
