/*
 * Checks PreferencesController against the key-value store provided by the PreferencesTest
 * fixture. The fixture offers store() for raw keys, prefs() for the controller, restart() to
 * reopen both, dialogs_ for scripted questions and scratch_ for the files. The tests cover the
 * defaults on an empty store, that each accessor reads its own key, lenient reading of values of
 * the wrong kind, genre lists and menus, numbered keys of the defaults sets and their picture
 * files, quick lists, reset, save-and-load round trips, failure logging, and where the store
 * lives.
 */
#include "app/preferences_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include <QDir>
#include <QFile>

#include "app/preferences_fixture.h"
#include "mpeg/track_info.h"
#include "tests/testing/log_capture.h"

namespace tagwr::app::testing {
namespace {

using tagwr::testing::exists;
using tagwr::testing::readBytes;
using tagwr::testing::writeBytes;

// The reader is a std::function, so a const member function pointer of the controller fits the
// table directly. The fallback is the value an empty store gives.
struct BoolCase {
  const char* key;
  std::function<bool(const PreferencesController&)> read;
  bool fallback;
};

// Every boolean accessor with the key it reads and its default.
std::vector<BoolCase> boolAccessors() {
  using P = PreferencesController;
  return {
      {"Copy composer", &P::isCopyComposerSet, false},
      {"Copy original artist", &P::isCopyOriginalArtistSet, false},
      {"Copy title", &P::isCopyTitleSet, false},
      {"Copy track", &P::isCopyTrackSet, false},
      {"Set group check boxes on paste", &P::isSetGroupChecksSet, false},
      {"Allow Unicode text", &P::allowUnicode, true},
      {"Always show picture", &P::isShowPictureSet, true},
      {"Sort by track", &P::isSortByTrackSet, true},
      {"Edit in multiple windows", &P::isMultipleWindowsSet, true},
      {"Add picture to end", &P::isAddPicToEndSet, true},
      {"Show quick lists", &P::showQuickLists, true},
      {"Show open file at start up", &P::showOpenFile, true},
      {"Load full tag data", &P::loadFullTagData, false},
      {"Show play controls", &P::isShowPlayControlsSet, true},
      {"Save window position", &P::isSaveWindowPositionSet, true},
      {"Open dropped files in group", &P::isOpenDroppedFileInGroupSet, false},
      {"Show track", &P::isShowTrackSet, false},
      {"Ignore AIFF corruption", &P::isIgnoreAIFFCorruptionSet, true},
      {"VBR mode", &P::isQuickVBRSet, true},
      {"Move original to trash", &P::isMoveToTrashSet, true},
      {"Replace tag information", &P::isReplaceTagSet, true},
      {"Rename updated file", &P::isRenameUpdateSet, false},
      {"Create folder structure", &P::isCreateFolderSet, false},
      {"Close window after update", &P::isCloseWindowSet, true},
      {"Remove APE tag", &P::removeAPETag, false},
      {"Copy file times", &P::isKeepFileDatesSet, false},
      {"Trim whitespace", &P::isTrimWhitespaceSet, false},
      {"Add track number", &P::isAddTrackNumberSet, true},
      {"Date tracks", &P::isDateTracksSet, false},
      {"UTF8 track names", &P::isUTF8TrackNameSet, false},
      {"Replace tag data in group", &P::isReplaceTagDataInGroupSet, false},
      {"Replace with default image", &P::isReplaceWithDefaultPictureSet, false},
      {"Apply defaults to V1 tags", &P::applyDefaultsToV1, true},
      {"Remove all data", &P::removeAllData, false},
      {"Remove all data: Keep images", &P::removeAllDataKeepImages, false},
      {"Remove all data: Use file name", &P::removeAllDataUseFileName, false},
      {"Show defaults button", &P::showDefaultsButton, false},
      {"Replace V2 genre list", &P::replaceV2GenreList, false},
      {"Show user tab", &P::showUserTab, false},
      {"Always apply default tag data", &P::isAlwaysApplyDefTagDataSet, false},
      {"Show splash", &P::showSplash, true},
  };
}

// Same shape as BoolCase for integer accessors; the fallback is the integer an empty store gives.
struct IntCase {
  const char* key;
  std::function<int(const PreferencesController&)> read;
  int fallback;
};

std::vector<IntCase> intAccessors() {
  using P = PreferencesController;
  return {
      {"Replace tag type", &P::getReplaceTypeSet, 1},
      {"Tag 2 version", &P::getTag2SaveVersion, 0},
      {"Group replace tag type", &P::getGroupReplaceTypeSet, 1},
      {"Set file icon", &P::isSetFileIconSet, 1},
      {"File name format type", &P::getFromFileNameFormatType, 0},
      {"To file name format type", &P::getToFileNameFormatType, 0},
      {"Editor style", &P::getWindowStyle, 0},
      {"Defaults index", &P::getDefaultTypeIndex, 0},
      {"Debug level", &P::debugLevel, 0},
      {"Log level", &P::logLevel, 2},
      {"Max log size", &P::maxLogSize, 102400},
      {"Auto close splash", &P::autoCloseSplash, 60000},
  };
}

// There is no fallback field, because every text accessor gives the null QString on an empty
// store.
struct TextCase {
  const char* key;
  std::function<QString(const PreferencesController&)> read;
};

std::vector<TextCase> textAccessors() {
  using P = PreferencesController;
  return {
      {"File name format", &P::getFromCustomFileNameFormat},
      {"To file name format", &P::getToCustomFileNameFormat},
      {"Default path", &P::getDefaultPath},
      {"Window settings", &P::getWindowPosition},
  };
}

TEST_F(PreferencesTest, AnEmptyStoreGivesEveryDefault) {
  for (const BoolCase& c : boolAccessors()) EXPECT_EQ(c.read(prefs()), c.fallback) << c.key;
  for (const IntCase& c : intAccessors()) EXPECT_EQ(c.read(prefs()), c.fallback) << c.key;
  for (const TextCase& c : textAccessors()) EXPECT_EQ(c.read(prefs()), QString()) << c.key;
  // An empty store gives the fixture's built-in user genres.
  EXPECT_EQ(prefs().getUserGenreList(), builtInUserGenres());
  const QList<ListData> genres = prefs().genreList();
  // There are 80 built-in genre rows, and each one starts out on.
  ASSERT_EQ(genres.size(), 80);
  for (const ListData& row : genres) EXPECT_EQ(row.item, QStringLiteral("on"));
  // For every set index below kDefaultsSetCount there is no title and no picture, and the
  // compilation flag is off.
  for (int set = 0; set < kDefaultsSetCount; ++set) {
    EXPECT_FALSE(prefs().getDefaultT2Title(set).has_value());
    EXPECT_FALSE(prefs().getDefaultPicture(set).has_value());
    EXPECT_FALSE(prefs().useDefaultT2Compilation(set));
  }
  EXPECT_TRUE(prefs().quickList(QStringLiteral("V2 artist")).isEmpty());
}

TEST_F(PreferencesTest, AccessorsReadTheirOwnKeys) {
  // Each accessor, given the opposite of its default, reads it back: a wrong
  // key text in the accessor would still give the default.
  for (const BoolCase& c : boolAccessors()) store().setValue(c.key, !c.fallback);
  // Adding 7 moves every int away from its default, for example Log level from 2 to 9, so a
  // default can't pass for a stored value.
  for (const IntCase& c : intAccessors()) store().setValue(c.key, c.fallback + 7);
  // Each text key stores its own name, so two accessors with swapped keys would also fail.
  for (const TextCase& c : textAccessors()) store().setValue(c.key, QString::fromLatin1(c.key));
  for (const BoolCase& c : boolAccessors()) EXPECT_EQ(c.read(prefs()), !c.fallback) << c.key;
  for (const IntCase& c : intAccessors()) EXPECT_EQ(c.read(prefs()), c.fallback + 7) << c.key;
  for (const TextCase& c : textAccessors()) {
    EXPECT_EQ(c.read(prefs()), QString::fromLatin1(c.key)) << c.key;
  }
}

TEST_F(PreferencesTest, ValuesOfTheWrongKindReadByTheGenericRules) {
  const QString key = QStringLiteral("Copy title");
  struct Case {
    QVariant stored;
    bool asBool;
    int asInt;
  };
  // Only a stored boolean true reads as true. Integers are parsed leniently: " 42 apples" gives
  // 42, "yes" gives 0, and a list gives 0.
  const Case cases[] = {
      {QVariant(true), true, 1},
      {QVariant(false), false, 0},
      {QVariant(1), false, 1},  // only a boolean true is true
      {QVariant(QStringLiteral("yes")), false, 0},
      {QVariant(QStringLiteral(" 42 apples")), false, 42},
      {QVariant(QStringLiteral("-3")), false, -3},
      {QVariant(QVariantList{QStringLiteral("true")}), false, 0},
  };
  for (const Case& c : cases) {
    store().setValue(key, c.stored);
    // The fallback true is never returned here: a value of another kind reads false rather than
    // the default.
    EXPECT_EQ(prefs().getBoolPreferenceNamed(key, true), c.asBool)
        << c.stored.toString().toStdString();
    // The fallback 99 is never returned either; an unparsable value reads 0.
    EXPECT_EQ(prefs().getIntPreferenceNamed(key, 99), c.asInt) << c.stored.toString().toStdString();
  }
  // A text key holding a number reads its digits; an array reads as the default.
  store().setValue(QStringLiteral("Default path"), 12);
  EXPECT_EQ(prefs().getDefaultPath(), QStringLiteral("12"));
  store().setValue(QStringLiteral("Default path"), QVariantList{QStringLiteral("/tmp")});
  EXPECT_EQ(prefs().getDefaultPath(), QString());
  // "Tag 2 version" and "Set file icon" are read as 16-bit values.
  store().setValue(QStringLiteral("Tag 2 version"), 65536 + 4);
  // 65536 + 4 = 65540, and keeping 16 bits leaves 4.
  EXPECT_EQ(prefs().getTag2SaveVersion(), 4);
  store().setValue(QStringLiteral("Set file icon"), false);
  // A stored boolean false reads as the integer 0.
  EXPECT_EQ(prefs().isSetFileIconSet(), 0);
}

TEST_F(PreferencesTest, GenreListsOfTheWrongKindFallBackToTheBuiltInLists) {
  const QStringList& names = alphabeticalGenres();
  ASSERT_EQ(names.size(), 80);
  EXPECT_EQ(names.mid(0, 5),
            (QStringList{"Acid", "Acid Jazz", "Acid Punk", "Alternative", "AlternRock"}));
  EXPECT_EQ(names.mid(78), (QStringList{"Trip-Hop", "Vocal"}));

  // A stored list whose entry 1 is not a pair: that row is the built-in one.
  store().setValue(QStringLiteral("Genre list"),
                   QVariantList{QVariant(QStringList{"off", "Acid"}), QVariant("Acid Jazz"),
                                QVariant(QStringList{"off", "Acid Punk"})});
  // Stored pairs are used row by row. Row 1 is not a pair, so it takes the built-in "on" row. Rows
  // past the three stored ones come from the built-in list.
  QList<ListData> rows = prefs().genreList();
  ASSERT_EQ(rows.size(), 80);
  EXPECT_EQ(rows[0], (ListData{"off", "Acid"}));
  EXPECT_EQ(rows[1], (ListData{"on", "Acid Jazz"}));
  EXPECT_EQ(rows[2], (ListData{"off", "Acid Punk"}));
  EXPECT_EQ(rows[79], (ListData{"on", "Vocal"}));
  // Not an array at all: every row built in.
  store().setValue(QStringLiteral("Genre list"), QStringLiteral("Rock"));
  rows = prefs().genreList();
  EXPECT_EQ(rows[0], (ListData{"on", "Acid"}));

  // A number makes the user list fall back to the built-in genres, but an empty array is kept as
  // an empty list.
  store().setValue(QStringLiteral("User genre list"), 5);
  EXPECT_EQ(prefs().getUserGenreList(), builtInUserGenres());
  store().setValue(QStringLiteral("User genre list"), QVariantList{});
  EXPECT_EQ(prefs().getUserGenreList(), QStringList());
}

TEST_F(PreferencesTest, GenreChoicesFollowTheFlagsAndTheReplaceSetting) {
  QVariantList stored;
  for (const QString& name : alphabeticalGenres()) {
    // Only Rock and Jazz are turned on.
    const bool on = name == QLatin1String("Rock") || name == QLatin1String("Jazz");
    stored.append(QVariant(QStringList{on ? "on" : "off", name}));
  }
  store().setValue(QStringLiteral("Genre list"), stored);
  store().setValue(QStringLiteral("User genre list"), QVariantList{"Chill", "Lounge"});
  // "Other" stays in the V1 menu although it is off.
  EXPECT_EQ(prefs().v1GenreChoices(), (QStringList{"Jazz", "Other", "Rock"}));
  // The V2 menu holds the on genres followed by the user genres.
  EXPECT_EQ(prefs().v2GenreChoices(), (QStringList{"Jazz", "Rock", "Chill", "Lounge"}));
  store().setValue(QStringLiteral("Replace V2 genre list"), true);
  // With the replace flag set, only the user genres remain.
  EXPECT_EQ(prefs().v2GenreChoices(), (QStringList{"Chill", "Lounge"}));
}

// Set 0 keys carry no suffix, and set n appends n. The set titles follow another pattern:
// "Default" for set 0 and "Default 9" for set 9.
TEST_F(PreferencesTest, SetKeysCarryTheirNumberFromSetOne) {
  EXPECT_EQ(PreferencesController::getPreferenceName("Default title", 0), "Default title");
  EXPECT_EQ(PreferencesController::getPreferenceName("Default title", 1), "Default title1");
  EXPECT_EQ(PreferencesController::getPreferenceName("Default title", 3), "Default title3");
  EXPECT_EQ(PreferencesController::defaultsSetTitle(0), "Default");
  EXPECT_EQ(PreferencesController::defaultsSetTitle(9), "Default 9");

  store().setValue("Use default title3", true);
  store().setValue("Default title3", "Third");
  store().setValue("Default title", "Zeroth");
  // A value is returned only when the set's "Use" key is on.
  EXPECT_EQ(prefs().getDefaultT2Title(3), std::optional<QString>("Third"));
  EXPECT_FALSE(prefs().getDefaultT2Title(0).has_value());  // its use key is off
  store().setValue("Use default title", true);
  EXPECT_EQ(prefs().getDefaultT2Title(0), std::optional<QString>("Zeroth"));
  // In use without a stored value: the empty text, not nothing.
  store().setValue("Use default orig. artist2", true);
  // The "Use" key is on but no value is stored, so the result is an empty string rather than
  // nullopt.
  EXPECT_EQ(prefs().getDefaultT2OriginalArtist(2), std::optional<QString>(""));
}

TEST_F(PreferencesTest, TheQuickVbrCheckChoosesTheScanOfTheEditors) {
  // "VBR mode" defaults to true, which gives the quick scan.
  EXPECT_EQ(prefs().trackScanMode(), kQuickScanMode);
  store().setValue("VBR mode", false);
  EXPECT_EQ(prefs().trackScanMode(), kFullScanMode);
}

TEST(VersionMenu, MapsStoredVersionsBothWays) {
  const QStringList titles = versionMenuTitles();
  // The stored 0, 3 and 4 match the menu items 0, 1 and 2.
  EXPECT_EQ(titles, (QStringList{"Auto version", "Version 2.3", "Version 2.4"}));
  struct Case {
    int stored;
    int item;
  };
  for (const Case& c : {Case{0, 0}, Case{3, 1}, Case{4, 2}}) {
    EXPECT_EQ(menuIndexForTag2Version(c.stored), c.item) << c.stored;
    EXPECT_EQ(tag2VersionForMenuIndex(c.item), c.stored) << c.item;
  }
  // Values no item stands for select the automatic version.
  for (int stored : {1, 2, 5, -1, 99}) EXPECT_EQ(menuIndexForTag2Version(stored), 0) << stored;
}

// Quick lists put the newest entry first, keep no duplicates and are capped.
TEST_F(PreferencesTest, QuickListsPutTheNewEntryFirstWithoutDuplicates) {
  const QString key = QStringLiteral("V2 genre");
  prefs().updateQuickList(key, "Rock");
  prefs().updateQuickList(key, "Jazz");
  // Adding "Rock" again moves it to the front instead of adding a second copy.
  EXPECT_EQ(prefs().updateQuickList(key, "Rock"), (QStringList{"Rock", "Jazz"}));
  // Case matters; an empty text changes nothing.
  EXPECT_EQ(prefs().updateQuickList(key, "rock"), (QStringList{"rock", "Rock", "Jazz"}));
  EXPECT_EQ(prefs().updateQuickList(key, ""), (QStringList{"rock", "Rock", "Jazz"}));

  QVariantList thirty;
  for (int i = 0; i < 30; ++i) thirty.append(QStringLiteral("Entry %1").arg(i));
  store().setValue(key, thirty);
  // 30 stored entries are cut to the first 25, and "New" goes in front: 26 entries, ending with
  // "Entry 24".
  const QStringList list = prefs().updateQuickList(key, "New");
  ASSERT_EQ(list.size(), 26);
  EXPECT_EQ(list.first(), "New");
  EXPECT_EQ(list[1], "Entry 0");
  EXPECT_EQ(list.last(), "Entry 24");
  // An old entry beyond the 25 kept ones is not found again.
  store().setValue(key, thirty);
  // "Entry 27" lies past the 25 kept entries, so it is added as new and the length is again 26.
  EXPECT_EQ(prefs().updateQuickList(key, "Entry 27").size(), 26);

  // After restart() the list is read back from the store, so each update was written through.
  restart();
  EXPECT_EQ(prefs().quickList(key).first(), "Entry 27");
}

TEST_F(PreferencesTest, ClearingTheQuickListsRemovesAllOfThemAndSaysSo) {
  for (const char* name : quickListKeys()) prefs().updateQuickList(name, "x");
  prefs().clearQuickLists();
  // Each quick-list key is removed from the store, and a single OK notice is shown.
  for (const char* name : quickListKeys()) EXPECT_FALSE(store().contains(name)) << name;
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, "Cleared previous entry lists");
  EXPECT_EQ(dialogs_.asked[0].text, "All the previous entry lists have been removed.");
  EXPECT_EQ(dialogs_.asked[0].buttons, QStringList{"OK"});
}

TEST_F(PreferencesTest, ResetKeepsItsFourKeysTheStartKeysAndTheQuickLists) {
  // Every global key holds 5, so a kept key still reads 5 afterwards; Defaults index is an
  // example.
  for (const PreferenceKey& key : globalKeys()) store().setValue(key.name, 5);
  // Log level and the quick list are expected to survive the reset.
  store().setValue("Log level", 4);
  prefs().updateQuickList("V1 album", "Kept");
  DefaultsSet set;
  set.text(DefaultField::kTitle) = {true, "Title"};
  set.picture = "picture bytes";
  // Sets 0 and 4 get a title and a picture file, so the test can show that reset deletes their
  // keys and keeps the files.
  for (int index : {0, 4}) prefs().saveDefaultsWithIndex(index, set);

  // Answering "No" changes nothing and returns false.
  dialogs_.answerNext("No");
  EXPECT_FALSE(prefs().askToResetPreferences());
  EXPECT_TRUE(store().contains("Copy title"));
  dialogs_.answerNext("Yes");
  EXPECT_TRUE(prefs().askToResetPreferences());
  ASSERT_EQ(dialogs_.asked.size(), 2u);
  EXPECT_EQ(dialogs_.asked[1].title, "Reset the preferences");
  EXPECT_EQ(dialogs_.asked[1].text,
            "Do you want to set all the preferences to their default values?");
  EXPECT_EQ(dialogs_.asked[1].buttons, (QStringList{"Yes", "No"}));

  restart();
  const QStringList kept{"Always apply default tag data", "Defaults index", "Show splash",
                         "Window settings"};
  // Exactly the four keys named in kept survive among the global keys.
  for (const PreferenceKey& key : globalKeys()) {
    EXPECT_EQ(store().contains(key.name), kept.contains(key.name)) << key.name;
  }
  EXPECT_EQ(prefs().getDefaultTypeIndex(), 5);
  EXPECT_EQ(prefs().logLevel(), 4);
  EXPECT_EQ(prefs().quickList("V1 album"), QStringList{"Kept"});
  for (int index : {0, 4}) {
    EXPECT_FALSE(
        store().contains(PreferencesController::getPreferenceName("Default title", index)));
    EXPECT_FALSE(
        store().contains(PreferencesController::getPreferenceName("Use default picture", index)));
    EXPECT_TRUE(QFile::exists(prefs().defaultPicturePath(index)));  // pictures stay
  }

  // resetDisabledWindows turns "Show splash" back on.
  prefs().setShowSplash(false);
  prefs().resetDisabledWindows();
  EXPECT_TRUE(prefs().showSplash());
}

TEST_F(PreferencesTest, EachSetKeepsItsPictureInItsOwnFile) {
  DefaultsSet set;
  set.usePicture = true;
  set.picture = QByteArray("\x89PNG set two", 12);
  prefs().saveDefaultsWithIndex(2, set);
  const QString path = prefs().defaultPicturePath(2);
  // Each set's picture lives in config/default<index>.img under the scratch folder.
  EXPECT_EQ(path, QString::fromStdString(scratch_ / "config/default2.img"));
  EXPECT_EQ(readBytes(path.toStdString()), std::string("\x89PNG set two", 12));
  EXPECT_EQ(prefs().getDefaultPicture(2), std::optional<QByteArray>(set.picture));
  // Set 3 uses its picture but has no file: an empty holder.
  store().setValue("Use default picture3", true);
  // "Use" is on but there is no file, so the result is an empty byte array rather than nullopt.
  EXPECT_EQ(prefs().getDefaultPicture(3), std::optional<QByteArray>(QByteArray()));

  // Saving the set with an empty holder deletes its file and no other.
  prefs().saveDefaultsWithIndex(1, set);
  set.picture.clear();
  prefs().saveDefaultsWithIndex(2, set);
  EXPECT_FALSE(exists(path.toStdString()));
  EXPECT_TRUE(exists(prefs().defaultPicturePath(1).toStdString()));
  EXPECT_TRUE(dialogs_.asked.empty());
  // Writing leaves no temporary file behind.
  EXPECT_EQ(QDir(QString::fromStdString(scratch_ / "config")).entryList(QDir::Files),
            QStringList{"default1.img"});
}

TEST_F(PreferencesTest, APictureThatCannotBeWrittenIsReportedAndTheRestSaved) {
  // The picture folder is a file, so no picture can be written into it.
  writeBytes(scratch_ / "config", "in the way");
  DefaultsSet set;
  set.text(DefaultField::kAlbum) = {true, "Kept"};
  set.picture = "bytes";
  prefs().saveDefaultsWithIndex(0, set);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, "Default image");
  // The notice names the picture path with the code -1.
  EXPECT_EQ(dialogs_.asked[0].text, QStringLiteral("Failed to create the image file '%1' (-1).")
                                        .arg(prefs().defaultPicturePath(0)));
  // The text fields of the set are saved although its picture failed.
  EXPECT_EQ(prefs().getDefaultT2Album(0), std::optional<QString>("Kept"));
}

TEST_F(PreferencesTest, ChoosingASetStoresItsIndexAndLoadsIt) {
  DefaultsSet set;
  set.text(DefaultField::kYear) = {true, "1999"};
  prefs().saveDefaultsWithIndex(7, set);
  // Choosing a set loads its values and stores its index.
  EXPECT_EQ(prefs().chooseDefaultsSet(7).text(DefaultField::kYear).value, "1999");
  EXPECT_EQ(prefs().getDefaultTypeIndex(), 7);
  // Index 12 is not taken: an empty set comes back and the stored index falls to 0.
  EXPECT_EQ(prefs().chooseDefaultsSet(12).text(DefaultField::kYear).value, "");
  EXPECT_EQ(prefs().getDefaultTypeIndex(), 0);
}

TEST_F(PreferencesTest, EveryKindSurvivesARestart) {
  std::optional<PreferencesForm> form = prefs().loadPreferences();
  ASSERT_TRUE(form.has_value());
  form->checks["Copy title"] = true;
  form->checks["Allow Unicode text"] = false;
  form->checks["Set file icon"] = false;
  form->keepValidFieldsOnly = false;
  // Menu item 2 is stored as version 4, as the check after restart shows.
  form->versionIndex = 2;
  form->defaultsIndex = 0;
  form->defaults.text(DefaultField::kComment) = {true, "Two\nlines"};
  form->defaults.useCompilation = true;
  form->defaults.compilation = true;
  form->genres[0].item = "off";
  form->userGenres = {{"0", "Only one"}};  // a one-entry array stays an array
  form->toFileNameFormatType = 1;
  form->toFileNameFormat = "%N, %T";  // commas and spaces stay one text
  form->editorStyle = 2;
  form->defaultPath = "/music";
  prefs().savePreferences(*form);
  prefs().updateQuickList("V2 year", "2026");
  prefs().setWindowPosition("10 20 640 480");

  restart();
  EXPECT_TRUE(prefs().isCopyTitleSet());
  EXPECT_FALSE(prefs().allowUnicode());
  EXPECT_EQ(prefs().isSetFileIconSet(), 0);
  // With keepValidFieldsOnly false, the replace type reads 2, while the group replace type keeps
  // its default 1.
  EXPECT_EQ(prefs().getReplaceTypeSet(), 2);
  EXPECT_EQ(prefs().getGroupReplaceTypeSet(), 1);
  EXPECT_EQ(prefs().getTag2SaveVersion(), 4);
  EXPECT_EQ(prefs().getDefaultT2Comment(0), std::optional<QString>("Two\nlines"));
  EXPECT_TRUE(prefs().getDefaultT2Compilation(0));
  EXPECT_EQ(prefs().genreList()[0], (ListData{"off", "Acid"}));
  EXPECT_EQ(prefs().genreList()[1], (ListData{"on", "Acid Jazz"}));
  EXPECT_EQ(prefs().getUserGenreList(), QStringList{"Only one"});
  EXPECT_EQ(prefs().getToFileNameFormatType(), 1);
  EXPECT_EQ(prefs().getToCustomFileNameFormat(), "%N, %T");
  EXPECT_EQ(prefs().getWindowStyle(), 2);
  EXPECT_EQ(prefs().getDefaultPath(), "/music");
  EXPECT_EQ(prefs().quickList("V2 year"), QStringList{"2026"});
  EXPECT_EQ(prefs().getWindowPosition(), "10 20 640 480");

  // The window shows what was saved.
  const std::optional<PreferencesForm> again = prefs().loadPreferences();
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->checks, form->checks);
  EXPECT_EQ(again->versionIndex, 2);
  EXPECT_EQ(again->genres, form->genres);
  EXPECT_EQ(again->userGenres, form->userGenres);
  EXPECT_FALSE(again->keepValidFieldsOnly);

  // An emptied user list stays empty rather than turning into the built-in one.
  form->userGenres.clear();
  // Saving an emptied user list stores an empty array, which reads back empty.
  prefs().savePreferences(*form);
  restart();
  EXPECT_EQ(prefs().getUserGenreList(), QStringList());
}

TEST_F(PreferencesTest, SavingAnnouncesTheNewPreferences) {
  int announced = 0;
  QObject::connect(&prefs(), &PreferencesController::preferencesSaved, [&] { ++announced; });
  // One save emits preferencesSaved exactly once.
  prefs().savePreferences(*prefs().loadPreferences());
  EXPECT_EQ(announced, 1);
}

TEST(ControllerFailures, AreLoggedWithTheControllerTheOperationAndTheException) {
  tagwr::testing::LogCapture log;
  logOperationFailure("PreferencesController", "sp", std::runtime_error("disk full"));
  // The log line has the form "[controller:operation] error:type - message".
  EXPECT_TRUE(log.has("[PreferencesController:sp] error:std::runtime_error - disk full"))
      << log.all();
}

TEST(PreferencesStore, LivesInTheUsersConfigFolder) {
  tagwr::testing::ScratchFolder scratch;
  const QString folder = QString::fromStdString(scratch.path());
  // QSettings::setPath points the user's native settings at the scratch folder.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
  // The old XDG_CONFIG_HOME is saved and restored at the end, so later tests see the original
  // environment.
  const QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");
  const bool hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
  ScriptedDialogs dialogs;
  {
    // The inner scope destroys the controller before the file check, so the store has been written
    // by then.
    PreferencesController prefs(dialogs);
    EXPECT_EQ(prefs.store().fileName(), folder + "/Tagwright/Tagwright.conf");
    EXPECT_EQ(prefs.defaultPicturePath(9), folder + "/Tagwright/default9.img");
    // A write is needed, or the settings file might not be created.
    prefs.setShowSplash(false);
  }
  EXPECT_TRUE(QFile::exists(folder + "/Tagwright/Tagwright.conf"));
  if (hadConfigHome) {
    qputenv("XDG_CONFIG_HOME", savedConfigHome);
  } else {
    qunsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace tagwr::app::testing
