/*
 * Tests ID3Tag's own state without touching files: the defaults of a fresh object, the mapping
 * between the popularity rate byte and a five-star rating, the picture list, setters that cut or
 * normalise text, and the derivation of length and sample rate. tagdata holds the version 2
 * fields, where a fresh object's track and set numbers are 0xFFFF. v1data holds the version 1
 * fields, where track and genre start at 255. Audio members such as kbps, seconds and their text
 * buffers are kept apart from both. clearTagData empties only the version 2 data and pictures,
 * while reset returns the whole object to the defaults checked in the first test.
 */
#include "tag/id3_tag.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tagwr {
namespace {

TEST(ID3Tag, FreshObjectHasTheDefaults) {
  ID3Tag tag;
  EXPECT_EQ(0, tag.pictureCount());
  EXPECT_EQ(nullptr, tag.picture(0));
  EXPECT_EQ(0xFFFF, tag.tagdata.track);
  EXPECT_EQ(0xFFFF, tag.tagdata.tracks);
  EXPECT_EQ(0xFFFF, tag.tagdata.set);
  EXPECT_EQ(0xFFFF, tag.tagdata.sets);
  EXPECT_EQ(255, tag.v1data.track);
  EXPECT_EQ(255, tag.v1data.genre);
  EXPECT_EQ(0, tag.rating());
  EXPECT_EQ(1, tag.tagtype);
  EXPECT_TRUE(tag.writetotalonly);
  EXPECT_TRUE(tag.readonly);
  EXPECT_TRUE(tag.allowunicode);
  EXPECT_TRUE(tag.id3aftersound);
  EXPECT_TRUE(tag.ignoreaiffcorruption);
  EXPECT_FALSE(tag.v1loaded || tag.v2loaded || tag.v1changed || tag.v2changed);
  EXPECT_FALSE(tag.ismp3 || tag.isaiff || tag.istdf);
  EXPECT_EQ(nullptr, tag.path);
  EXPECT_EQ(nullptr, tag.tagdata.title.data);
  // The size and length texts start in their zero forms, not as empty strings.
  EXPECT_STREQ("0 bytes", tag.filesizetext);
  EXPECT_STREQ("0 seconds", tag.lengthtext);
  EXPECT_EQ(0, tag.version);
}

// Rates fall into bands of about 51. 0 means no rating, 1 to 51 is one star, 52 to 102 two stars,
// and so on up to 205 to 255 for five; 103 is the first three-star rate.
TEST(ID3Tag, RatingMapsRateToStars) {
  ID3Tag tag;
  const struct {
    int rate;
    int stars;
  } cases[] = {{0, 0},   {1, 1},   {51, 1},  {52, 2},  {102, 2}, {103, 3},
               {153, 3}, {154, 4}, {204, 4}, {205, 5}, {255, 5}};
  for (const auto& c : cases) {
    tag.tagdata.popularity.rate = static_cast<std::uint8_t>(c.rate);
    EXPECT_EQ(c.stars, tag.rating()) << "rate " << c.rate;
  }
}

// setRating stores 51 times the stars, which is the top of each band, so reading the rating back
// gives the same stars. Any count outside 0 to 5 stores 0.
TEST(ID3Tag, SetRatingStoresTheTopOfEachBand) {
  ID3Tag tag;
  const int expected[] = {0, 51, 102, 153, 204, 255, 0};
  for (int stars = 0; stars <= 6; ++stars) {
    tag.setRating(stars);
    EXPECT_EQ(expected[stars], tag.tagdata.popularity.rate) << stars;
    if (stars >= 1 && stars <= 5) {
      EXPECT_EQ(stars, tag.rating());
    }
  }
  // A valid rating is set first, so the test shows that an out-of-range count clears it rather
  // than keeping it.
  tag.setRating(3);
  tag.setRating(7);
  EXPECT_EQ(0, tag.tagdata.popularity.rate);
  tag.setRating(-1);
  EXPECT_EQ(0, tag.tagdata.popularity.rate);
}

// addPicture with true puts the new picture first and with false puts it last; the format is cut
// to four characters and the data is copied.
TEST(ID3Tag, PictureListAddsFirstOrLastAndRemoves) {
  ID3Tag tag;
  const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0};
  const std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D};
  EXPECT_TRUE(tag.addPicture(jpeg, sizeof jpeg, "jpeg", false));
  EXPECT_TRUE(tag.addPicture(png, sizeof png, "pngxyz", true));
  ASSERT_EQ(2, tag.pictureCount());
  EXPECT_STREQ("pngx", tag.picture(0)->format);  // cut to 4 characters
  EXPECT_EQ(5, tag.picture(0)->size);
  EXPECT_STREQ("jpeg", tag.picture(1)->format);
  EXPECT_EQ(0, std::memcmp(jpeg, tag.picture(1)->data.get(), sizeof jpeg));
  EXPECT_NE(jpeg, tag.picture(1)->data.get());  // a copy
  EXPECT_EQ(nullptr, tag.picture(2));
  EXPECT_EQ(nullptr, tag.picture(-1));

  // Null data, or a size of zero or less, is refused and the list stays the same.
  EXPECT_FALSE(tag.addPicture(nullptr, 4, "jpeg", false));
  EXPECT_FALSE(tag.addPicture(jpeg, 0, "jpeg", false));
  EXPECT_FALSE(tag.addPicture(jpeg, -4, "jpeg", false));
  EXPECT_EQ(2, tag.pictureCount());

  // Out-of-range indices are ignored. Removing index 0 moves the remaining picture to index 0.
  tag.removePicture(5);
  tag.removePicture(-1);
  EXPECT_EQ(2, tag.pictureCount());
  tag.removePicture(0);
  ASSERT_EQ(1, tag.pictureCount());
  EXPECT_STREQ("jpeg", tag.picture(0)->format);
}

TEST(ID3Tag, SettersCutAndNormalise) {
  ID3Tag tag;
  // The ISRC keeps at most 12 characters and the initial key at most 3; a null or empty value
  // stores nothing.
  tag.setIsrc("USRC17607839XYZ");
  EXPECT_STREQ("USRC17607839", tag.tagdata.isrc.get());
  tag.setIsrc("US");
  EXPECT_STREQ("US", tag.tagdata.isrc.get());
  tag.setIsrc(nullptr);
  EXPECT_EQ(nullptr, tag.tagdata.isrc);
  tag.setInitialKey("Abmx");
  EXPECT_STREQ("Abm", tag.tagdata.initialkey.get());
  tag.setInitialKey("");
  EXPECT_EQ(nullptr, tag.tagdata.initialkey);
  // A space between date and time becomes 'T'. A release time with month 13 keeps only the year,
  // and a three-digit year is dropped entirely.
  tag.setRecordTime("2006-07-14 09:30");
  EXPECT_STREQ("2006-07-14T09:30", tag.tagdata.recordtime.get());
  tag.setReleaseTime("2006-13");
  EXPECT_STREQ("2006", tag.tagdata.releasetime.get());
  tag.setReleaseTime("999");
  EXPECT_EQ(nullptr, tag.tagdata.releasetime);
}

TEST(ID3Tag, SetLengthDividesAndFormats) {
  ID3Tag tag;
  // seconds is the first argument divided by the second, rounded down: (3600 * 128000 + 5) /
  // 128000 gives 3600, shown as h:mm:ss with the count.
  tag.setLength(3600ULL * 128000 + 5, 128000);
  EXPECT_EQ(3600u, tag.seconds);
  EXPECT_STREQ("1:00:00 (3600 seconds)", tag.lengthtext);
  tag.setLength(8000000, 0);  // no divisor: the length is unknown
  EXPECT_EQ(0u, tag.seconds);
  EXPECT_STREQ("0 seconds", tag.lengthtext);
  // seconds must hold values above 32 bits, here 2^40.
  tag.setLength(1ULL << 40, 1);
  EXPECT_EQ(1ULL << 40, tag.seconds);
}

TEST(ID3Tag, FrequencyFromTheTableOrTheAiffRate) {
  ID3Tag tag;
  // For MPEG tracks samplerate is an index into a table chosen by mpegversion, and index 3 gives
  // 0.
  tag.mpegversion = 3;  // MPEG-1
  tag.samplerate = 1;
  EXPECT_FLOAT_EQ(48000.0f, tag.frequencyHz());
  EXPECT_FLOAT_EQ(48.0f, tag.frequencyKHz());
  tag.mpegversion = 0;  // MPEG-2.5
  tag.samplerate = 0;
  EXPECT_FLOAT_EQ(11025.0f, tag.frequencyHz());
  EXPECT_FLOAT_EQ(11.025f, tag.frequencyKHz());
  tag.samplerate = 3;  // reserved index
  EXPECT_FLOAT_EQ(0.0f, tag.frequencyHz());
  // For AIFF tracks samplerate is the rate in Hz, whatever mpegversion holds.
  tag.isaiff = true;
  tag.mpegversion = 5;
  tag.samplerate = 44100;
  EXPECT_FLOAT_EQ(44100.0f, tag.frequencyHz());
  EXPECT_FLOAT_EQ(44.1f, tag.frequencyKHz());
}

TEST(ID3Tag, ResetAndClearRestoreDefaults) {
  ID3Tag tag;
  tag.ismp3 = true;
  setText(tag.path, "/tmp/x.mp3");
  tag.setChanged(true, true);
  tag.v1loaded = true;
  tag.v1data.enabled = true;
  tag.v1data.track = 3;
  std::strcpy(tag.v1data.title, "t");
  tag.v2loaded = true;
  tag.tagdata.enabled = true;
  tag.tagdata.track = 4;
  setNarrow(tag.tagdata.title, "Title");
  const std::uint8_t gif[] = {'G', 'I', 'F', '8'};
  tag.addPicture(gif, 4, "gif", false);
  tag.kbps = 128;
  tag.version = 3;
  tag.filesize = 99;
  tag.readonly = false;
  tag.allowunicode = false;
  tag.ignoreaiffcorruption = false;

  // Audio members such as kbps survive this call.
  tag.clearTagData(true);
  EXPECT_FALSE(tag.v2loaded);
  EXPECT_FALSE(tag.tagdata.enabled);
  EXPECT_EQ(0xFFFF, tag.tagdata.track);
  EXPECT_EQ(nullptr, tag.tagdata.title.data);
  EXPECT_EQ(0, tag.pictureCount());
  EXPECT_EQ(128u, tag.kbps);  // audio information is separate

  // reset also puts back the option flags set to false above, and clears path, version and file
  // size.
  tag.reset();
  EXPECT_FALSE(tag.ismp3);
  EXPECT_EQ(nullptr, tag.path);
  EXPECT_FALSE(tag.v1changed || tag.v2changed || tag.v1loaded || tag.v1data.enabled);
  EXPECT_EQ(255, tag.v1data.track);
  EXPECT_STREQ("", tag.v1data.title);
  EXPECT_EQ(0u, tag.kbps);
  EXPECT_EQ(0, tag.version);
  EXPECT_EQ(0u, tag.filesize);
  EXPECT_TRUE(tag.readonly && tag.allowunicode && tag.ignoreaiffcorruption);
}

// resetAudioInfo returns every audio member set below to zero or its zero text, including the
// 64-bit firstframe.
TEST(ID3Tag, ResetAudioInfoClearsEveryAudioMember) {
  ID3Tag tag;
  tag.filesize = 5000;
  std::strcpy(tag.filesizetext, "x");
  tag.setLength(300, 1);
  tag.mpegversion = 3;
  tag.layer = 2;
  tag.channelmode = 1;
  tag.vbr = tag.estimated = tag.copyrighted = tag.isoriginal = true;
  std::strcpy(tag.bitratetext, "128 kbps (CBR)");
  std::strcpy(tag.encoderinfo, "LAME3.100");
  std::strcpy(tag.versiontext, "V2.3");
  tag.firstframe = 1LL << 33;
  tag.frames = 7;
  tag.samplesize = 16;
  tag.resetAudioInfo();
  EXPECT_EQ(0u, tag.filesize);
  EXPECT_STREQ("0 bytes", tag.filesizetext);
  EXPECT_EQ(0u, tag.seconds);
  EXPECT_STREQ("0 seconds", tag.lengthtext);
  EXPECT_EQ(0, tag.mpegversion);
  EXPECT_EQ(0, tag.layer);
  EXPECT_EQ(0, tag.channelmode);
  EXPECT_FALSE(tag.vbr || tag.estimated || tag.copyrighted || tag.isoriginal);
  EXPECT_STREQ("", tag.bitratetext);
  EXPECT_STREQ("", tag.encoderinfo);
  EXPECT_STREQ("", tag.versiontext);
  EXPECT_EQ(0, tag.firstframe);
  EXPECT_EQ(0u, tag.frames);
  EXPECT_EQ(0, tag.samplesize);
}

}  // namespace
}  // namespace tagwr
