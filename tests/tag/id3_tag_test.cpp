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
  EXPECT_STREQ("0 bytes", tag.filesizetext);
  EXPECT_STREQ("0 seconds", tag.lengthtext);
  EXPECT_EQ(0, tag.version);
}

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
  tag.setRating(3);
  tag.setRating(7);
  EXPECT_EQ(0, tag.tagdata.popularity.rate);
  tag.setRating(-1);
  EXPECT_EQ(0, tag.tagdata.popularity.rate);
}

}  // namespace
}  // namespace tagwr
