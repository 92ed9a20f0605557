/*
 * Checks the name lookups for MPEG version, layer and channel-mode codes, including what they
 * return for codes outside their tables, and the bit-rate method names and the "N kbps (method)"
 * text built from them.
 */
#include "mpeg/track_names.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwr {
namespace {

TEST(TrackNames, CodeTables) {
  const char* versions[] = {"MPEG-2.5 LSF", "RESERVED", "MPEG-2 LSF", "MPEG-1", "UNKNOWN", "AIFF"};
  for (int code = 0; code < 6; ++code) EXPECT_STREQ(mpegVersionName(code), versions[code]);
  // Layer code 4 gives an empty string, whereas codes from 5 upward read "unknown", as the next
  // test shows.
  const char* layers[] = {"layer 1", "layer 2", "layer 3", "unknown", ""};
  for (unsigned code = 0; code < 5; ++code) EXPECT_STREQ(layerName(code), layers[code]);
  const char* modes[] = {"Stereo", "Joint stereo",  "Dual channel",
                         "Mono",   "Multi channel", "unknown"};
  for (unsigned code = 0; code < 6; ++code) EXPECT_STREQ(channelModeName(code), modes[code]);
}

TEST(TrackNames, CodesOutsideTheTablesReadAsUnknown) {
  EXPECT_STREQ(mpegVersionName(-1), "UNKNOWN");
  EXPECT_STREQ(mpegVersionName(6), "UNKNOWN");
  EXPECT_STREQ(layerName(5), "unknown");
  EXPECT_STREQ(channelModeName(200), "unknown");
}

// Each of the four flag combinations has its own name. A rate of 0 is still printed as written.
TEST(TrackNames, BitRateMethodAndText) {
  EXPECT_STREQ(bitRateMethodName(true, false), "VBR average");
  EXPECT_STREQ(bitRateMethodName(true, true), "VBR quick");
  EXPECT_STREQ(bitRateMethodName(false, false), "CBR");
  EXPECT_STREQ(bitRateMethodName(false, true), "CBR quick");
  EXPECT_EQ(bitRateText(128, false, false), "128 kbps (CBR)");
  EXPECT_EQ(bitRateText(192, true, false), "192 kbps (VBR average)");
  EXPECT_EQ(bitRateText(128, false, true), "128 kbps (CBR quick)");
  EXPECT_EQ(bitRateText(0, true, true), "0 kbps (VBR quick)");
}

}  // namespace
}  // namespace tagwr
