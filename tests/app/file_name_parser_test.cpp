#include "app/file_name_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tagwr::app {
namespace {

using Text = std::optional<std::string>;
const Text none;

struct ParseCase {
  const char* path;
  const char* format;
  int track;
  Text artist;
  Text album;
  Text title;
  Text year;
};

void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << "path \"" << c.path << "\" format \"" << c.format << "\"";
}

class FileNameParserTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FileNameParserTable, GivesTheExpectedFields) {
  const ParseCase& c = GetParam();
  const FileNameFields fields = parseFileName(c.path, c.format);
  EXPECT_EQ(fields.track, c.track);
  EXPECT_EQ(fields.artist, c.artist);
  EXPECT_EQ(fields.album, c.album);
  EXPECT_EQ(fields.title, c.title);
  EXPECT_EQ(fields.year, c.year);
}

INSTANTIATE_TEST_SUITE_P(
    FixedRule, FileNameParserTable,
    ::testing::Values(ParseCase{"/music/01-A title.mp3", "", 1, "", none, "A title", none},
                      ParseCase{"05 Some_Artist - Some Album - The Title - Live.mp3", "", 5,
                                "Some Artist", "Some Album", "The Title - Live", none},
                      ParseCase{"Song.mp3", "", -1, none, none, "Song", none},
                      ParseCase{"dir.with.dots/Band - Tune.aiff", "", -1, "Band", none, "Tune",
                                none},
                      ParseCase{"Band - Tune.aif", "", -1, "Band", none, "Tune", none},
                      // Trimmed first, then underscores become spaces.
                      ParseCase{"12\t _Intro_ .mp3", "", 12, none, none, " Intro ", none},
                      ParseCase{"3.mp3", "", 3, none, none, "", none},
                      ParseCase{"99999999999 Tune.mp3", "", -1, none, none, "Tune", none},
                      // Extensions of other lengths, or none, give nothing.
                      ParseCase{"01 - Band - Tune.flaccc", "", -1, none, none, none, none},
                      ParseCase{"01 - Band - Tune.mp", "", -1, none, none, none, none},
                      ParseCase{"01 - Band - Tune", "", -1, none, none, none, none},
                      ParseCase{"music.d/01 Tune", "", -1, none, none, none, none}));

INSTANTIATE_TEST_SUITE_P(
    CustomFormat, FileNameParserTable,
    ::testing::Values(
        ParseCase{"07 - Band - Tune.mp3", "%n - %a - %t", 7, "Band", none, "Tune", none},
        ParseCase{"07 - BAND - Tune.mp3", "%N - %A - %T", 7, "BAND", none, "Tune", none},
        ParseCase{"Studio Tune.mp3", "Live %t", -1, none, none, none, none},
        ParseCase{"LIVE Tune.mp3", "live %t", -1, none, none, "Tune", none},
        ParseCase{"Band.mp3", "%a - %t", -1, "Band", none, none, none},
        ParseCase{"Band - Tune.mp3", "Band - Tune", -1, none, none, none, none},
        // Separators are found without regard to case; fields keep their text.
        ParseCase{"Band x Tune_One .mp3", "%a X %t", -1, "Band", none, "Tune_One ", none},
        ParseCase{"1999 (Band) Album - Tune.mp3", "%y (%a) %l - %t", -1, "Band", "Album", "Tune",
                  "1999"},
        // An unknown code still takes its part of the name.
        ParseCase{"x - Band - Tune.mp3", "%q - %a - %t", -1, "Band", none, "Tune", none},
        // No number: the next code starts at the same place.
        ParseCase{"Intro - Tune.mp3", "%n - %t", -1, none, none, "Intro - Tune", none},
        // A number followed by other text before the separator.
        ParseCase{"07x - Band - Tune.mp3", "%n - %a - %t", 7, "Band", none, "Tune", none},
        // A separator missing from the name: the field takes the rest.
        ParseCase{"07 Band.mp3", "%n - %a", 7, none, none, none, none},
        ParseCase{"Band.mp3", "%t - %a", -1, none, none, "Band", none},
        // Codes directly behind each other.
        ParseCase{"01Intro.mp3", "%n%t", 1, none, none, "Intro", none},
        ParseCase{"BandTune.mp3", "%a%t", -1, "BandTune", none, none, none},
        // A lone "%" at the end is no code.
        ParseCase{"Tune - x.mp3", "%t - %", -1, none, none, "Tune", none},
        // Only six codes count.
        ParseCase{"a-b-c-d-e-f-Tune.mp3", "%q-%q-%q-%q-%q-%q-%t", -1, none, none, none, none},
        ParseCase{"a-b-c-d-e-Tune.mp3", "%q-%q-%q-%q-%q-%t", -1, none, none, "Tune", none}));

TEST(FileNameParser, AnEmptyFormatIsTheFixedRule) {
  const FileNameFields fields = parseFileName("02 Band - Tune.mp3", "");
  EXPECT_EQ(fields.track, 2);
  EXPECT_EQ(fields.artist, "Band");
  EXPECT_EQ(fields.title, "Tune");
}

TEST(FileNameParser, ResultsOfOneCallSurviveTheNext) {
  const FileNameFields first = parseFileName("01 First - One.mp3");
  const FileNameFields second = parseFileName("02 Second - Two.mp3");
  EXPECT_EQ(first.artist, "First");
  EXPECT_EQ(first.title, "One");
  EXPECT_EQ(second.artist, "Second");
}

// Runs under ThreadSanitizer too: the group update parses on its worker
// while a window parses on the main thread.
TEST(FileNameParserThreads, TwoThreadsParseAtOnce) {
  constexpr int kRounds = 2000;
  // The fixed rule reads "NN Artist - Title", the format "NN - Artist - Title".
  auto parseMany = [](const std::string& artist, const std::string& format,
                      std::vector<std::string>& failures) {
    const std::string afterTrack = format.empty() ? " " : " - ";
    for (int round = 0; round < kRounds; ++round) {
      const int track = round % 90 + 1;
      const std::string title = "Tune " + std::to_string(round);
      const std::string path =
          "/m/" + std::to_string(track) + afterTrack + artist + " - " + title + ".mp3";
      const FileNameFields fields = parseFileName(path, format);
      if (fields.track != track || fields.artist != artist || fields.title != title) {
        failures.push_back(path);
      }
    }
  };
  std::vector<std::string> fixedFailures;
  std::vector<std::string> customFailures;
  std::thread worker(parseMany, "Worker Band", "", std::ref(fixedFailures));
  parseMany("Window Band", "%n - %a - %t", customFailures);
  worker.join();
  EXPECT_TRUE(fixedFailures.empty()) << fixedFailures.front();
  EXPECT_TRUE(customFailures.empty()) << customFailures.front();
}

}  // namespace
}  // namespace tagwr::app
