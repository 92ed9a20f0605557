/*
 * Runs the report step against real files made by outside tools. ffmpeg makes a one-second tone,
 * lame encodes it, and a Python script using mutagen adds the tags. trackReport is then run
 * in-process with its output captured, and the text is checked in pieces. Each tool step must
 * finish silently for the test to go on.
 */
#include "cmd/report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cmd_test_support.h"
#include "exchange/exchange_fixtures.h"
#include "exchange/test_images.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using namespace tagwr::testing;
using cmdtest::CapturedOutput;

std::string run(const std::string& command) {
  std::string output;
  // Standard error is merged into the pipe, so any warning from the command shows up in the
  // returned text. The callers' expected empty string then fails.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  // A nonzero exit status adds a marker, so a command that fails without printing anything still
  // breaks the empty-output assertions.
  if (pclose(pipe) != 0) output += "\n(failed)";
  return output;
}

// Turns on the tag, track information and image sections together, so each test sees the whole
// report.
ReportOptions everything() {
  ReportOptions options;
  options.showTags = true;
  options.showInfo = true;
  options.showImages = true;
  return options;
}

// What the report step prints for the track at `path` (with -iac).
std::string reportOf(const std::string& path, const ReportOptions& options) {
  ToolOptions tool;
  // Set the way -iac would set it, so the report step is run with that tolerance turned on.
  tool.ignoreAiffCorruption = 1;
  CapturedOutput out;
  trackReport(tool, path, options, out.stream());
  return out.text();
}

// Tags `path` with mutagen: an ID3v2.3 tag (and with `v1` an ID3v1 block)
// holding a title, an artist, track 3/9 and one PNG picture of 2 x 3.
constexpr char kTagger[] = R"(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TRCK, APIC
import mutagen.aiff
path, v1 = sys.argv[1], sys.argv[1].endswith('.mp3')
png = bytes.fromhex(sys.argv[2])
if v1:
    tags = ID3()
else:
    f = mutagen.aiff.AIFF(path); f.add_tags(); tags = f.tags
tags.add(TIT2(encoding=3, text='Caf\u00e9 %s'))
tags.add(TPE1(encoding=1, text='Band \u03a9'))
tags.add(TRCK(encoding=0, text='3/9'))
tags.add(APIC(encoding=0, mime='image/png', type=3, desc='', data=png))
if v1:
    tags.save(path, v1=2, v2_version=3)
else:
    f.save(v2_version=3)
)";

// In the V1 section, "é" is printed back as UTF-8 and "Ω" shows as "?", since it has no ISO-8859-1
// form. The V2 section keeps Ω and shows the track as "3 of 9". The text.find(...) == 0 check pins
// the V1 section to the very start of the report.
TEST(TrackReportOfFiles, Mp3MadeByLameAndTaggedByMutagen) {
  ScratchFolder dir;
  const std::string wav = dir / "tone.wav";
  const std::string mp3 = dir / "song.mp3";
  ASSERT_EQ("", run("ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=1 -ac 1 "
                    "-ar 44100 '" +
                    wav + "' </dev/null"));
  ASSERT_EQ("", run("lame --quiet -b 128 '" + wav + "' '" + mp3 + "'"));
  int status = -1;
  EXPECT_EQ("", runPython(kTagger, {mp3, hex(pngImage(2, 3, 8, 2))}, &status));
  ASSERT_EQ(0, status);

  const std::string text = reportOf(mp3, everything());
  EXPECT_EQ(0u, text.find("Track information for 'song.mp3'\n\nID3 Version 1 tag data:\n"
                          " Track: 3\n Title: Caf\xC3\xA9 %s\n Artist: Band ?\n"))
      << text;
  EXPECT_NE(std::string::npos, text.find("\nID3 Version 2 tag data:\n Track: 3 of 9\n"
                                         " Title: Caf\xC3\xA9 %s\n Artist: Band \xCE\xA9\n"))
      << text;
  EXPECT_NE(std::string::npos, text.find(" Picture count: 1\n")) << text;
  // The location line gives the folder of the track, not its full path.
  EXPECT_NE(std::string::npos, text.find(" Location: " + dir.path() + "\n")) << text;
  EXPECT_NE(std::string::npos, text.find(" Type: MPEG-1 layer 3\n")) << text;
  EXPECT_NE(std::string::npos, text.find(" Frequency: 44.100 kHz\n Channels: Mono\n")) << text;
  EXPECT_NE(std::string::npos, text.find("\nImage details:\n Image type: png\n"
                                         " Image size: 2 x 3\n\n"))
      << text;
}

// An AIFF tagged by the same script gets only the V2 tag. Its report goes straight from the
// heading to the V2 section, with no line about a missing V1 tag, and shows the PCM sample size.
TEST(TrackReportOfFiles, AiffPrintsNoMissingV1Line) {
  ScratchFolder dir;
  const std::string aiff = dir / "take.aiff";
  ASSERT_EQ("", run("ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=1 -ac 2 "
                    "-ar 44100 -c:a pcm_s16be '" +
                    aiff + "' </dev/null"));
  int status = -1;
  EXPECT_EQ("", runPython(kTagger, {aiff, hex(pngImage(2, 3, 8, 2))}, &status));
  ASSERT_EQ(0, status);
  const std::string text = reportOf(aiff, everything());
  EXPECT_EQ(0u, text.find("Track information for 'take.aiff'\n\nID3 Version 2 tag data:\n"))
      << text;
  EXPECT_NE(std::string::npos, text.find(" Type: AIFF \n")) << text;
  EXPECT_NE(std::string::npos, text.find(" Frequency: 44.100 kHz\n")) << text;
  EXPECT_NE(std::string::npos, text.find(" Sample size: 16 bit\n")) << text;
  EXPECT_EQ(std::string::npos, text.find("Copyright: No")) << text;
}

// Both a missing file and 64 bytes that are not audio produce exactly one failure line and nothing
// else, because the whole output is compared.
TEST(TrackReportOfFiles, UnreadableTrackPrintsOneLine) {
  ScratchFolder dir;
  writeBytes(dir / "noise.mp3", std::string(64, '\x01'));
  for (const std::string& path : {dir / "missing.mp3", dir / "noise.mp3"}) {
    EXPECT_EQ("Failed to read the information from the file '" + path + "'.\n",
              reportOf(path, everything()));
  }
}

}  // namespace
}  // namespace tagwr
