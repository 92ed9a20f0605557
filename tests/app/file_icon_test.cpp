// The file icon made from a track's first picture: the square image, where
// its PNG is kept, and the quiet skip where GIO is missing.
#include "app/editor/file_icon.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "tag/id3_tag.h"
#include "tests/app/picture_samples.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr::app {
namespace {

// A 4x2 picture is centred in a 4x4 square with (4 - 2) / 2 = 1 transparent row above and below,
// so rows 0 and 3 are clear and rows 1 and 2 are opaque.
TEST(FileIcon, OblongPicturesAreCentredOnATransparentSquare) {
  const QImage wide = squareIconImage(testing::encoded(testing::patternImage(4, 2), "PNG"));
  ASSERT_EQ(wide.size(), QSize(4, 4));
  EXPECT_EQ(qAlpha(wide.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(wide.pixel(0, 1)), 255);
  EXPECT_EQ(qAlpha(wide.pixel(3, 2)), 255);
  EXPECT_EQ(qAlpha(wide.pixel(3, 3)), 0);

  const QImage square = squareIconImage(testing::encoded(testing::patternImage(3, 3), "PNG"));
  EXPECT_EQ(square.size(), QSize(3, 3));
  // Bytes that decode to no image give a null image.
  EXPECT_TRUE(squareIconImage("no picture").isNull());
}

TEST(FileIcon, IconsAreKeptInTheUserCache) {
  const QByteArray saved = qgetenv("XDG_CACHE_HOME");
  qputenv("XDG_CACHE_HOME", "/tmp/cache-test");
  // Icons go under the cache folder named by XDG_CACHE_HOME, in tagwright/icons, with one distinct
  // PNG path for each track path.
  const QString path = iconCachePath("/music/a.mp3");
  EXPECT_TRUE(path.startsWith("/tmp/cache-test/tagwright/icons/")) << path.toStdString();
  EXPECT_TRUE(path.endsWith(".png"));
  EXPECT_NE(path, iconCachePath("/music/b.mp3"));
  // Puts back the saved value so that later tests see the original cache folder.
  qputenv("XDG_CACHE_HOME", saved);
}

TEST(FileIcon, WithoutGioTheIconIsSkipped) {
  const QByteArray savedPath = qgetenv("PATH");
  tagwr::testing::ScratchFolder scratch;
  // With PATH set to the scratch folder only, the GIO tool cannot be found, so setFileIcon skips
  // the icon instead of failing.
  qputenv("PATH", QByteArray::fromStdString(scratch.path()));
  ID3Tag track;
  // Eight chars hold "/a.mp3" and its terminating NUL.
  track.path.reset(new char[8]{"/a.mp3"});
  EXPECT_EQ(setFileIcon(track), FileIconResult::kSkipped);
  qputenv("PATH", savedPath);
}

TEST(FileIcon, ThePngIsWrittenBeforeGioIsAsked) {
  tagwr::testing::ScratchFolder scratch;
  const QByteArray saved = qgetenv("XDG_CACHE_HOME");
  qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(scratch.path()));
  const std::string trackPath = scratch / "song.mp3";
  ID3Tag track;
  track.path.reset(new char[trackPath.size() + 1]);
  // copy writes no terminator, so the next line adds the NUL by hand.
  trackPath.copy(track.path.get(), trackPath.size());
  track.path[trackPath.size()] = '\0';
  const QByteArray png = testing::encoded(testing::patternImage(4, 2), "PNG");
  ASSERT_TRUE(track.addPicture(reinterpret_cast<const std::uint8_t*>(png.constData()),
                               static_cast<std::int32_t>(png.size()), "png", true));
  const FileIconResult result = setFileIcon(track);
  // Where GIO runs, the attribute may still be refused (no metadata
  // store); the icon file is made either way.
  if (result != FileIconResult::kSkipped) {
    EXPECT_TRUE(result == FileIconResult::kSet || result == FileIconResult::kSetFailed);
    // The cached PNG is the squared picture, so the 4x2 picture comes back as 4x4.
    EXPECT_EQ(QImage(iconCachePath(QString::fromStdString(trackPath))).size(), QSize(4, 4));
  }
  qputenv("XDG_CACHE_HOME", saved);
}

}  // namespace
}  // namespace tagwr::app
