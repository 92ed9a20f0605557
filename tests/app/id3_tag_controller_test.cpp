// The single-track editor driven headless: change tracking and title,
// warning icons, saving with scripted answers, stepping through a shared
// window, copies, defaults, tag data, pictures and the play controls.
#include "app/editor/id3_tag_controller.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTimeZone>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/editor/editor_answers.h"
#include "tests/app/editor_fixture.h"
#include "tests/app/picture_samples.h"
#include "tests/testing/read_only_path.h"

// The cases name only the values they set; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tagwr::app::testing {
namespace {

using namespace tagwr::app::keys;

// Reads a whole file as raw bytes, so a save that should write nothing can be checked byte for
// byte.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Turns a fixture path into the QString that the editor calls take.
QString qs(const std::string& text) { return QString::fromStdString(text); }

TEST_F(EditorTest, OpeningFillsFieldsWithoutMarkingChanges) {
  ASSERT_TRUE(open(makeTrack("song.mp3", {.title = "Hello", .track = 4, .v1Title = "Old"})));
  // The V2 and V1 fields are both filled from the one file, yet nothing counts as changed and no
  // dialog is asked.
  EXPECT_EQ(editor().fields()[Field::kTitle], "Hello");
  EXPECT_EQ(editor().fields()[Field::kTrack], "4");
  EXPECT_EQ(editor().fields()[Field::kV1Title], "Old");
  EXPECT_FALSE(editor().isChanged());
  EXPECT_EQ(editor().windowTitle(), "song.mp3");
  EXPECT_TRUE(dialogs_.asked.empty());
}

TEST_F(EditorTest, AFileThatIsNoTrackIsAlerted) {
  const std::string path = scratch_ / "notes.txt";
  std::ofstream(path) << "not audio";
  // open returns false and raises one alert whose text names the full path.
  EXPECT_FALSE(open(path));
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, "Open failed");
  EXPECT_EQ(dialogs_.asked[0].text,
            QStringLiteral("Could not read the tag information from the file '%1'.").arg(qs(path)));
}

// "VBR mode" makes the loader stop looking for a bit-rate change after the
// first 1000 frames: a constant stream longer than that shows as estimated.
TEST_F(EditorTest, VbrModePicksTheQuickScan) {
  const std::string path = scratch_ / "long.mp3";
  // 1200 frames is past the 1000-frame limit, so only the quick scan reports an estimate.
  std::ofstream(path, std::ios::binary) << tagwr::testing::mpegFrames(1200);
  const struct {
    bool quick;
    const char* method;
  } cases[] = {{true, "(CBR quick)"}, {false, "(CBR)"}};
  for (const auto& c : cases) {
    // Each case loads into a fresh ID3Tag, so nothing from the other preference carries over.
    setPreference(kVbrMode, c.quick);
    ID3Tag track;
    ASSERT_TRUE(editor().loadTag(track, qs(path), LoadOptions{}));
    EXPECT_TRUE(QString::fromLatin1(track.bitratetext).endsWith(c.method)) << track.bitratetext;
    EXPECT_EQ(track.estimated, c.quick);
  }
}

TEST_F(EditorTest, EditsMarkTheirSideAndTheTitle) {
  ASSERT_TRUE(open(makeTrack("song.mp3")));
  // A V1 field marks only the V1 side, while the window title gains " *" for any change.
  editor().setField(Field::kV1Title, "New");
  EXPECT_TRUE(editor().v1Changed());
  EXPECT_FALSE(editor().v2Changed());
  EXPECT_EQ(editor().windowTitle(), "song.mp3 *");
  editor().setField(Field::kComposer, "Someone");
  EXPECT_TRUE(editor().v2Changed());
  // Revert reloads what the file holds, which for an untagged track is empty, and clears both
  // change flags and the marker.
  editor().revert();
  EXPECT_FALSE(editor().isChanged());
  EXPECT_FALSE(editor().v1Changed());
  EXPECT_EQ(editor().fields()[Field::kV1Title], "");
  EXPECT_EQ(editor().fields()[Field::kComposer], "");
  EXPECT_EQ(editor().windowTitle(), "song.mp3");
}

TEST_F(EditorTest, ReadOnlyFileShowsInTheTitle) {
  const std::string path = makeTrack("locked.mp3");
  tagwr::testing::ReadOnlyPath lock(path);
  ASSERT_TRUE(open(path));
  // The read-only mark sits before the change marker, as the next check shows.
  EXPECT_EQ(editor().windowTitle(), "locked.mp3 [read only]");
  editor().setField(Field::kTitle, "x");
  EXPECT_EQ(editor().windowTitle(), "locked.mp3 [read only] *");
}

TEST_F(EditorTest, WarningsFollowTheTypedFields) {
  ASSERT_TRUE(open(makeTrack("song.mp3")));
  // 31 characters warn and 30 do not, so the warning starts past 30 characters.
  editor().setField(Field::kV1Title, QString(31, QLatin1Char('t')));
  EXPECT_TRUE(editor().warningShown(CheckedField::kV1Title));
  editor().setField(Field::kV1Title, QString(30, QLatin1Char('t')));
  EXPECT_FALSE(editor().warningShown(CheckedField::kV1Title));
  // Turning podcast on with an empty id warns until an id is typed.
  editor().setPodcast(true);
  EXPECT_TRUE(editor().warningShown(CheckedField::kPodcastId));
  editor().setField(Field::kPodcastId, "id");
  EXPECT_FALSE(editor().warningShown(CheckedField::kPodcastId));
}

TEST_F(EditorTest, OneLetterGenreIsCapitalised) {
  ASSERT_TRUE(open(makeTrack("song.mp3")));
  // A single letter is upper-cased as it is set; two letters are left as typed.
  editor().setField(Field::kGenre, "r");
  EXPECT_EQ(editor().fields()[Field::kGenre], "R");
  editor().setField(Field::kGenre, "ro");
  EXPECT_EQ(editor().fields()[Field::kGenre], "ro");
}

TEST_F(EditorTest, TimeFieldsDependOnTheTagVersion) {
  struct VersionCase {
    int version;
    bool enabled;
  };
  // Version 3 turns the time fields off and swaps the release tooltip for the 2.4 note, while 0
  // and 4 keep them on with the recording description.
  for (const VersionCase c : {VersionCase{0, true}, VersionCase{3, false}, VersionCase{4, true}}) {
    setPreference(kTag2Version, c.version);
    EXPECT_EQ(editor().timeFieldsEnabled(), c.enabled) << c.version;
    EXPECT_EQ(editor().releaseTimeTooltip() == "Only available with version 2.4 tags", !c.enabled);
    EXPECT_EQ(editor().recordTimeTooltip().startsWith("Timestamp describing when the audio was "
                                                      "first recorded"),
              c.enabled);
  }
}

TEST_F(EditorTest, SavingWritesTheV2Title) {
  const std::string path = makeTrack("song.mp3", {.title = "Before"});
  ASSERT_TRUE(open(path));
  editor().setField(Field::kTitle, "After");
  EXPECT_TRUE(editor().updateTag());
  // gtest builds the streamed message only on failure, so asked[0] is read only when some dialog
  // was asked.
  EXPECT_TRUE(dialogs_.asked.empty()) << dialogs_.asked[0].title.toStdString();
  EXPECT_FALSE(editor().isChanged());
  EXPECT_EQ(editor().windowTitle(), "song.mp3");
  // readBack parses the saved file, so this checks what reached disk rather than the editor's
  // fields.
  EXPECT_EQ(toUtf8(readBack(path)->tagdata.title), "After");
}

TEST_F(EditorTest, V1TrackIsStoredByTheWarningRule) {
  struct TrackCase {
    const char* typed;
    int stored;
  };
  for (const TrackCase c : {TrackCase{"300", 44}, TrackCase{"256", 255}, TrackCase{"7", 7}}) {
    const std::string path = makeTrack(std::string("t") + c.typed + ".mp3");
    ASSERT_TRUE(open(path));
    // V1 writing is switched on so that the typed track reaches a V1 tag at all.
    editor().setV1Enabled(true);
    editor().setField(Field::kV1Track, c.typed);
    // The warning shows exactly when the stored number differs from the typed one: 300 is stored
    // as 44 and 256 as 255, while 7 is kept.
    EXPECT_TRUE(editor().warningShown(CheckedField::kV1Track) == (c.stored != std::atoi(c.typed)));
    editor().updateTag();
    const auto saved = readBack(path);
    EXPECT_TRUE(saved->v1loaded) << c.typed;
    EXPECT_EQ(saved->v1data.track, c.stored) << c.typed;
  }
}

TEST_F(EditorTest, DecliningTheLossOfAFieldWritesNothing) {
  // With version 3 tags the release time cannot be written, so saving asks whether to lose it.
  setPreference(kTag2Version, 3);
  const std::string path = makeTrack("song.mp3", {.title = "Keep"});
  ASSERT_TRUE(open(path));
  const std::string before = fileBytes(path);
  editor().setField(Field::kReleaseTime, "2020-05-01");
  editor().setField(Field::kTitle, "Changed");
  dialogs_.answerNext("No");
  editor().updateTag();
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title,
            "Updating this track will result in the loss of the tag field 'Release time'");
  EXPECT_EQ(dialogs_.asked[0].text, "Do you want to continue?");
  // Answering No leaves every byte in place and the edits still pending.
  EXPECT_EQ(fileBytes(path), before);
  EXPECT_TRUE(editor().isChanged());

  dialogs_.answerNext("Yes");
  editor().updateTag();
  EXPECT_EQ(dialogs_.unexpected, 0);
  const auto saved = readBack(path);
  EXPECT_EQ(toUtf8(saved->tagdata.title), "Changed");
  // Yes saves the title and drops the release time from the file.
  EXPECT_EQ(saved->tagdata.releasetime, nullptr);
}

TEST_F(EditorTest, ReadOnlyFileIsMadeWritableOnYes) {
  const std::string path = makeTrack("locked.mp3", {.title = "Before"});
  tagwr::testing::ReadOnlyPath lock(path);
  ASSERT_TRUE(open(path));
  const std::string before = fileBytes(path);

  editor().setField(Field::kTitle, "After");
  dialogs_.answerNext("No");
  editor().updateTag();
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, "Updating a read only or locked file");
  EXPECT_EQ(dialogs_.asked[0].text, "Do you want to continue and overwrite the file?");
  EXPECT_EQ(fileBytes(path), before);

  dialogs_.answerNext("Yes");
  editor().updateTag();
  // The second save asks only the one question again, and after Yes the file is writable, so the
  // read-only mark leaves the title.
  EXPECT_EQ(dialogs_.asked.size(), 2u);
  EXPECT_EQ(toUtf8(readBack(path)->tagdata.title), "After");
  EXPECT_EQ(editor().windowTitle(), "locked.mp3");
}

TEST_F(EditorTest, VerificationQuestionsAndTheirAnswers) {
  ID3Tag track;
  EditorAnswers answers(dialogs_);
  dialogs_.answerNext("Yes");
  // The V1 question returns the scripted Yes or No as its result.
  EXPECT_TRUE(answers.acceptFailedV1Verification(track));
  dialogs_.answerNext("No");
  EXPECT_FALSE(answers.acceptFailedV1Verification(track));
  EXPECT_EQ(dialogs_.asked[0].title, "Verification of the updated V1 tag failed");
  EXPECT_TRUE(dialogs_.asked[0].text.endsWith("Would you like to continue?"));
  // The V2 alert only tells: the failure stands.
  EXPECT_FALSE(answers.acceptFailedV2Verification(track));
  // Index 2 is used because the two V1 questions came first; the V2 alert offers only OK.
  EXPECT_EQ(dialogs_.asked[2].title, "Verification of the updated V2 tag failed");
  EXPECT_EQ(dialogs_.asked[2].buttons, QStringList{"OK"});
}

class SharedWindowTest : public EditorTest {
 protected:
  // Switches to a single shared window before adding t1 to t3, titled Song 1 to Song 3, so all
  // three are held at once.
  void addThree() {
    editor().setSingleEditWindow(true);
    for (int i = 1; i <= 3; ++i) {
      const std::string path =
          makeTrack("t" + std::to_string(i) + ".mp3", {.title = "Song " + std::to_string(i)});
      ASSERT_TRUE(editor().addFile(qs(path)));
    }
  }
};

TEST_F(SharedWindowTest, SteppingStaysWithinTheTracks) {
  addThree();
  EXPECT_EQ(editor().heldTracks(), 3);
  EXPECT_EQ(editor().tagPos(), 0);
  EXPECT_EQ(editor().positionText(), "1 of 3");
  // Stepping clamps at both ends: previous from the first and next from the last leave the
  // position alone, and positionText counts from 1.
  editor().previousTrack();
  EXPECT_EQ(editor().tagPos(), 0);
  editor().nextTrack();
  editor().nextTrack();
  EXPECT_EQ(editor().fields()[Field::kTitle], "Song 3");
  EXPECT_FALSE(editor().canGoNext());
  editor().nextTrack();
  EXPECT_EQ(editor().tagPos(), 2);
  EXPECT_EQ(editor().positionText(), "3 of 3");
}

TEST_F(SharedWindowTest, AddingAHeldPathChangesNothing) {
  addThree();
  // A path already held is accepted but not added a second time.
  EXPECT_TRUE(editor().addFile(editor().trackPath(1)));
  EXPECT_EQ(editor().heldTracks(), 3);
}

TEST_F(SharedWindowTest, LeavingAChangedTrackAsksFirst) {
  addThree();
  editor().setField(Field::kTitle, "Edited");
  dialogs_.answerNext("Cancel");
  // Cancel keeps both the position and the unsaved edit.
  editor().nextTrack();
  EXPECT_EQ(editor().tagPos(), 0);
  EXPECT_EQ(dialogs_.asked.back().title, "Do you want to save changes?");
  EXPECT_EQ(editor().fields()[Field::kTitle], "Edited");

  dialogs_.answerNext("Don't save");
  editor().nextTrack();
  EXPECT_EQ(editor().tagPos(), 1);
  editor().previousTrack();
  // Don't save moved on and dropped the edit, so the first track shows its file title again.
  EXPECT_EQ(editor().fields()[Field::kTitle], "Song 1");

  editor().setField(Field::kTitle, "Saved");
  dialogs_.answerNext("Save");
  editor().nextTrack();
  // Save writes the edit to t1 before stepping on.
  EXPECT_EQ(editor().tagPos(), 1);
  EXPECT_EQ(toUtf8(readBack(editor().trackPath(0).toStdString())->tagdata.title), "Saved");
  EXPECT_EQ(dialogs_.unexpected, 0);
}

TEST_F(SharedWindowTest, ClosingATrackShowsItsNeighbour) {
  addThree();
  editor().nextTrack();
  editor().nextTrack();
  // Closing the last of three tracks shows the new last one, at position 1.
  editor().closeTrack();
  EXPECT_EQ(editor().heldTracks(), 2);
  EXPECT_EQ(editor().tagPos(), 1);
  EXPECT_EQ(editor().fields()[Field::kTitle], "Song 2");
  editor().previousTrack();
  // With Song 1 closed, only Song 2 is left: it cannot be closed, has no position text, and a
  // further close changes nothing.
  editor().closeTrack();
  EXPECT_EQ(editor().fields()[Field::kTitle], "Song 2");
  EXPECT_FALSE(editor().canCloseTrack());
  EXPECT_EQ(editor().positionText(), "");
  editor().closeTrack();
  EXPECT_EQ(editor().heldTracks(), 1);
}

TEST_F(SharedWindowTest, SortByTrackInsertsAfterEqualNumbers) {
  setPreference(kSortByTrack, true);
  editor().setSingleEditWindow(true);
  // c and b share number 3, and b, added later, goes after c, so equal numbers keep the order they
  // came in.
  for (const auto& [name, number] :
       {std::pair{"c.mp3", 3}, {"a.mp3", 1}, {"b.mp3", 3}, {"d.mp3", 2}})
    ASSERT_TRUE(editor().addFile(qs(makeTrack(name, {.title = name, .track = number}))));
  QStringList order;
  for (int i = 0; i < editor().heldTracks(); ++i)
    order << QFileInfo(editor().trackPath(i)).fileName();
  EXPECT_EQ(order, (QStringList{"a.mp3", "d.mp3", "c.mp3", "b.mp3"}));
}

TEST_F(SharedWindowTest, LaterAdditionsKeepTheShownTrack) {
  QDateTime now = QDateTime::fromSecsSinceEpoch(1000000, Qt::UTC);
  // A fixed clock that the test moves by hand between additions.
  editor().setClock([&now] { return now; });
  setPreference(kSortByTrack, true);
  // With kShowTrack off, an added track does not take the window.
  setPreference(kShowTrack, false);
  editor().setSingleEditWindow(true);
  ASSERT_TRUE(editor().addFile(qs(makeTrack("b.mp3", {.title = "B", .track = 2}))));
  ASSERT_TRUE(editor().addFile(qs(makeTrack("c.mp3", {.title = "C", .track = 3}))));
  editor().nextTrack();
  EXPECT_EQ(editor().fields()[Field::kTitle], "C");
  now = now.addSecs(5);
  ASSERT_TRUE(editor().addFile(qs(makeTrack("a.mp3", {.title = "A", .track = 1}))));
  // a sorts to the front, so the shown C shifts from position 1 to 2 and stays shown.
  EXPECT_EQ(editor().tagPos(), 2);
  EXPECT_EQ(editor().fields()[Field::kTitle], "C");
  setPreference(kShowTrack, true);
  ASSERT_TRUE(editor().addFile(qs(makeTrack("d.mp3", {.title = "D", .track = 4}))));
  // With kShowTrack on, the added track is shown.
  EXPECT_EQ(editor().fields()[Field::kTitle], "D");
}

TEST_F(EditorTest, CopiesBetweenTheTags) {
  ASSERT_TRUE(open(makeTrack("song.mp3")));
  editor().setField(Field::kTitle, QString::fromUtf8("Ωmega song"));
  editor().setField(Field::kGenre, "Rock");
  editor().setField(Field::kTrack, "5");
  editor().copyV2ToV1();
  // Copying to V1 drops the Ω and carries the genre and track across.
  EXPECT_EQ(editor().fields()[Field::kV1Title], "mega song");
  EXPECT_EQ(editor().fields()[Field::kV1Genre], "Rock");
  EXPECT_EQ(editor().fields()[Field::kV1Track], "5");
  EXPECT_TRUE(editor().v1Changed());

  editor().setField(Field::kGenre, "Not a V1 genre");
  editor().copyV2ToV1();
  // A genre outside the V1 list copies as empty.
  EXPECT_EQ(editor().fields()[Field::kV1Genre], "");

  editor().setField(Field::kV1Artist, "Band");
  editor().copyV1ToV2();
  EXPECT_EQ(editor().fields()[Field::kArtist], "Band");
  // Copying back takes the V1 title too, so the V2 title loses its Ω.
  EXPECT_EQ(editor().fields()[Field::kTitle], "mega song");
}

TEST_F(EditorTest, FileNameFieldsFollowTheModifierKeys) {
  ASSERT_TRUE(open(makeTrack("07 The Band - The Album - The Song.mp3")));
  // With no modifier only the title is taken from the name: the part after the last " - ".
  editor().useFileNameForTitle(false, {});
  EXPECT_EQ(editor().fields()[Field::kTitle], "The Song");
  EXPECT_EQ(editor().fields()[Field::kTrack], "");
  EXPECT_EQ(editor().fields()[Field::kArtist], "");
  EXPECT_TRUE(editor().v2Changed());
  EXPECT_FALSE(editor().v1Changed());

  editor().useFileNameForTitle(false, {.shift = true});
  // Shift adds the track number, read from the leading 07 as 7.
  EXPECT_EQ(editor().fields()[Field::kTrack], "7");
  EXPECT_EQ(editor().fields()[Field::kAlbum], "");
  // Control with the V1 target takes the artist and album into V1, but not the track.
  editor().useFileNameForTitle(true, {.control = true});
  EXPECT_EQ(editor().fields()[Field::kV1Album], "The Album");
  EXPECT_EQ(editor().fields()[Field::kV1Artist], "The Band");
  EXPECT_EQ(editor().fields()[Field::kV1Track], "");
  EXPECT_TRUE(editor().v1Changed());
}

TEST_F(EditorTest, CustomFileNameFormatTakesEveryField) {
  setPreference(kFromFileNameFormatType, 1);
  // Format type 1 uses this pattern instead of the built-in split: %Y takes 1999 and %T takes
  // Party.
  setPreference(kFromFileNameFormat, "%Y_%T");
  ASSERT_TRUE(open(makeTrack("1999_Party.mp3")));
  editor().useFileNameForTitle(false, {});
  EXPECT_EQ(editor().fields()[Field::kYear], "1999");
  EXPECT_EQ(editor().fields()[Field::kTitle], "Party");
}

TEST_F(EditorTest, DefaultsApplyTheFieldsInUse) {
  DefaultsSet set;
  set.text(DefaultField::kTitle) = {true, "Default title"};
  set.text(DefaultField::kAlbum) = {false, "Unused album"};
  set.text(DefaultField::kComposer) = {true, "Default composer"};
  set.useCompilation = true;
  set.compilation = true;
  prefs().saveDefaultsWithIndex(0, set);
  setPreference(kApplyDefaultsToV1, false);
  setPreference(kRemoveAllData, false);

  ASSERT_TRUE(open(makeTrack("01 A - B - C.mp3", {.title = "Old", .artist = "Kept"})));
  // Set 0 fills only the texts whose use flag is set: the album stays empty and the file's artist
  // stays.
  editor().setDefaultTagData(0);
  EXPECT_EQ(editor().fields()[Field::kTitle], "Default title");
  EXPECT_EQ(editor().fields()[Field::kComposer], "Default composer");
  EXPECT_EQ(editor().fields()[Field::kAlbum], "");
  EXPECT_EQ(editor().fields()[Field::kArtist], "Kept");
  EXPECT_TRUE(editor().fields().compilation);
  // With kApplyDefaultsToV1 off, V1 is left untouched.
  EXPECT_EQ(editor().fields()[Field::kV1Title], "");
  EXPECT_TRUE(editor().v2Changed());
  EXPECT_FALSE(editor().v1Changed());

  setPreference(kApplyDefaultsToV1, true);
  setPreference(kRemoveAllData, true);
  setPreference(kRemoveAllDataUseFileName, true);
  // With remove-all and file-name use on, the name "01 A - B - C" refills the artist and album,
  // and the title shows the default rather than C.
  editor().revert();
  editor().setDefaultTagData(0);
  EXPECT_EQ(editor().fields()[Field::kArtist], "A");  // cleared, then from the file name
  EXPECT_EQ(editor().fields()[Field::kAlbum], "B");
  EXPECT_EQ(editor().fields()[Field::kTitle], "Default title");
  EXPECT_EQ(editor().fields()[Field::kV1Title], "Default title");
  // V1 gets the defaults plus the file-name track 1.
  EXPECT_EQ(editor().fields()[Field::kV1Track], "1");
  EXPECT_TRUE(editor().v1Changed());
}

TEST_F(EditorTest, AlwaysApplyDefaultsFillsEachTrackWhenFirstShown) {
  DefaultsSet set;
  set.text(DefaultField::kComposer) = {true, "Set three composer"};
  prefs().saveDefaultsWithIndex(3, set);
  setPreference(kRemoveAllData, false);
  setPreference(kDefaultsIndex, 3);
  setPreference(kAlwaysApplyDefaults, true);
  setPreference(kShowTrack, false);

  ASSERT_TRUE(open(makeTrack("one.mp3", {.title = "One"})));
  // The chosen set 3 is applied on open, on top of the file's own title.
  EXPECT_EQ(editor().fields()[Field::kComposer], "Set three composer");
  EXPECT_EQ(editor().fields()[Field::kTitle], "One");
  EXPECT_TRUE(editor().v2Changed());
  // Revert shows what the file holds; the defaults are not put back.
  editor().revert();
  EXPECT_EQ(editor().fields()[Field::kComposer], "");
  EXPECT_FALSE(editor().isChanged());

  // A track added to the shared window gets them when it is shown.
  ASSERT_TRUE(editor().addFile(qs(makeTrack("two.mp3", {.title = "Two"}))));
  editor().nextTrack();
  ASSERT_EQ(editor().tagPos(), 1);
  // The added track gets set 3 when it is stepped to, not when it is added.
  EXPECT_EQ(editor().fields()[Field::kComposer], "Set three composer");
  EXPECT_TRUE(editor().v2Changed());

  setPreference(kAlwaysApplyDefaults, false);
  ASSERT_TRUE(open(makeTrack("three.mp3")));
  // With the preference off, a new track opens as the file holds it.
  EXPECT_EQ(editor().fields()[Field::kComposer], "");
  EXPECT_FALSE(editor().isChanged());
}

TEST_F(EditorTest, DefaultPictureIsAddedAndMayReplace) {
  DefaultsSet set;
  set.usePicture = true;
  set.picture = redPixelGif();
  prefs().saveDefaultsWithIndex(0, set);
  setPreference(kAddPictureToEnd, false);
  setPreference(kReplaceWithDefaultImage, false);
  ASSERT_TRUE(open(makeTrack("song.mp3")));
  // A picture is already present, so the default makes two.
  editor().addPicture(encoded(patternImage(4, 2), "PNG"), false);
  editor().setDefaultTagData(0);
  EXPECT_EQ(editor().pictureCount(), 2);
  // With kAddPictureToEnd off, the default goes first, where it is shown.
  EXPECT_EQ(editor().pictureIndex(), 0);
  EXPECT_EQ(editor().shownPicture(), redPixelGif());
  setPreference(kReplaceWithDefaultImage, true);
  editor().setDefaultTagData(0);
  // With kReplaceWithDefaultImage on, only the default picture remains.
  EXPECT_EQ(editor().pictureCount(), 1);
}

TEST_F(EditorTest, LoadTagDataTakesTheCopySelections) {
  const std::string source =
      makeTrack("source.mp3", {.title = "Source", .composer = "Composer", .artist = "Artist"});
  ASSERT_TRUE(open(makeTrack("song.mp3", {.title = "Mine"})));
  // Without a full load only the copy selections count: title off keeps Mine, and composer on
  // takes Composer.
  setPreference(kLoadFullTagData, false);
  setPreference(kCopyTitle, false);
  setPreference(kCopyComposer, true);
  ASSERT_TRUE(editor().loadTagDataFromFile(qs(source)));
  EXPECT_EQ(editor().fields()[Field::kTitle], "Mine");
  EXPECT_EQ(editor().fields()[Field::kComposer], "Composer");
  EXPECT_EQ(editor().fields()[Field::kArtist], "Artist");
  EXPECT_TRUE(editor().v2Changed());

  setPreference(kLoadFullTagData, true);
  ASSERT_TRUE(editor().loadTagDataFromFile(qs(source)));
  // A full load takes every field, ignoring kCopyTitle.
  EXPECT_EQ(editor().fields()[Field::kTitle], "Source");

  const std::string empty = makeTrack("empty.mp3");
  // A file with no tag data fails with an alert.
  EXPECT_FALSE(editor().loadTagDataFromFile(qs(empty)));
  EXPECT_EQ(dialogs_.asked.back().title, "Load tag data failed");
}

TEST_F(EditorTest, TagDataAndExportFiles) {
  ASSERT_TRUE(open(makeTrack("song.mp3", {.title = "Title"})));
  editor().setField(Field::kArtist, "Typed");
  const std::string tdf = scratch_ / "song.tdf";
  // The tag data file holds the typed artist, which was never saved to the track.
  ASSERT_TRUE(editor().saveTagDataToFile(qs(tdf)));
  EXPECT_EQ(toUtf8(readBack(tdf)->tagdata.artist), "Typed");
  const std::string csv = scratch_ / "song.csv";
  ASSERT_TRUE(editor().exportTagToFile(qs(csv), true));
  EXPECT_NE(fileBytes(csv).find("Title"), std::string::npos);
  // A folder that does not exist makes the export fail with a Save failed alert.
  EXPECT_FALSE(editor().exportTagToFile(qs(scratch_ / "missing/folder.xml"), false));
  EXPECT_EQ(dialogs_.asked.back().title, "Save failed");
}

TEST_F(EditorTest, PicturesAreAddedShownAndRemoved) {
  setPreference(kAddPictureToEnd, false);
  ASSERT_TRUE(open(makeTrack("song.mp3")));
  const QByteArray wide = encoded(patternImage(4, 2), "PNG");
  ASSERT_TRUE(editor().addPicture(wide, false));
  // The text gives the format and pixel size of the 4x2 picture, and the type defaults to Other.
  EXPECT_EQ(editor().pictureText(), "Type: PNG   Size: 4x2");
  EXPECT_EQ(editor().pictureDetails(), "Other");
  EXPECT_TRUE(editor().v2Changed());
  ASSERT_TRUE(editor().addPicture(redPixelGif(), false));
  // With kAddPictureToEnd off, the new picture is inserted at the front and shown.
  EXPECT_EQ(editor().pictureIndex(), 0);
  EXPECT_EQ(editor().shownPicture(), redPixelGif());
  setPreference(kAddPictureToEnd, true);
  ASSERT_TRUE(editor().addPicture(wide, false));
  // With it on, the picture goes last, at index 2 of three.
  EXPECT_EQ(editor().pictureIndex(), 2);
  // Bytes that are not a picture are refused.
  EXPECT_FALSE(editor().addPicture("not a picture", true));
  editor().removePicture();
  EXPECT_EQ(editor().pictureCount(), 2);
  // Removing the last shown picture shows the one before it.
  EXPECT_EQ(editor().pictureIndex(), 1);
  editor().updateTag();
  // Both remaining pictures reach the file.
  EXPECT_EQ(readBack(editor().fileName().toStdString())->pictureCount(), 2);
}

TEST_F(EditorTest, PlayControls) {
  ASSERT_TRUE(open(makeTrack("song.mp3")));
  editor().forward();
  EXPECT_EQ(player_->rate(), 1);  // nothing while stopped
  editor().play();
  EXPECT_EQ(player_->state(), MediaPlayer::State::kPlaying);
  EXPECT_EQ(player_->source(), editor().fileName());
  editor().forward();
  // Forward toggles between rate 1 and 5, and rewind between 1 and -5.
  EXPECT_EQ(player_->rate(), 5);
  editor().forward();
  EXPECT_EQ(player_->rate(), 1);
  editor().rewind();
  EXPECT_EQ(player_->rate(), -5);
  editor().rewind();
  EXPECT_EQ(player_->rate(), 1);
  // Play toggles between playing and paused.
  editor().play();
  EXPECT_EQ(player_->state(), MediaPlayer::State::kPaused);
  editor().play();
  editor().setField(Field::kTitle, "x");
  editor().updateTag();
  // Saving while playing leaves the player stopped.
  EXPECT_EQ(player_->state(), MediaPlayer::State::kStopped);
}

TEST_F(EditorTest, QuickListsTakeTheSavedValues) {
  ASSERT_TRUE(open(makeTrack("song.mp3")));
  editor().setField(Field::kArtist, "Band");
  editor().setField(Field::kTitle, "Not listed");
  editor().updateTag();
  // Only the saved artist enters its quick list.
  EXPECT_EQ(prefs().quickList("V2 artist"), QStringList{"Band"});
}

}  // namespace
}  // namespace tagwr::app::testing
