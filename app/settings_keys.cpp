/*
 * Holds the constant tables behind the settings-key declarations and the small lookups over them.
 * The tables are file-local arrays handed out as spans, so callers walk them in declaration order,
 * which for the global keys and check boxes is the order the preferences window writes. The sorted
 * standard genres and the built-in user genres are function-local statics built on the first call.
 * Nothing here reads or writes the settings store.
 */
#include "app/settings_keys.h"

#include <algorithm>

#include "support/genres.h"
#include "support/strings.h"

namespace tagwr::app {
namespace {

using K = PreferenceKind;

// Each row gives a key, its stored kind and a default number: 0 or 1 for booleans, a plain integer
// for kInt, and 0 for text and array kinds, where the header marks the number as meaningful only
// for booleans and integers. The debug, log, splash-closing and recent-document keys are absent
// from this table.
constexpr PreferenceKey kGlobalKeys[] = {
    {keys::kCopyComposer, K::kBool, 0},
    {keys::kCopyOriginalArtist, K::kBool, 0},
    {keys::kCopyTitle, K::kBool, 0},
    {keys::kCopyTrack, K::kBool, 0},
    {keys::kSetGroupChecks, K::kBool, 0},
    {keys::kAllowUnicode, K::kBool, 1},
    {keys::kAlwaysShowPicture, K::kBool, 1},
    {keys::kSortByTrack, K::kBool, 1},
    {keys::kMultipleWindows, K::kBool, 1},
    {keys::kAddPictureToEnd, K::kBool, 1},
    {keys::kShowQuickLists, K::kBool, 1},
    {keys::kShowOpenFile, K::kBool, 1},
    {keys::kLoadFullTagData, K::kBool, 0},
    {keys::kShowPlayControls, K::kBool, 1},
    {keys::kSaveWindowPosition, K::kBool, 1},
    {keys::kOpenDroppedInGroup, K::kBool, 0},
    {keys::kShowTrack, K::kBool, 0},
    {keys::kIgnoreAiffCorruption, K::kBool, 1},
    {keys::kVbrMode, K::kBool, 1},
    {keys::kMoveToTrash, K::kBool, 1},
    {keys::kReplaceTag, K::kBool, 1},
    {keys::kReplaceTagType, K::kInt, 1},
    {keys::kRenameUpdatedFile, K::kBool, 0},
    {keys::kCreateFolder, K::kBool, 0},
    {keys::kCloseWindow, K::kBool, 1},
    {keys::kRemoveApeTag, K::kBool, 0},
    {keys::kCopyFileTimes, K::kBool, 0},
    {keys::kTrimWhitespace, K::kBool, 0},
    {keys::kAddTrackNumber, K::kBool, 1},
    {keys::kDateTracks, K::kBool, 0},
    {keys::kUtf8TrackNames, K::kBool, 0},
    {keys::kTag2Version, K::kInt, 0},
    {keys::kReplaceTagDataInGroup, K::kBool, 0},
    {keys::kGroupReplaceTagType, K::kInt, 1},
    {keys::kSetFileIcon, K::kInt, 1},
    {keys::kReplaceWithDefaultImage, K::kBool, 0},
    {keys::kApplyDefaultsToV1, K::kBool, 1},
    {keys::kRemoveAllData, K::kBool, 0},
    {keys::kRemoveAllDataKeepImages, K::kBool, 0},
    {keys::kRemoveAllDataUseFileName, K::kBool, 0},
    {keys::kShowDefaultsButton, K::kBool, 0},
    {keys::kGenreList, K::kPairArray, 0},
    {keys::kUserGenreList, K::kTextArray, 0},
    {keys::kReplaceV2GenreList, K::kBool, 0},
    {keys::kFromFileNameFormatType, K::kInt, 0},
    {keys::kFromFileNameFormat, K::kText, 0},
    {keys::kToFileNameFormatType, K::kInt, 0},
    {keys::kToFileNameFormat, K::kText, 0},
    {keys::kEditorStyle, K::kInt, 0},
    {keys::kShowUserTab, K::kBool, 0},
    {keys::kDefaultPath, K::kText, 0},
    {keys::kAlwaysApplyDefaults, K::kBool, 0},
    {keys::kDefaultsIndex, K::kInt, 0},
    {keys::kShowSplash, K::kBool, 1},
    {keys::kWindowSettings, K::kText, 0},
};

// "Set file icon" is an integer key that the window writes as a boolean.
constexpr CheckBoxKey kCheckBoxes[] = {
    {keys::kCopyComposer, "mCopyComposerCheckBox", "Copy the composer"},
    {keys::kCopyOriginalArtist, "mCopyOriginalArtistCheckBox", "Copy the original artist"},
    {keys::kCopyTitle, "mCopyTitleCheckBox", "Copy the title"},
    {keys::kCopyTrack, "mCopyTrackCheckBox", "Copy the track number"},
    {keys::kSetGroupChecks, "mSetGroupChecksCheckBox",
     "When pasting into the group editor, check the boxes"},
    {keys::kAllowUnicode, "mAllowUnicodeCheckBox", "Allow Unicode text in tags"},
    {keys::kAlwaysShowPicture, "mAlwaysShowPictureCheckBox",
     "Always show the picture when opening a track"},
    {keys::kSortByTrack, "mSortByTrackCheckBox", "Sort tracks by the track number"},
    {keys::kMultipleWindows, "mMultipleWindowsCheckBox",
     "Edit each track in its own window (this option will not take effect until the edit "
     "window is closed)"},
    {keys::kAddPictureToEnd, "mAddPictureToEndCheckBox",
     "When adding images, always add to the end of the image list"},
    {keys::kShowQuickLists, "mShowQuickListsCheckBox",
     "Show the previous entry buttons under the edit boxes"},
    {keys::kShowOpenFile, "mShowOpenFileCheckBox",
     "Show the open file window if started without a file"},
    {keys::kLoadFullTagData, "mLoadFullTagDataCheckBox",
     "When loading tag data from a file, load all the tag data even if the copy check boxes "
     "are not set"},
    {keys::kShowPlayControls, "mShowPlayControlsCheckBox",
     "Show controls to play the track being edited"},
    {keys::kSaveWindowPosition, "mSaveWindowPositionCheckBox",
     "Restore the position of the edit window"},
    {keys::kOpenDroppedInGroup, "mOpenDroppedInGroupCheckBox",
     "Open files dropped on the application in the group editor"},
    {keys::kShowTrack, "mShowTrackCheckBox",
     "When adding a new track, set the new track to be the currently edited track"},
    {keys::kIgnoreAiffCorruption, "mIgnoreAiffCorruptionCheckBox",
     "Ignore corruption or chunk issues within AIFF files and just process the sound data if "
     "issues are found"},
    {keys::kVbrMode, "mVbrModeCheckBox",
     "Quick VBR check: estimate the frames and length of long VBR tracks"},
    {keys::kMoveToTrash, "mMoveToTrashCheckBox", "Move the original file to the trash"},
    {keys::kReplaceTag, "mReplaceTagCheckBox", "Replace all existing tag information"},
    {keys::kRenameUpdatedFile, "mRenameUpdatedFileCheckBox",
     "Rename the file from the tag after an update"},
    {keys::kCreateFolder, "mCreateFolderCheckBox", "Move the file into Artist/Album folders"},
    {keys::kCloseWindow, "mCloseWindowCheckBox",
     "When editing a multi window track, close the window after the update"},
    {keys::kRemoveApeTag, "mRemoveApeTagCheckBox",
     "When updating check for an APE tag at the end of the file and remove it"},
    {keys::kCopyFileTimes, "mCopyFileTimesCheckBox",
     "Do not change the file access and modification dates after updating"},
    {keys::kTrimWhitespace, "mTrimWhitespaceCheckBox",
     "Remove whitespace from the beginning and end of the text fields"},
    {keys::kAddTrackNumber, "mAddTrackNumberCheckBox",
     "When updating the track name also add a track number (if present)"},
    {keys::kDateTracks, "mDateTracksCheckBox", "Put the date (YYYYMMDD-) in front of the name"},
    {keys::kUtf8TrackNames, "mUtf8TrackNamesCheckBox",
     "When renaming a file using the track title use UTF-8 so that Unicode is supported"},
    {keys::kReplaceTagDataInGroup, "mReplaceTagDataInGroupCheckBox",
     "Replace the tag data of each track with the group settings"},
    {keys::kSetFileIcon, "mSetFileIconCheckBox",
     "Create a file icon from the first picture of the tag"},
};

// Rows are indexed by DefaultField's value, so their order must follow the enum: kEncodedBy is 6,
// and row 6 holds the "encoder" keys, whose text differs from the enumerator's name. The bound is
// kDefaultTextFieldCount, so too few initialisers would still compile, leaving null rows at the
// end.
constexpr DefaultFieldKey kDefaultFieldKeys[kDefaultTextFieldCount] = {
    {"Use default title", "Default title"},
    {"Use default album", "Default album"},
    {"Use default artist", "Default artist"},
    {"Use default comment", "Default comment"},
    {"Use default composer", "Default composer"},
    {"Use default copyright", "Default copyright"},
    {"Use default encoder", "Default encoder"},
    {"Use default genre", "Default genre"},
    {"Use default track", "Default track"},
    {"Use default tracks", "Default tracks"},
    {"Use default orig. artist", "Default orig. artist"},
    {"Use default URL", "Default URL"},
    {"Use default year", "Default year"},
};

// One stored key per field with a list of previous entries; kQuickListOldEntries is a separate
// value, the number of old entries each list keeps, that is also 25. The texts are matched
// exactly, the parenthesised remark included.
constexpr const char* kQuickListKeys[] = {
    "V1 album",
    "V1 artist",
    "V1 year",
    "V1 comment",
    "V2 album",
    "V2 artist",
    "V2 comment",
    "V2 composer",
    "V2 copyright",
    "V2 encoded by",
    "V2 original artist",
    "V2 URL",
    "V2 year",
    "V2 conductor",
    "V2 lyricist",
    "V2 orchestra (album artist in iTunes)",
    "V2 publisher",
    "V2 content",
    "V2 subtitle",
    "V2 genre",
    "V2 ISRC",
    "V2 release time",
    "V2 record time",
    "V2 initial key",
    "V2 BPM",
};

}  // namespace

// The array converts to a span over static storage, so the span stays valid for the whole run.
std::span<const PreferenceKey> globalKeys() { return kGlobalKeys; }

// Exact, case-sensitive comparison against four key texts; kGlobalKeys is not consulted, so a key
// kept on reset must be named here as well as listed there.
bool isKeptOnReset(const QString& key) {
  return key == QLatin1String(keys::kAlwaysApplyDefaults) ||
         key == QLatin1String(keys::kDefaultsIndex) || key == QLatin1String(keys::kShowSplash) ||
         key == QLatin1String(keys::kWindowSettings);
}

std::span<const CheckBoxKey> windowCheckBoxes() { return kCheckBoxes; }

// Precondition: field must be one of the thirteen enumerators, 0 to 12, because its value is used
// directly as the array index.
const DefaultFieldKey& defaultFieldKey(DefaultField field) {
  return kDefaultFieldKeys[static_cast<int>(field)];
}

std::span<const char* const> quickListKeys() { return kQuickListKeys; }

// Built once, on the first call, by a static initialiser that C++ runs exactly once even with
// concurrent callers. Names for genre numbers 0 to kStandardGenreCount - 1 are collected and then
// stable-sorted with compareIgnoreCase, so names that compare equal keep their genre-number order.
const QStringList& alphabeticalGenres() {
  static const QStringList genres = [] {
    std::vector<const char*> names;
    for (int i = 0; i < kStandardGenreCount; ++i) names.push_back(genreName(i));
    std::stable_sort(names.begin(), names.end(),
                     [](const char* a, const char* b) { return compareIgnoreCase(a, b) < 0; });
    QStringList list;
    // Each name is decoded as Latin-1 bytes.
    for (const char* name : names) list.append(QString::fromLatin1(name));
    return list;
  }();
  return genres;
}

// A fixed list in alphabetical order, built once on the first call and returned in this order.
const QStringList& builtInUserGenres() {
  static const QStringList genres = {
      QStringLiteral("Alternative"),    QStringLiteral("Blues/R&B"),
      QStringLiteral("Books & Spoken"), QStringLiteral("Children's Music"),
      QStringLiteral("Classial"),       QStringLiteral("Country"),
      QStringLiteral("Dance"),          QStringLiteral("Easy Listening"),
      QStringLiteral("Electronic"),     QStringLiteral("Folk"),
      QStringLiteral("Hip Hop/Rap"),    QStringLiteral("Holiday"),
      QStringLiteral("House"),          QStringLiteral("Industrial"),
      QStringLiteral("Jazz"),           QStringLiteral("New Age"),
      QStringLiteral("Podcast"),        QStringLiteral("Pop"),
      QStringLiteral("Religious"),      QStringLiteral("Rock"),
      QStringLiteral("Soundtrack"),     QStringLiteral("Techno"),
      QStringLiteral("Trance"),         QStringLiteral("Unclassifiable"),
      QStringLiteral("World"),
  };
  return genres;
}

// Set 0 has no number and any other set gets its index, e.g. 3 gives "Default 3"; the index is not
// checked against kDefaultsSetCount, so 12 still gives "Default 12".
QString defaultsSetTitle(int index) {
  return index == 0 ? QStringLiteral("Default") : QStringLiteral("Default %1").arg(index);
}

}  // namespace tagwr::app
