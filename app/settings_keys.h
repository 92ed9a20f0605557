// The names under which the desktop application keeps its settings, their
// kinds and defaults. Key texts are part of the stored file format: they are
// matched exactly, spaces and punctuation included, and never translated.
//
// Everything here is constant data; reading and writing the store is the
// business of PreferencesController.
#pragma once

#include <array>
#include <span>

#include <QString>
#include <QStringList>

namespace tagwr::app {

enum class PreferenceKind { kBool, kInt, kText, kTextArray, kPairArray };

struct PreferenceKey {
  const char* name;
  PreferenceKind kind;
  int defaultNumber;  // booleans and integers
};

namespace keys {
inline constexpr char kCopyComposer[] = "Copy composer";
inline constexpr char kCopyOriginalArtist[] = "Copy original artist";
inline constexpr char kCopyTitle[] = "Copy title";
inline constexpr char kCopyTrack[] = "Copy track";
inline constexpr char kSetGroupChecks[] = "Set group check boxes on paste";
inline constexpr char kAllowUnicode[] = "Allow Unicode text";
inline constexpr char kAlwaysShowPicture[] = "Always show picture";
inline constexpr char kSortByTrack[] = "Sort by track";
inline constexpr char kMultipleWindows[] = "Edit in multiple windows";
inline constexpr char kAddPictureToEnd[] = "Add picture to end";
inline constexpr char kShowQuickLists[] = "Show quick lists";
inline constexpr char kShowOpenFile[] = "Show open file at start up";
inline constexpr char kLoadFullTagData[] = "Load full tag data";
inline constexpr char kShowPlayControls[] = "Show play controls";
inline constexpr char kSaveWindowPosition[] = "Save window position";
inline constexpr char kOpenDroppedInGroup[] = "Open dropped files in group";
inline constexpr char kShowTrack[] = "Show track";
inline constexpr char kIgnoreAiffCorruption[] = "Ignore AIFF corruption";
inline constexpr char kVbrMode[] = "VBR mode";
inline constexpr char kMoveToTrash[] = "Move original to trash";
inline constexpr char kReplaceTag[] = "Replace tag information";
inline constexpr char kReplaceTagType[] = "Replace tag type";
inline constexpr char kRenameUpdatedFile[] = "Rename updated file";
inline constexpr char kCreateFolder[] = "Create folder structure";
inline constexpr char kCloseWindow[] = "Close window after update";
inline constexpr char kRemoveApeTag[] = "Remove APE tag";
inline constexpr char kCopyFileTimes[] = "Copy file times";
inline constexpr char kTrimWhitespace[] = "Trim whitespace";
inline constexpr char kAddTrackNumber[] = "Add track number";
inline constexpr char kDateTracks[] = "Date tracks";
inline constexpr char kUtf8TrackNames[] = "UTF8 track names";
inline constexpr char kTag2Version[] = "Tag 2 version";
inline constexpr char kReplaceTagDataInGroup[] = "Replace tag data in group";
inline constexpr char kGroupReplaceTagType[] = "Group replace tag type";
inline constexpr char kSetFileIcon[] = "Set file icon";
inline constexpr char kReplaceWithDefaultImage[] = "Replace with default image";
inline constexpr char kApplyDefaultsToV1[] = "Apply defaults to V1 tags";
inline constexpr char kRemoveAllData[] = "Remove all data";
inline constexpr char kRemoveAllDataKeepImages[] = "Remove all data: Keep images";
inline constexpr char kRemoveAllDataUseFileName[] = "Remove all data: Use file name";
inline constexpr char kShowDefaultsButton[] = "Show defaults button";
inline constexpr char kGenreList[] = "Genre list";
inline constexpr char kUserGenreList[] = "User genre list";
inline constexpr char kReplaceV2GenreList[] = "Replace V2 genre list";
inline constexpr char kFromFileNameFormatType[] = "File name format type";
inline constexpr char kFromFileNameFormat[] = "File name format";
inline constexpr char kToFileNameFormatType[] = "To file name format type";
inline constexpr char kToFileNameFormat[] = "To file name format";
inline constexpr char kEditorStyle[] = "Editor style";
inline constexpr char kShowUserTab[] = "Show user tab";
inline constexpr char kDefaultPath[] = "Default path";
inline constexpr char kAlwaysApplyDefaults[] = "Always apply default tag data";
inline constexpr char kDefaultsIndex[] = "Defaults index";
inline constexpr char kShowSplash[] = "Show splash";
inline constexpr char kWindowSettings[] = "Window settings";

// Read once at start, never written by the application.
inline constexpr char kDebugLevel[] = "Debug level";
inline constexpr char kLogLevel[] = "Log level";
inline constexpr char kMaxLogSize[] = "Max log size";
inline constexpr char kAutoCloseSplash[] = "Auto close splash";

// The start window's recent files (a text array, newest first). Not a
// preference: the preferences window neither shows nor resets it.
inline constexpr char kRecentDocuments[] = "Recent documents";
}  // namespace keys

// Every global key in the order the preferences window writes them.
std::span<const PreferenceKey> globalKeys();

// The global keys that a reset leaves alone: they belong to the menus, the
// start window and the editor window rather than to the preferences window.
bool isKeptOnReset(const QString& key);

// The global booleans the preferences window shows as plain check boxes, in
// the order they are written, with the check box's objectName and label.
struct CheckBoxKey {
  const char* key;
  const char* objectName;
  const char* label;
};
std::span<const CheckBoxKey> windowCheckBoxes();

// The fields of a defaults set. Texts first; compilation and the picture
// have their own kinds.
enum class DefaultField {
  kTitle,
  kAlbum,
  kArtist,
  kComment,
  kComposer,
  kCopyright,
  kEncodedBy,
  kGenre,
  kTrack,
  kTracks,
  kOrigArtist,
  kUrl,
  kYear,
};
inline constexpr int kDefaultTextFieldCount = 13;
inline constexpr int kDefaultsSetCount = 10;

struct DefaultFieldKey {
  const char* useKey;
  const char* valueKey;
};
// Indexed by DefaultField.
const DefaultFieldKey& defaultFieldKey(DefaultField field);
inline constexpr char kUseDefaultCompilation[] = "Use default compilation";
inline constexpr char kDefaultCompilation[] = "Default compilation";
inline constexpr char kUseDefaultPicture[] = "Use default picture";

// The 25 quick-list keys, one per field with a list of previous entries.
std::span<const char* const> quickListKeys();
inline constexpr int kQuickListOldEntries = 25;  // a list keeps these plus the new one

// The 80 ID3v1 genre names in case-insensitive alphabetical order.
const QStringList& alphabeticalGenres();
// The user genres offered before the user made a list of their own (also the
// "iTunes genres" the preferences window can add).
const QStringList& builtInUserGenres();

// "Default" for set 0, "Default N" for the others.
QString defaultsSetTitle(int index);

}  // namespace tagwr::app
