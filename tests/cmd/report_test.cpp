/*
 * Checks the text printTrackReport writes for one track. Each test fills an ID3Tag by hand, using
 * fixture helpers or direct field writes, and chooses which sections ReportOptions turns on. It
 * then compares the captured output, either whole or by searching for substrings. The expected
 * strings fix the section order, the " Name: value" line shape and the blank line that closes each
 * section. They also fix the "No ... found" lines printed in place of a section whose data is
 * absent.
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

// What the report of `track` prints.
std::string report(const ID3Tag& track, const ReportOptions& options) {
  // Each call builds its own CapturedOutput, so the returned text holds only this one report.
  CapturedOutput out;
  printTrackReport(track, options, out.stream());
  return out.text();
}

// Options not set here stay off. PicturesWithoutV2TagAreNotShown sets only showTags and showImages
// and gets no file-information section.
ReportOptions everything() {
  ReportOptions options;
  options.showTags = true;
  options.showInfo = true;
  options.showImages = true;
  return options;
}

void addPicture(ID3Tag& track, const std::string& data, const char* format) {
  // ASSERT_TRUE returns from this helper alone. The calling test goes on, but is marked failed.
  ASSERT_TRUE(track.addPicture(reinterpret_cast<const std::uint8_t*>(data.data()),
                               static_cast<std::int32_t>(data.size()), format, false));
}

// An MP3 track with both tags, every V2 field set, audio information and a
// PNG and a JPEG picture.
void makeMp3(ID3Tag& track) {
  fillEveryField(track);
  setText(track.path, "/music/Band/song.mp3");
  track.ismp3 = true;
  // With this rate the expected Rating lines read 4 and Four stars. In UnsetNumbersPrintEmpty,
  // where it is left alone, they read 0 and Unrated.
  track.tagdata.popularity.rate = 196;
  // The size, length, bitrate, encoder and version texts are printed as stored. snprintf is
  // bounded by each array's size, so longer text would be cut.
  std::snprintf(track.filesizetext, sizeof track.filesizetext, "3.91 MiB (4100000 bytes)");
  std::snprintf(track.lengthtext, sizeof track.lengthtext, "4:07 (247 seconds)");
  // mpegversion, layer, channelmode and samplerate hold stored codes. The expected Type, Channels
  // and Frequency lines fix how the report turns these codes into text.
  track.mpegversion = 3;
  track.layer = 2;
  track.channelmode = 1;
  std::snprintf(track.bitratetext, sizeof track.bitratetext, "128 kbps (CBR)");
  // Here 0 prints as 44.100 kHz, while the AIFF test stores 44100 for the same line. So the field
  // is read according to the file type.
  track.samplerate = 0;
  track.isoriginal = true;
  track.frames = 9457;
  track.firstframe = 4096;
  std::snprintf(track.encoderinfo, sizeof track.encoderinfo, "LAME3.100");
  std::snprintf(track.versiontext, sizeof track.versiontext, "V1 and V2.3");
  // addPicture receives only bytes and a format name. The "Image size" lines therefore come from
  // the generated image data, listed in the order the pictures were added.
  addPicture(track, pngImage(1, 1, 8, 6), "png");
  addPicture(track, jpegImage(320, 200), "jpeg");
}

TEST(TrackReport, Mp3WithBothTags) {
  ID3Tag track;
  makeMp3(track);
  // The header uses only the file name and Location only the folder part of the path. V2 values
  // keep their CR, LF, quotes and leading space.
  EXPECT_EQ(
      "Track information for 'song.mp3'\n"
      "\n"
      "ID3 Version 1 tag data:\n"
      " Track: 4\n"
      " Title: V1 <Title>\n"
      " Artist: Bj\xC3\xB6rk\n"
      " Album: V1 Album\n"
      " Year: 1998\n"
      " Genre: Rock\n"
      " Comment: c & c\n"
      "\n"
      "ID3 Version 2 tag data:\n"
      " Track: 5 of 12\n"
      " Title: R&B <live> \"q\" 'a'\n"
      " Artist: \xC3\x86ther \xCE\xA9 \xF0\x9F\x8E\xB5\n"
      " Album: Caf\xC3\xA9, Vol/2\n"
      " Year: 1999\n"
      " Genre: Rock\n"
      " Comment: one\r\ntwo\n"
      " Composer: 100% Pure\n"
      " Copyright: (c) 1999 Label\n"
      " Original artist:  Leading space\n"
      " Encoded by: Encod\xC3\xA9\n"
      " URL: http://x.example/?a=1&b=2\n"
      " Compilation: Yes\n"
      " Picture count: 2\n"
      " Lyrics: Yes\n"
      " Conductor: Conductor\n"
      " Lyricist: Lyricist\n"
      " Orchestra/Album artist: Orchestra\n"
      " Publisher: Publisher\n"
      " Content: Content\n"
      " Subtitle: sub\rtitle\n"
      " Set/Disc: 1 of 2\n"
      " ISRC: USABC9912345\n"
      " Record time: 2006-07-14 09:30\n"
      " Release time: 2007\n"
      " Initial key: Am\n"
      " BPM: 120\n"
      " Artist URL: http://artist.example/\n"
      " Podcast: Yes\n"
      " Podcast ID: pod-1\n"
      " Podcast feed: http://feed.example/rss\n"
      " Podcast description: About\nthis\n"
      " Advisory: Explicit lyrics\n"
      " Mood: Calm\n"
      " Produced notice: 2006 Producer\n"
      " ISWC: T-123.456.789-0\n"
      " UFID: http://musicbrainz.org abc-123\n"
      " Rating: 4\n"
      " Rating: Four stars\n"
      "\n"
      "File information:\n"
      " Location: /music/Band\n"
      " Size: 3.91 MiB (4100000 bytes)\n"
      " Length: 4:07 (247 seconds)\n"
      " Type: MPEG-1 layer 3\n"
      " Bitrate: 128 kbps (CBR)\n"
      " Frequency: 44.100 kHz\n"
      " Channels: Joint stereo\n"
      " Copyright: No\n"
      " Original: Yes\n"
      " Frames: 9457\n"
      " Header size: 4096 bytes\n"
      " Encoder: LAME3.100\n"
      " Tag version: V1 and V2.3\n"
      "\n"
      "Image details:\n"
      " Image type: png\n"
      " Image size: 1 x 1\n"
      " Image type: jpeg\n"
      " Image size: 320 x 200\n"
      "\n",
      report(track, everything()));
}

TEST(TrackReport, AiffWithAnId3Chunk) {
  ID3Tag track;
  makeV2Track(track, "/music/take.aiff");
  track.isaiff = true;
  setNarrow(track.tagdata.title, "Take 1");
  setNarrow(track.tagdata.encsettings, "not shown for AIFF");
  // With both numbers unset, both sides of the Track line print empty, giving "Track:  of ".
  track.tagdata.track = kUnsetNumber;
  track.tagdata.tracks = kUnsetNumber;
  std::snprintf(track.filesizetext, sizeof track.filesizetext, "172.30 KiB (176444 bytes)");
  std::snprintf(track.lengthtext, sizeof track.lengthtext, "1 seconds");
  track.mpegversion = 5;
  track.layer = 4;
  track.channelmode = 0;
  std::snprintf(track.bitratetext, sizeof track.bitratetext, "1411 kbps (CBR)");
  track.samplerate = 44100;
  track.samplesize = 16;
  track.frames = 44100;
  track.firstframe = 54;
  std::snprintf(track.versiontext, sizeof track.versiontext, "V2.4");
  // Only the head, up to " Artist:", and the tail, from "\nFile information:", are compared. The
  // V2 lines between them go unchecked.
  const std::string text = report(track, everything());
  EXPECT_EQ(
      "Track information for 'take.aiff'\n"
      "\n"
      "ID3 Version 2 tag data:\n"
      " Track:  of \n"
      " Title: Take 1\n",
      text.substr(0, text.find(" Artist:")));
  // showImages is on but no picture was added, so the image section reduces to "No images found".
  EXPECT_EQ(
      "\n"
      "File information:\n"
      " Location: /music\n"
      " Size: 172.30 KiB (176444 bytes)\n"
      " Length: 1 seconds\n"
      " Type: AIFF \n"
      " Bitrate: 1411 kbps (CBR)\n"
      " Frequency: 44.100 kHz\n"
      " Channels: Stereo\n"
      " Sample size: 16 bit\n"
      " Frames: 44100\n"
      " Header size: 54 bytes\n"
      " Tag version: V2.4\n"
      "\n"
      "No images found\n"
      "\n",
      text.substr(text.find("\nFile information:")));
}

TEST(TrackReport, PicturesWithoutV2TagAreNotShown) {
  ID3Tag track;
  setText(track.path, "/m/a.mp3");
  track.ismp3 = true;
  // Without a loaded V2 tag, this picture is left out and the image section reports none.
  addPicture(track, pngImage(2, 2, 8, 2), "png");
  ReportOptions options;
  options.showTags = true;
  options.showImages = true;
  EXPECT_EQ(
      "Track information for 'a.mp3'\n"
      "\n"
      "No ID3 Version 1 tag found\n"
      "\n"
      "No ID3 Version 2 tag found\n"
      "\n"
      "No images found\n"
      "\n",
      report(track, options));
}

TEST(TrackReport, UnsetNumbersPrintEmpty) {
  ID3Tag track;
  makeV2Track(track, "/m/a.mp3");
  track.tagdata.track = kUnsetNumber;
  track.tagdata.tracks = 12;
  // A set number of 0 prints empty just as an unset one does, while tracks 12 prints normally.
  track.tagdata.set = 0;
  track.tagdata.sets = kUnsetNumber;
  // Marking V1 as loaded and enabled makes its section appear with all-default V1 data.
  track.v1loaded = true;
  track.v1data.enabled = true;
  ReportOptions options;
  options.showTags = true;
  const std::string text = report(track, options);
  // V1: track 255 prints empty and genre 255 shows "Other".
  EXPECT_NE(std::string::npos,
            text.find("ID3 Version 1 tag data:\n Track: \n Title: \n Artist: \n Album: \n"
                      " Year: \n Genre: Other\n Comment: \n"));
  EXPECT_NE(std::string::npos, text.find("ID3 Version 2 tag data:\n Track:  of 12\n"));
  EXPECT_NE(std::string::npos, text.find(" Set/Disc:  of \n"));
  // With no UFID data, the line holds only "Default " with its trailing space.
  EXPECT_NE(std::string::npos, text.find(" UFID: Default \n Rating: 0\n Rating: Unrated\n"));
}

TEST(TrackReport, ValuesPrintVerbatim) {
  ID3Tag track;
  // The path and title contain printf conversions. They must come out literally, so values are
  // never used as format strings.
  makeV2Track(track, "/m/%s%d.mp3");
  setNarrow(track.tagdata.title, "%s %d %n %%");
  // A single byte above 0x7F in this text comes out as two UTF-8 bytes in the report.
  setText(track.tagdata.encodedBy, "50% \xA9");
  // This fills all 64 UFID bytes with letters cycling from a to z. The report must print the whole
  // run after "Default ".
  for (int i = 0; i < 64; ++i)
    track.tagdata.uniqueid.data[i] = static_cast<std::uint8_t>('a' + i % 26);
  track.tagdata.uniqueid.datasize = 64;
  ReportOptions options;
  options.showTags = true;
  const std::string text = report(track, options);
  EXPECT_EQ(0u, text.find("Track information for '%s%d.mp3'\n"));
  EXPECT_NE(std::string::npos, text.find(" Title: %s %d %n %%\n"));
  EXPECT_NE(std::string::npos, text.find(" Encoded by: 50% \xC2\xA9\n"));
  std::string ufid;
  for (int i = 0; i < 64; ++i) ufid += static_cast<char>('a' + i % 26);
  EXPECT_NE(std::string::npos, text.find(" UFID: Default " + ufid + "\n"));
}

TEST(TrackReport, EncoderLinePrefersTheTagsEncoderSettings) {
  ID3Tag track;
  setText(track.path, "/m/a.mp3");
  track.ismp3 = true;
  // With encsettings empty, the Encoder line shows encoderinfo.
  std::snprintf(track.encoderinfo, sizeof track.encoderinfo, "LAME3.99r");
  ReportOptions options;
  options.showInfo = true;
  EXPECT_NE(std::string::npos, report(track, options).find(" Encoder: LAME3.99r\n"));
  // Once encsettings holds text, it replaces encoderinfo on the Encoder line. Its wide characters
  // come out as UTF-8.
  setWide(track.tagdata.encsettings, u"Encoder \u00E9\u03A9");
  EXPECT_NE(std::string::npos, report(track, options).find(" Encoder: Encoder \xC3\xA9\xCE\xA9\n"));
}

TEST(TrackReport, RatingNames) {
  const char* names[] = {"Unrated",     "One star",   "Two stars",
                         "Three stars", "Four stars", "Five stars"};
  for (int stars = 0; stars <= 5; ++stars) EXPECT_STREQ(names[stars], ratingName(stars));
  // Star counts 0 to 5 each have a name; 6 falls outside them and gives an empty string.
  EXPECT_STREQ("", ratingName(6));
}

}  // namespace
}  // namespace tagwr
