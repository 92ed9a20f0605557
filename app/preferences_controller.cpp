/*
 * Reads and writes the application's preferences in one QSettings store: global flags and numbers,
 * the numbered defaults sets with their picture files, the genre lists and the quick lists of
 * previous entries. The bool, int and text readers go through the three generic readers, which
 * return the caller's default for an absent key and otherwise parse with the preference_reading
 * rules, so a value survives the restart that turns it into text. Writes go through write, which
 * does not sync; the setters and the save, reset and list methods call sync themselves.
 * loadPreferences and savePreferences move the whole preferences form in one pass, logging and
 * swallowing any exception thrown inside.
 */
#include "app/preferences_controller.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/defaults_from_track.h"
#include "app/dialogs.h"
#include "app/preference_reading.h"
#include "mpeg/track_info.h"
#include "support/log.h"

namespace tagwr::app {
namespace {

// Keys come from the key tables as Latin-1 C strings; this wraps them as QString for QSettings.
QString key(const char* text) { return QString::fromLatin1(text); }

// Only the default picture folder uses this: XDG_CONFIG_HOME when it is set to an absolute path,
// else .config under the home folder.
QString userConfigFolder() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  // XDG base directories ignore relative values.
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
  return QDir::homePath() + QStringLiteral("/.config");
}

// An empty file name opens the application's per-user native store; any other name opens that file
// in the native format, so a caller can point the controller at its own file.
std::unique_ptr<QSettings> openStore(const QString& file) {
  if (file.isEmpty()) {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Tagwright"), QStringLiteral("Tagwright"));
  }
  return std::make_unique<QSettings>(file, QSettings::NativeFormat);
}

// QSettings writes a one-element string list as a plain text, which would
// read back as a text; a variant list keeps its kind at every length.
QVariantList arrayOf(const QStringList& texts) {
  QVariantList list;
  for (const QString& text : texts) list.append(text);
  return list;
}

// Any index outside 0 to kDefaultsSetCount - 1 becomes set 0, so the form and the key names always
// refer to an existing set.
int clampedSetIndex(int index) { return index >= 0 && index < kDefaultsSetCount ? index : 0; }

}  // namespace

// Logs a caught exception with the controller and operation tags and the exception's dynamic type.
void logOperationFailure(const char* controller, const char* operation,
                         const std::exception& failure) {
  int status = 0;
  const char* mangled = typeid(failure).name();
  // __cxa_demangle returns a malloc'd buffer, freed here through std::free; when it fails (status
  // not 0 or a null result) the mangled name is logged instead.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  logMessage(kLogError, "[%s:%s] error:%s - %s", controller, operation,
             status == 0 && name ? name.get() : mangled, failure.what());
}

PreferencesController::PreferencesController(Dialogs& dialogs, const PreferencesLocation& location)
    : dialogs_(dialogs),
      settings_(openStore(location.settingsFile)),
      pictureFolder_(location.pictureFolder.isEmpty()
                         ? userConfigFolder() + QStringLiteral("/Tagwright")
                         : location.pictureFolder) {
  // With fallbacks off, contains and value see only this store and not the system-wide or
  // organisation-wide ones, so an absent key really yields the caller's default.
  settings_->setFallbacksEnabled(false);
}

PreferencesController::~PreferencesController() = default;

// Function-local statics are built on the first call and their construction is thread-safe.
// dialogs is declared first, so it is built before the controller that holds a reference to it and
// destroyed after it.
PreferencesController& PreferencesController::sharedInstance() {
  static WidgetDialogs dialogs;
  static PreferencesController instance(dialogs);
  return instance;
}

// ---- Generic readers --------------------------------------------------------

bool PreferencesController::getBoolPreferenceNamed(const QString& name, bool defaultValue) const {
  // An absent key gives the caller's default. A present one is parsed by readBool, so a stored
  // non-boolean such as a number reads as false rather than as the default.
  if (!settings_->contains(name)) return defaultValue;
  return readBool(settings_->value(name));
}

int PreferencesController::getIntPreferenceNamed(const QString& name, int defaultValue) const {
  if (!settings_->contains(name)) return defaultValue;
  return readInt(settings_->value(name));
}

QString PreferencesController::getStringPreferenceNamed(const QString& name,
                                                        const QString& defaultValue) const {
  if (!settings_->contains(name)) return defaultValue;
  return readText(settings_->value(name), defaultValue);
}

// Set 0 uses the bare key and set n (n >= 1) appends its number: ('Title', 0) gives 'Title' and
// ('Title', 2) gives 'Title2'. A negative index also gives the bare key.
QString PreferencesController::getPreferenceName(const QString& base, int index) {
  return index >= 1 ? QStringLiteral("%1%2").arg(base).arg(index) : base;
}

// Does not sync; the callers that must reach the file at once call sync themselves.
void PreferencesController::write(const QString& name, const QVariant& value) {
  settings_->setValue(name, value);
}

// ---- Global settings ----------------------------------------------------------

#define TAGWR_BOOL_ACCESSOR(accessor, name, fallback)   \
  bool PreferencesController::accessor() const {        \
    return getBoolPreferenceNamed(key(name), fallback); \
  }

// Each line expands to a const getter that reads its key as a bool, giving the third argument when
// the key is absent.
TAGWR_BOOL_ACCESSOR(isCopyComposerSet, keys::kCopyComposer, false)
TAGWR_BOOL_ACCESSOR(isCopyOriginalArtistSet, keys::kCopyOriginalArtist, false)
TAGWR_BOOL_ACCESSOR(isCopyTitleSet, keys::kCopyTitle, false)
TAGWR_BOOL_ACCESSOR(isCopyTrackSet, keys::kCopyTrack, false)
TAGWR_BOOL_ACCESSOR(isSetGroupChecksSet, keys::kSetGroupChecks, false)
TAGWR_BOOL_ACCESSOR(allowUnicode, keys::kAllowUnicode, true)
TAGWR_BOOL_ACCESSOR(isShowPictureSet, keys::kAlwaysShowPicture, true)
TAGWR_BOOL_ACCESSOR(isSortByTrackSet, keys::kSortByTrack, true)
TAGWR_BOOL_ACCESSOR(isMultipleWindowsSet, keys::kMultipleWindows, true)
TAGWR_BOOL_ACCESSOR(isAddPicToEndSet, keys::kAddPictureToEnd, true)
TAGWR_BOOL_ACCESSOR(showQuickLists, keys::kShowQuickLists, true)
TAGWR_BOOL_ACCESSOR(showOpenFile, keys::kShowOpenFile, true)
TAGWR_BOOL_ACCESSOR(loadFullTagData, keys::kLoadFullTagData, false)
TAGWR_BOOL_ACCESSOR(isShowPlayControlsSet, keys::kShowPlayControls, true)
TAGWR_BOOL_ACCESSOR(isSaveWindowPositionSet, keys::kSaveWindowPosition, true)
TAGWR_BOOL_ACCESSOR(isOpenDroppedFileInGroupSet, keys::kOpenDroppedInGroup, false)
TAGWR_BOOL_ACCESSOR(isShowTrackSet, keys::kShowTrack, false)
TAGWR_BOOL_ACCESSOR(isIgnoreAIFFCorruptionSet, keys::kIgnoreAiffCorruption, true)
TAGWR_BOOL_ACCESSOR(isQuickVBRSet, keys::kVbrMode, true)
TAGWR_BOOL_ACCESSOR(isMoveToTrashSet, keys::kMoveToTrash, true)
TAGWR_BOOL_ACCESSOR(isReplaceTagSet, keys::kReplaceTag, true)
TAGWR_BOOL_ACCESSOR(isRenameUpdateSet, keys::kRenameUpdatedFile, false)
TAGWR_BOOL_ACCESSOR(isCreateFolderSet, keys::kCreateFolder, false)
TAGWR_BOOL_ACCESSOR(isCloseWindowSet, keys::kCloseWindow, true)
TAGWR_BOOL_ACCESSOR(removeAPETag, keys::kRemoveApeTag, false)
TAGWR_BOOL_ACCESSOR(isKeepFileDatesSet, keys::kCopyFileTimes, false)
TAGWR_BOOL_ACCESSOR(isTrimWhitespaceSet, keys::kTrimWhitespace, false)
TAGWR_BOOL_ACCESSOR(isAddTrackNumberSet, keys::kAddTrackNumber, true)
TAGWR_BOOL_ACCESSOR(isDateTracksSet, keys::kDateTracks, false)
TAGWR_BOOL_ACCESSOR(isUTF8TrackNameSet, keys::kUtf8TrackNames, false)
TAGWR_BOOL_ACCESSOR(isReplaceTagDataInGroupSet, keys::kReplaceTagDataInGroup, false)
TAGWR_BOOL_ACCESSOR(isReplaceWithDefaultPictureSet, keys::kReplaceWithDefaultImage, false)
TAGWR_BOOL_ACCESSOR(applyDefaultsToV1, keys::kApplyDefaultsToV1, true)
TAGWR_BOOL_ACCESSOR(removeAllData, keys::kRemoveAllData, false)
TAGWR_BOOL_ACCESSOR(removeAllDataKeepImages, keys::kRemoveAllDataKeepImages, false)
TAGWR_BOOL_ACCESSOR(removeAllDataUseFileName, keys::kRemoveAllDataUseFileName, false)
TAGWR_BOOL_ACCESSOR(showDefaultsButton, keys::kShowDefaultsButton, false)
TAGWR_BOOL_ACCESSOR(replaceV2GenreList, keys::kReplaceV2GenreList, false)
TAGWR_BOOL_ACCESSOR(showUserTab, keys::kShowUserTab, false)
TAGWR_BOOL_ACCESSOR(isAlwaysApplyDefTagDataSet, keys::kAlwaysApplyDefaults, false)
TAGWR_BOOL_ACCESSOR(showSplash, keys::kShowSplash, true)
#undef TAGWR_BOOL_ACCESSOR

int PreferencesController::trackScanMode() const {
  // The VBR-mode flag picks the scan mode; it defaults to on, so an absent key gives
  // kQuickScanMode.
  return isQuickVBRSet() ? kQuickScanMode : kFullScanMode;
}

int PreferencesController::getReplaceTypeSet() const {
  // loadPreferences reads this back, and only 2 turns off keeping valid fields; any other number
  // keeps them.
  return getIntPreferenceNamed(key(keys::kReplaceTagType), 1);
}
int PreferencesController::getTag2SaveVersion() const {
  // The stored int is narrowed to 16 bits and sign-extended, so 65535 reads back as -1 and 70000
  // as 4464.
  return static_cast<std::int16_t>(getIntPreferenceNamed(key(keys::kTag2Version), 0));
}
int PreferencesController::getGroupReplaceTypeSet() const {
  return getIntPreferenceNamed(key(keys::kGroupReplaceTagType), 1);
}
int PreferencesController::isSetFileIconSet() const {
  // This is narrowed to 16 bits like the tag version; loadPreferences ticks the box for any
  // non-zero result.
  return static_cast<std::int16_t>(getIntPreferenceNamed(key(keys::kSetFileIcon), 1));
}
int PreferencesController::getFromFileNameFormatType() const {
  return getIntPreferenceNamed(key(keys::kFromFileNameFormatType), 0);
}
QString PreferencesController::getFromCustomFileNameFormat() const {
  return getStringPreferenceNamed(key(keys::kFromFileNameFormat), QString());
}
int PreferencesController::getToFileNameFormatType() const {
  return getIntPreferenceNamed(key(keys::kToFileNameFormatType), 0);
}
QString PreferencesController::getToCustomFileNameFormat() const {
  return getStringPreferenceNamed(key(keys::kToFileNameFormat), QString());
}
int PreferencesController::getWindowStyle() const {
  return getIntPreferenceNamed(key(keys::kEditorStyle), 0);
}
QString PreferencesController::getDefaultPath() const {
  return getStringPreferenceNamed(key(keys::kDefaultPath), QString());
}
int PreferencesController::getDefaultTypeIndex() const {
  return getIntPreferenceNamed(key(keys::kDefaultsIndex), 0);
}
QString PreferencesController::getWindowPosition() const {
  return getStringPreferenceNamed(key(keys::kWindowSettings), QString());
}
int PreferencesController::debugLevel() const {
  return getIntPreferenceNamed(key(keys::kDebugLevel), 0);
}
int PreferencesController::logLevel() const {
  return getIntPreferenceNamed(key(keys::kLogLevel), 2);
}
int PreferencesController::maxLogSize() const {
  return getIntPreferenceNamed(key(keys::kMaxLogSize), 102400);
}
int PreferencesController::autoCloseSplash() const {
  return getIntPreferenceNamed(key(keys::kAutoCloseSplash), 60000);
}

// Each of these setters syncs right after writing, so the value is in the file when the method
// returns.
void PreferencesController::setShowSplash(bool show) {
  write(key(keys::kShowSplash), show);
  settings_->sync();
}
void PreferencesController::setWindowPosition(const QString& frame) {
  write(key(keys::kWindowSettings), frame);
  settings_->sync();
}
void PreferencesController::setAlwaysApplyDefTagData(bool on) {
  write(key(keys::kAlwaysApplyDefaults), on);
  settings_->sync();
}
void PreferencesController::setDefaultTypeIndex(int index) {
  write(key(keys::kDefaultsIndex), index);
  settings_->sync();
}

// ---- Genres ---------------------------------------------------------------------

QList<ListData> PreferencesController::genreList() const {
  // Builds one row per built-in genre in alphabetical order, each on by default. A stored list
  // overrides rows by position, and stored entries past the built-in count are ignored.
  const QStringList& names = alphabeticalGenres();
  std::optional<QVariantList> stored;
  if (settings_->contains(key(keys::kGenreList))) {
    stored = readArray(settings_->value(key(keys::kGenreList)));
  }
  QList<ListData> rows;
  for (int i = 0; i < names.size(); ++i) {
    ListData row{QStringLiteral("on"), names[i]};
    if (stored && i < stored->size()) {
      // An entry that is not a (flag, name) pair keeps the built-in row.
      const std::optional<QVariantList> pair = readArray((*stored)[i]);
      // Example: a stored entry ['off', 'Blues'] at index 3 replaces row 3, while an entry that is
      // a plain text or a one-element array leaves the built-in row.
      if ((*stored)[i].isValid() && pair && pair->size() >= 2) {
        row = ListData{(*pair)[0].toString(), (*pair)[1].toString()};
      }
    }
    rows.append(row);
  }
  return rows;
}

QStringList PreferencesController::getUserGenreList() const {
  // A missing key or a value that is not an array gives the built-in user genres. A stored empty
  // array, read back as an invalid value, gives an empty list, so a cleared list stays cleared.
  if (!settings_->contains(key(keys::kUserGenreList))) return builtInUserGenres();
  const std::optional<QVariantList> stored = readArray(settings_->value(key(keys::kUserGenreList)));
  if (!stored) return builtInUserGenres();
  QStringList names;
  for (const QVariant& entry : *stored) names.append(entry.toString());
  return names;
}

QStringList PreferencesController::v1GenreChoices() const {
  QStringList choices;
  for (const ListData& row : genreList()) {
    // 'Other' is offered even when switched off, so the V1 menu has it whenever the genre table
    // does.
    if (row.item == QLatin1String("on") || row.name == QLatin1String("Other")) {
      choices.append(row.name);
    }
  }
  return choices;
}

QStringList PreferencesController::v2GenreChoices() const {
  QStringList choices;
  // With the replace option on, the built-in rows are left out and only the user genres are
  // offered.
  if (!replaceV2GenreList()) {
    for (const ListData& row : genreList()) {
      if (row.item == QLatin1String("on")) choices.append(row.name);
    }
  }
  return choices + getUserGenreList();
}

// ---- Defaults sets ----------------------------------------------------------------

std::optional<QString> PreferencesController::getDefaultText(DefaultField field, int index) const {
  const DefaultFieldKey& names = defaultFieldKey(field);
  // Gives nothing when the set's use flag is off. When the flag is on, an absent value reads as
  // the empty text, so a used field can still be blank.
  if (!getBoolPreferenceNamed(getPreferenceName(key(names.useKey), index), false)) {
    return std::nullopt;
  }
  return getStringPreferenceNamed(getPreferenceName(key(names.valueKey), index), QString(""));
}

#define TAGWR_DEFAULT_TEXT(accessor, field)                                 \
  std::optional<QString> PreferencesController::accessor(int index) const { \
    return getDefaultText(DefaultField::field, index);                      \
  }

TAGWR_DEFAULT_TEXT(getDefaultT2Title, kTitle)
TAGWR_DEFAULT_TEXT(getDefaultT2Album, kAlbum)
TAGWR_DEFAULT_TEXT(getDefaultT2Artist, kArtist)
TAGWR_DEFAULT_TEXT(getDefaultT2Comment, kComment)
TAGWR_DEFAULT_TEXT(getDefaultT2Composer, kComposer)
TAGWR_DEFAULT_TEXT(getDefaultT2Copyright, kCopyright)
TAGWR_DEFAULT_TEXT(getDefaultT2EncodedBy, kEncodedBy)
TAGWR_DEFAULT_TEXT(getDefaultT2Genre, kGenre)
TAGWR_DEFAULT_TEXT(getDefaultT2Track, kTrack)
TAGWR_DEFAULT_TEXT(getDefaultT2OfTracks, kTracks)
TAGWR_DEFAULT_TEXT(getDefaultT2OriginalArtist, kOrigArtist)
TAGWR_DEFAULT_TEXT(getDefaultT2URL, kUrl)
TAGWR_DEFAULT_TEXT(getDefaultT2Year, kYear)
#undef TAGWR_DEFAULT_TEXT

bool PreferencesController::useDefaultT2Compilation(int index) const {
  return getBoolPreferenceNamed(getPreferenceName(key(kUseDefaultCompilation), index), false);
}

bool PreferencesController::getDefaultT2Compilation(int index) const {
  return getBoolPreferenceNamed(getPreferenceName(key(kDefaultCompilation), index), false);
}

QString PreferencesController::defaultPicturePath(int index) const {
  // Each set's picture lives in its own file in the picture folder, named by the set index, e.g.
  // default2.img for set 2.
  return pictureFolder_ + QStringLiteral("/default%1.img").arg(index);
}

std::optional<QByteArray> PreferencesController::getDefaultPicture(int index) const {
  if (!getBoolPreferenceNamed(getPreferenceName(key(kUseDefaultPicture), index), false)) {
    return std::nullopt;
  }
  QFile file(defaultPicturePath(index));
  // A used picture whose file cannot be opened comes back as an empty array, not as nothing, so
  // the caller sees the picture as used but empty.
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

DefaultsSet PreferencesController::loadDefaultsWithIndex(int index) const {
  DefaultsSet set;
  try {
    // An exception thrown while reading is logged and the set is returned as far as it was filled,
    // so the caller always gets a set.
    readDefaultsWithIndex(index, set);
  } catch (const std::exception& failure) {
    logOperationFailure("PreferencesController", "ldwi", failure);
  }
  return set;
}

void PreferencesController::readDefaultsWithIndex(int index, DefaultsSet& set) const {
  for (int i = 0; i < kDefaultTextFieldCount; ++i) {
    const DefaultFieldKey& names = defaultFieldKey(static_cast<DefaultField>(i));
    set.texts[i].use = getBoolPreferenceNamed(getPreferenceName(key(names.useKey), index), false);
    set.texts[i].value =
        getStringPreferenceNamed(getPreferenceName(key(names.valueKey), index), QString());
  }
  set.useCompilation = useDefaultT2Compilation(index);
  set.compilation = getDefaultT2Compilation(index);
  set.usePicture = getBoolPreferenceNamed(getPreferenceName(key(kUseDefaultPicture), index), false);
  // The picture file is read whatever usePicture says; a file that cannot be opened leaves
  // set.picture as it was.
  QFile file(defaultPicturePath(index));
  if (file.open(QIODevice::ReadOnly)) set.picture = file.readAll();
}

void PreferencesController::saveDefaultsWithIndex(int index, const DefaultsSet& set) {
  for (int i = 0; i < kDefaultTextFieldCount; ++i) {
    const DefaultFieldKey& names = defaultFieldKey(static_cast<DefaultField>(i));
    write(getPreferenceName(key(names.useKey), index), set.texts[i].use);
    write(getPreferenceName(key(names.valueKey), index), set.texts[i].value);
  }
  write(getPreferenceName(key(kUseDefaultCompilation), index), set.useCompilation);
  write(getPreferenceName(key(kDefaultCompilation), index), set.compilation);
  write(getPreferenceName(key(kUseDefaultPicture), index), set.usePicture);
  // Texts and flags are written without a sync here, but the picture file is written to disk at
  // once.
  writeDefaultPicture(index, set.picture);
}

void PreferencesController::writeDefaultPicture(int index, const QByteArray& bytes) {
  const QString path = defaultPicturePath(index);
  // An empty picture means none, so its file is removed rather than written empty.
  if (bytes.isEmpty()) {
    QFile::remove(path);
    return;
  }
  QDir().mkpath(pictureFolder_);
  // QSaveFile writes to a temporary file and commit renames it over the target, so a failed write
  // leaves the previous picture file in place.
  QSaveFile file(path);
  const bool written =
      file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
  if (!written) {
    logMessage(kLogError, "Failed to create the image file '%s' (%s)",
               QFile::encodeName(path).constData(), file.errorString().toLocal8Bit().constData());
    dialogs_.tell(QStringLiteral("Default image"),
                  QStringLiteral("Failed to create the image file '%1' (%2).").arg(path).arg(-1));
  }
}

DefaultsSet PreferencesController::chooseDefaultsSet(int index) {
  // Out-of-range indexes become set 0, and the choice is saved and synced before the set is
  // loaded.
  const int chosen = index >= kDefaultsSetCount || index < 0 ? 0 : index;
  setDefaultTypeIndex(chosen);
  return loadDefaultsWithIndex(chosen);
}

std::optional<DefaultsSet> PreferencesController::loadDefaultsFromTrack(
    const QString& path, const DefaultsSet& current) {
  std::optional<DefaultsSet> filled = readDefaultsFromTrack(path, allowUnicode(), current);
  // When the track gives no set, the user is told and nothing is returned; the caller's current
  // set is only read here.
  if (!filled) {
    dialogs_.tell(
        QStringLiteral("Load tag data failed"),
        QStringLiteral("Could not read the tag information from the file '%1'.").arg(path));
  }
  return filled;
}

// ---- Quick lists -------------------------------------------------------------------

QStringList PreferencesController::quickList(const QString& name) const {
  // An absent key or a value that is not an array gives an empty list, and each entry is read as
  // text.
  if (!settings_->contains(name)) return {};
  const std::optional<QVariantList> stored = readArray(settings_->value(name));
  QStringList list;
  if (stored) {
    for (const QVariant& entry : *stored) list.append(entry.toString());
  }
  return list;
}

QStringList PreferencesController::updateQuickList(const QString& name, const QString& text) {
  const QStringList old = quickList(name);
  // An empty entry changes nothing, and the stored list is returned as it is.
  if (text.isEmpty()) return old;
  QStringList list{text};
  // The new text goes first, then the old entries in order without copies of it. Only the first
  // kQuickListOldEntries old entries are looked at, so a copy among them uses up a place. Example
  // with a limit of 2: old [a, b, c] and text b give [b, a].
  for (int i = 0; i < old.size() && i < kQuickListOldEntries; ++i) {
    if (old[i] != text) list.append(old[i]);
  }
  write(name, arrayOf(list));
  settings_->sync();
  return list;
}

void PreferencesController::clearRecentList(const QString& name) {
  settings_->remove(name);
  settings_->sync();
}

void PreferencesController::clearQuickLists() {
  try {
    for (const char* name : quickListKeys()) settings_->remove(key(name));
    settings_->sync();
    // The confirmation is shown only when every key was removed and synced without an exception.
    dialogs_.tell(QStringLiteral("Cleared previous entry lists"),
                  QStringLiteral("All the previous entry lists have been removed."));
  } catch (const std::exception& failure) {
    logOperationFailure("PreferencesController", "cqlbp", failure);
  }
}

// ---- Load, save, reset ------------------------------------------------------------

std::optional<PreferencesForm> PreferencesController::loadPreferences() const {
  try {
    PreferencesForm form;
    for (const CheckBoxKey& box : windowCheckBoxes()) {
      const QString name = key(box.key);
      // The file-icon box is stored as an integer, not a bool, so it is read through
      // isSetFileIconSet and ticked for any non-zero value.
      if (name == QLatin1String(keys::kSetFileIcon)) {
        form.checks[name] = isSetFileIconSet() != 0;
        continue;
      }
      bool fallback = false;
      // The box's fallback is the default number of its entry in the global key table, with 0
      // meaning off. A box missing from the table falls back to off.
      for (const PreferenceKey& global : globalKeys()) {
        if (name == QLatin1String(global.name)) fallback = global.defaultNumber != 0;
      }
      form.checks[name] = getBoolPreferenceNamed(name, fallback);
    }
    // The replace types are stored as 1 or 2, and only 2 clears the option, so an absent key
    // (default 1) or any other number leaves it on.
    form.keepValidFieldsOnly = getReplaceTypeSet() != 2;
    form.groupKeepValidFieldsOnly = getGroupReplaceTypeSet() != 2;
    form.versionIndex = menuIndexForTag2Version(getTag2SaveVersion());

    // A stored set index that is out of range is shown as set 0.
    form.defaultsIndex = clampedSetIndex(getDefaultTypeIndex());
    form.defaults = loadDefaultsWithIndex(form.defaultsIndex);
    form.replaceWithDefaultImage = isReplaceWithDefaultPictureSet();
    form.applyDefaultsToV1 = applyDefaultsToV1();
    form.removeAllData = removeAllData();
    form.removeAllDataKeepImages = removeAllDataKeepImages();
    form.removeAllDataUseFileName = removeAllDataUseFileName();
    form.showDefaultsButton = showDefaultsButton();

    form.genres = genreList();
    const QStringList users = getUserGenreList();
    for (int i = 0; i < users.size(); ++i) {
      // Each user genre row carries its position as its item text.
      form.userGenres.append(ListData{QString::number(i), users[i]});
    }
    form.replaceV2GenreList = replaceV2GenreList();

    // Only the values the form offers pass through: a name format type other than 1 becomes 0, and
    // an editor style outside 0 to 2 becomes 0.
    form.fromFileNameFormatType = getFromFileNameFormatType() == 1 ? 1 : 0;
    form.fromFileNameFormat = getFromCustomFileNameFormat();
    form.toFileNameFormatType = getToFileNameFormatType() == 1 ? 1 : 0;
    form.toFileNameFormat = getToCustomFileNameFormat();
    const int style = getWindowStyle();
    form.editorStyle = style >= 0 && style <= 2 ? style : 0;
    form.showUserTab = showUserTab();
    form.defaultPath = getDefaultPath();
    return form;
  } catch (const std::exception& failure) {
    logOperationFailure("PreferencesController", "lp", failure);
    return std::nullopt;
  }
}

void PreferencesController::savePreferences(const PreferencesForm& form) {
  try {
    // The check boxes in the order of the key table, with the replace types
    // and the version written where the table has them.
    for (const PreferenceKey& global : globalKeys()) {
      const QString name = key(global.name);
      // The two replace types store 1 when valid fields are kept and 2 otherwise, which is the
      // pair loadPreferences reads back.
      if (name == QLatin1String(keys::kReplaceTagType)) {
        write(name, form.keepValidFieldsOnly ? 1 : 2);
      } else if (name == QLatin1String(keys::kGroupReplaceTagType)) {
        write(name, form.groupKeepValidFieldsOnly ? 1 : 2);
      } else if (name == QLatin1String(keys::kTag2Version)) {
        write(name, tag2VersionForMenuIndex(form.versionIndex));
      } else if (form.checks.contains(name)) {
        write(name, form.checks.value(name));
      }
    }

    saveDefaultsWithIndex(clampedSetIndex(form.defaultsIndex), form.defaults);

    write(key(keys::kReplaceWithDefaultImage), form.replaceWithDefaultImage);
    write(key(keys::kApplyDefaultsToV1), form.applyDefaultsToV1);
    write(key(keys::kRemoveAllData), form.removeAllData);
    write(key(keys::kRemoveAllDataKeepImages), form.removeAllDataKeepImages);
    write(key(keys::kRemoveAllDataUseFileName), form.removeAllDataUseFileName);
    write(key(keys::kShowDefaultsButton), form.showDefaultsButton);

    QVariantList genres;
    for (const ListData& row : form.genres) {
      // Rows with an empty name are dropped, and each kept row is stored as an [item, name] pair,
      // the form genreList reads.
      if (!row.name.isEmpty()) genres.append(QVariant(arrayOf({row.item, row.name})));
    }
    write(key(keys::kGenreList), genres);
    QStringList users;
    for (const ListData& row : form.userGenres) {
      if (!row.name.isEmpty()) users.append(row.name);
    }
    write(key(keys::kUserGenreList), arrayOf(users));
    write(key(keys::kReplaceV2GenreList), form.replaceV2GenreList);

    write(key(keys::kFromFileNameFormatType), form.fromFileNameFormatType);
    write(key(keys::kFromFileNameFormat), form.fromFileNameFormat);
    write(key(keys::kToFileNameFormatType), form.toFileNameFormatType);
    write(key(keys::kToFileNameFormat), form.toFileNameFormat);
    write(key(keys::kEditorStyle), form.editorStyle);
    write(key(keys::kShowUserTab), form.showUserTab);
    write(key(keys::kDefaultPath), form.defaultPath);
    settings_->sync();
  } catch (const std::exception& failure) {
    logOperationFailure("PreferencesController", "sp", failure);
    // On an exception the failure is logged and preferencesSaved is not emitted; writes made
    // before it stay in the store.
    return;
  }
  emit preferencesSaved();
}

void PreferencesController::resetPreferences() {
  try {
    for (const PreferenceKey& global : globalKeys()) {
      // Keys named by isKeptOnReset survive; the others are removed, so their readers fall back to
      // their defaults.
      if (!isKeptOnReset(key(global.name))) settings_->remove(key(global.name));
    }
    for (int index = 0; index < kDefaultsSetCount; ++index) {
      for (int i = 0; i < kDefaultTextFieldCount; ++i) {
        const DefaultFieldKey& names = defaultFieldKey(static_cast<DefaultField>(i));
        settings_->remove(getPreferenceName(key(names.useKey), index));
        settings_->remove(getPreferenceName(key(names.valueKey), index));
      }
      // The replace-with-default-image flag is also removed under each set's numbered name, and
      // set 0's name is the global key itself.
      for (const char* name : {kUseDefaultCompilation, kDefaultCompilation, kUseDefaultPicture,
                               keys::kReplaceWithDefaultImage}) {
        settings_->remove(getPreferenceName(key(name), index));
      }
    }
    settings_->sync();
  } catch (const std::exception& failure) {
    logOperationFailure("PreferencesController", "rp", failure);
  }
}

bool PreferencesController::askToResetPreferences() {
  const int answer = dialogs_.ask(
      {QStringLiteral("Reset the preferences"),
       QStringLiteral("Do you want to set all the preferences to their default values?"),
       {QStringLiteral("Yes"), QStringLiteral("No")},
       0,
       nullptr});
  // Answer 0 is the first button, Yes; any other answer leaves the preferences as they are and
  // returns false.
  if (answer != 0) return false;
  resetPreferences();
  return true;
}

// Only the splash window is switched on again.
void PreferencesController::resetDisabledWindows() { setShowSplash(true); }

}  // namespace tagwr::app
