/*
 * Tests expandNameFormat, which turns a format with %-codes into a file name from a track's tag
 * and audio values. It also tests defaultNaming and formatNaming, which return a plan split into
 * folder, name and number. makeSong builds a track whose expected outputs can be read straight
 * from its values. The cases cover each code, empty and unset values, number padding, the year
 * fallback, the compact play length, the 1023-byte cut and the conversions done by nameText.
 */
#include "exchange/name_format.h"

#include <gtest/gtest.h>

#include <string>

#include "exchange_fixtures.h"

namespace tagwr {
namespace {

using namespace tagwr::testing;

// Band / Live / Song, track 3 of 12, 1999, 4:07, MPEG-1 at 44.1 kHz, 128 kbps.
void makeSong(ID3Tag& track) {
  makeV2Track(track, "/music/x.mp3");
  setNarrow(track.tagdata.artist, "Band");
  setNarrow(track.tagdata.album, "Live");
  setNarrow(track.tagdata.title, "Song");
  track.tagdata.track = 3;
  track.tagdata.tracks = 12;
  std::snprintf(track.tagdata.year, sizeof track.tagdata.year, "1999");
  track.seconds = 247;
  track.mpegversion = 3;
  track.samplerate = 0;
  track.bitrateinfo = 128;
}

TEST(NameFormat, EachCodeIsReplaced) {
  ID3Tag track;
  makeSong(track);
  const struct {
    const char* format;
    const char* text;
  } cases[] = {
      {"%A - %T", "Band - Song"},
      {"%N/%T", "3/Song"},
      {"%n %T", "03 Song"},
      {"%L (%M)", "Live (12)"},
      {"%Y", "1999"},
      {"%S|%s", "4.07_247"},
      {"%F kHz %f Hz", "44 kHz 44100 Hz"},
      {"%B kbps %b bps", "128 kbps 128000 bps"},
      {"100%% %q%T%", "100% Song"},
      {"plain text", "plain text"},
      {"a<b>c:d\"e\\f|g?h*i/j", "a_b_c_d_e_f_g_h_i/j"},
  };
  // Characters a file name cannot hold become "_", but "/" stays because it separates folders.
  // "%%" gives one percent sign, while an unknown code such as "%q" or a trailing lone "%" gives
  // nothing.
  for (const auto& c : cases)
    EXPECT_EQ(c.text, expandNameFormat(track, c.format, false)) << c.format;
}

TEST(NameFormat, EmptyOrUnsetValuesGiveNothing) {
  ID3Tag track;
  makeV2Track(track, "/music/x.mp3");
  track.mpegversion = 1;  // reserved: no sampling frequency
  // With nothing set, every code in the list expands to nothing rather than to a zero.
  EXPECT_EQ("[][][][][][][][]", expandNameFormat(track, "[%A][%L][%T][%N][%M][%n][%F][%B]", false));
  track.tagdata.track = 0;
  track.tagdata.tracks = 0;
  // A zero track or total counts as no number as well, yet zero seconds still prints "0".
  EXPECT_EQ("[][][]", expandNameFormat(track, "[%N][%M][%n]", false));
  EXPECT_EQ("0 0", expandNameFormat(track, "%S %s", false));
}

TEST(NameFormat, TrackNumberIsPaddedToTheWidthOfTheTotal) {
  const struct {
    std::uint16_t track, tracks;
    const char* text;
  } cases[] = {
      {3, 12, "03"},          {7, 100, "007"}, {42, 100, "042"},    {15, 12, "15"},
      {5, kUnsetNumber, "5"}, {9, 9, "9"},     {1, 65534, "00001"}, {kUnsetNumber, 12, ""},
  };
  // The total's width sets the padding: 12 gives two digits, 100 gives three and 65534 gives five.
  // A track as wide as or wider than its total (15 of 12, 9 of 9) is neither cut nor padded. An
  // unset track prints nothing whatever the total.
  for (const auto& c : cases) {
    ID3Tag track;
    makeV2Track(track, "/m/x.mp3");
    track.tagdata.track = c.track;
    track.tagdata.tracks = c.tracks;
    EXPECT_EQ(c.text, expandNameFormat(track, "%n", false)) << c.track << " of " << c.tracks;
  }
}

// The year field wins over release time, and release time wins over record time; each timestamp
// gives its leading year.
TEST(NameFormat, YearFallsBackToReleaseThenRecordTime) {
  ID3Tag track;
  makeV2Track(track, "/m/x.mp3");
  setText(track.tagdata.recordtime, "2005-01-02T03:04");
  EXPECT_EQ("2005", expandNameFormat(track, "%Y", false));
  setText(track.tagdata.releasetime, "2007-05");
  EXPECT_EQ("2007", expandNameFormat(track, "%Y", false));
  std::snprintf(track.tagdata.year, sizeof track.tagdata.year, "1999");
  EXPECT_EQ("1999", expandNameFormat(track, "%Y", false));
}

TEST(NameFormat, PlayLengthInCompactForm) {
  const struct {
    std::uint64_t seconds;
    const char* text;
  } cases[] = {{59, "59"}, {60, "1.00"}, {247, "4.07"}, {3723, "1.02.03"}};
  // Under a minute the seconds print alone. Otherwise minutes, and hours when needed, lead with
  // dot-separated two-digit parts: 3723 s = 1 h 2 min 3 s gives "1.02.03".
  for (const auto& c : cases) {
    ID3Tag track;
    track.seconds = c.seconds;
    EXPECT_EQ(c.text, expandNameFormat(track, "%S", false));
  }
}

TEST(NameFormat, TextIsCutAt1023Bytes) {
  ID3Tag track;
  makeSong(track);
  // A 2000-byte literal format stops at 1023 bytes.
  EXPECT_EQ(std::string(1023, 'a'), expandNameFormat(track, std::string(2000, 'a'), false));
  // A UTF-8 name is not cut inside a character.
  setWide(track.tagdata.title, u"\u00E9");
  const std::string format = std::string(1022, 'a') + "%T";
  // é is two bytes in UTF-8, so 1022 + 2 would reach 1024. The cut drops the character whole
  // rather than keep half of it, leaving 1022.
  EXPECT_EQ(std::string(1022, 'a'), expandNameFormat(track, format, true));
}

TEST(NameText, EightBitAsStoredUnicodeAsAsciiOrUtf8) {
  UnicodeText narrow;
  setNarrow(narrow, "Caf\xE9");
  UnicodeText wide;
  setWide(wide, u"\u00C6ther \u03A9!");
  // Without UTF-8, 8-bit texts pass as stored and UTF-16 texts keep only ASCII, so Æ and Ω vanish.
  // With UTF-8 both kinds are converted.
  EXPECT_EQ("Caf\xE9", nameText(narrow, false));
  EXPECT_EQ("Caf\xC3\xA9", nameText(narrow, true));
  EXPECT_EQ("ther !", nameText(wide, false));
  EXPECT_EQ("\xC3\x86ther \xCE\xA9!", nameText(wide, true));
  EXPECT_EQ("", nameText(UnicodeText{}, true));
}

TEST(DefaultNaming, TitleWithOptionalNumberAndArtistAlbumFolder) {
  ID3Tag track;
  makeSong(track);
  // The second argument turns on the number and the third the folders, as the all-false call below
  // shows: no folder and number 0.
  auto plan = defaultNaming(track, true, true, false);
  ASSERT_TRUE(plan);
  EXPECT_EQ("Band/Live", plan->folder);
  EXPECT_EQ("Song", plan->name);
  EXPECT_EQ(3, plan->number);

  plan = defaultNaming(track, false, false, false);
  ASSERT_TRUE(plan);
  EXPECT_EQ("", plan->folder);
  EXPECT_EQ(0, plan->number);

  // Without an album the title becomes the second folder, and without an artist there are no
  // folders at all.
  track.tagdata.album.clear();
  EXPECT_EQ("Band/Song", defaultNaming(track, true, true, false)->folder);
  track.tagdata.artist.clear();
  EXPECT_EQ("", defaultNaming(track, true, true, false)->folder);
  track.tagdata.track = kUnsetNumber;
  // An unset track gives number 0, and without a title there is no plan.
  EXPECT_EQ(0, defaultNaming(track, true, true, false)->number);
  track.tagdata.title.clear();
  EXPECT_FALSE(defaultNaming(track, true, true, false));
}

TEST(DefaultNaming, SlashInATextDoesNotMakeAFolder) {
  ID3Tag track;
  makeSong(track);
  setNarrow(track.tagdata.title, "AC/DC: Live?");
  setNarrow(track.tagdata.artist, "AC/DC");
  setNarrow(track.tagdata.album, "Live/Loud");
  const auto plan = defaultNaming(track, true, true, false);
  ASSERT_TRUE(plan);
  // defaultNaming turns "/" inside a value into "_" instead of a folder break, and leaves ':' and
  // '?' as they are.
  EXPECT_EQ("AC_DC: Live?", plan->name);
  EXPECT_EQ("AC_DC/Live_Loud", plan->folder);
}

TEST(FormatNaming, LastSlashSplitsFolderAndName) {
  ID3Tag track;
  makeSong(track);
  track.tagdata.track = 5;
  // formatNaming never fills in a number; the track number appears only where the format puts it.
  auto plan = formatNaming(track, "%N/%T", false);
  ASSERT_TRUE(plan);
  EXPECT_EQ("5", plan->folder);
  EXPECT_EQ("Song", plan->name);
  EXPECT_EQ(0, plan->number);

  setNarrow(track.tagdata.title, "AC/DC: Live?");
  plan = formatNaming(track, "%T", false);
  ASSERT_TRUE(plan);
  // The split happens on the expanded text, so a "/" coming from the title value still divides
  // folder and name, while ':' and '?' become "_".
  EXPECT_EQ("AC", plan->folder);
  EXPECT_EQ("DC_ Live_", plan->name);

  // A format whose last part expands to nothing gives no plan, whether it ends in "/" or its only
  // code is unknown.
  EXPECT_FALSE(formatNaming(track, "%A/%L/", false));
  EXPECT_FALSE(formatNaming(track, "%q", false));
}

}  // namespace
}  // namespace tagwr
