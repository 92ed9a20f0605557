/*
 * Checks that the preferences' loadDefaultsFromTrack fills a DefaultsSet from a track's tags. It
 * is tried on the sample MP3 read directly and on a tag data file exported from that same track,
 * and both results are compared against the one list of expected values in expectDemoValues. The
 * first test also shows that each value is replaced while each field's use flag is kept from the
 * set passed in. The last shows that a file with no readable tag returns nothing and raises
 * exactly one failure dialog.
 */
#include "app/defaults_from_track.h"

#include <gtest/gtest.h>

#include <QFile>

#include "app/preferences_fixture.h"
#include "mpeg/track_info.h"
#include "tag/id3_tag.h"
#include "tag/tag_data_file.h"

namespace tagwr::app::testing {
namespace {

const QString kDemo = QStringLiteral(TAGWR_SOURCE_DIR "/samples/demo.mp3");

void expectDemoValues(const DefaultsSet& set) {
  EXPECT_EQ(set.text(DefaultField::kTitle).value, "Demo Chime");
  EXPECT_EQ(set.text(DefaultField::kArtist).value, "Tagwright");
  EXPECT_EQ(set.text(DefaultField::kAlbum).value, "Samples");
  EXPECT_EQ(set.text(DefaultField::kYear).value, "2026");
  EXPECT_EQ(set.text(DefaultField::kGenre).value, "Electronic");
  EXPECT_EQ(set.text(DefaultField::kTrack).value, "1");
  EXPECT_EQ(set.text(DefaultField::kTracks).value, "1");
  EXPECT_EQ(set.text(DefaultField::kComment).value,
            "Made by samples/make-demo.sh: lame and tagwrcmd");
  EXPECT_EQ(set.text(DefaultField::kComposer).value, "");  // the track has none
  EXPECT_FALSE(set.compilation);
  // The picture is checked only by its leading bytes, accepting either the PNG or the JPEG
  // signature, so the test does not depend on which of the two formats the sample embeds.
  EXPECT_TRUE(set.picture.startsWith("\x89PNG") || set.picture.startsWith("\xFF\xD8"));
}

TEST_F(PreferencesTest, DefaultsComeFromATrackKeepingTheUseFlags) {
  DefaultsSet current;
  // The composer default is marked used and holds text, but the track has none: the result must
  // show the value emptied while the use flag stays on.
  current.text(DefaultField::kComposer) = {true, "Replaced by nothing"};
  current.text(DefaultField::kTitle).use = true;
  current.picture = "old";
  const std::optional<DefaultsSet> filled = prefs().loadDefaultsFromTrack(kDemo, current);
  ASSERT_TRUE(filled.has_value());
  expectDemoValues(*filled);
  EXPECT_TRUE(filled->text(DefaultField::kTitle).use);
  EXPECT_TRUE(filled->text(DefaultField::kComposer).use);
  // Artist was never marked used in the set passed in, so it stays off even though its value was
  // filled from the track.
  EXPECT_FALSE(filled->text(DefaultField::kArtist).use);
  EXPECT_TRUE(dialogs_.asked.empty());
}

TEST_F(PreferencesTest, ATagDataFileFillsTheDefaultsAsItsTrackWould) {
  ID3Tag demo;
  // Reads the sample with a full scan and writes it out as a tag data file in the scratch folder;
  // the assert below requires an error code of 0 before loading from it.
  ASSERT_TRUE(demo.open(QFile::encodeName(kDemo).constData(), kFullScanMode, nullptr, false));
  const TagDataExport written = exportTagData(demo, scratch_ / "demo.tdf");
  ASSERT_EQ(written.error, 0);
  const std::optional<DefaultsSet> filled =
      prefs().loadDefaultsFromTrack(QString::fromStdString(written.path), DefaultsSet{});
  ASSERT_TRUE(filled.has_value());
  expectDemoValues(*filled);
}

TEST_F(PreferencesTest, AFileWithoutTagsLeavesTheDefaultsAndSaysSo) {
  const std::string path = scratch_ / "plain.mp3";
  // Four kilobytes of zero bytes give a file in which the loader finds no tag, so nothing is
  // returned and the current defaults are left as they are.
  tagwr::testing::writeBytes(path, std::string(4096, '\0'));
  EXPECT_FALSE(prefs().loadDefaultsFromTrack(QString::fromStdString(path), {}).has_value());
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, "Load tag data failed");
  EXPECT_EQ(dialogs_.asked[0].text,
            QStringLiteral("Could not read the tag information from the file '%1'.")
                .arg(QString::fromStdString(path)));
}

}  // namespace
}  // namespace tagwr::app::testing
