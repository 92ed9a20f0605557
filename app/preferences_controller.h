// PreferencesController owns the desktop application's persistent settings:
// the typed accessors every window reads, the ten defaults sets with their
// picture files, the genre lists, the quick lists of previous entries, and
// the load, save and reset of the preferences window's values.
//
// The store is QSettings (organisation and application "Tagwright", native
// format: ~/.config/Tagwright/Tagwright.conf) under the exact key texts of
// settings_keys.h. Each accessor is a pure read with its default; every
// write that ends a user action synchronises the store. The default pictures
// are the files default0.img ... default9.img in
// ${XDG_CONFIG_HOME:-~/.config}/Tagwright/, each the raw bytes of one picture
// file, replaced atomically.
//
// Threading: main thread only; the store is not locked.
#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>

#include "app/preferences_form.h"
#include "app/settings_keys.h"

namespace tagwr::app {

class Dialogs;

// Where the settings live. Empty members mean the per-user places above;
// tests point both at a scratch folder.
struct PreferencesLocation {
  QString settingsFile;
  QString pictureFolder;
};

class PreferencesController : public QObject {
  Q_OBJECT

 public:
  explicit PreferencesController(Dialogs& dialogs, const PreferencesLocation& location = {});
  ~PreferencesController() override;

  // The application's instance, on the per-user store with the real dialogs.
  static PreferencesController& sharedInstance();

  // ---- Generic readers ----------------------------------------------------
  // The default when the key is absent; otherwise true only for a stored
  // boolean true.
  bool getBoolPreferenceNamed(const QString& key, bool defaultValue) const;
  // The default when absent; otherwise the stored value's integer value.
  int getIntPreferenceNamed(const QString& key, int defaultValue) const;
  // The default when absent; otherwise the stored text.
  QString getStringPreferenceNamed(const QString& key, const QString& defaultValue) const;
  // The key of a defaults set: `base` for set 0, `base` followed by the
  // index in decimal for the others.
  static QString getPreferenceName(const QString& base, int index);

  // ---- Global settings ----------------------------------------------------
  bool isCopyComposerSet() const;
  bool isCopyOriginalArtistSet() const;
  bool isCopyTitleSet() const;
  bool isCopyTrackSet() const;
  bool isSetGroupChecksSet() const;
  bool allowUnicode() const;
  bool isShowPictureSet() const;
  bool isSortByTrackSet() const;
  bool isMultipleWindowsSet() const;
  bool isAddPicToEndSet() const;
  bool showQuickLists() const;
  bool showOpenFile() const;
  bool loadFullTagData() const;
  bool isShowPlayControlsSet() const;
  bool isSaveWindowPositionSet() const;
  bool isOpenDroppedFileInGroupSet() const;
  bool isShowTrackSet() const;
  bool isIgnoreAIFFCorruptionSet() const;
  // The quick VBR check: tracks are opened with the quick scan, which stops
  // looking for bit-rate changes after 1000 frames and estimates the frame
  // count and length of a longer VBR stream.
  bool isQuickVBRSet() const;
  // The scan mode the editors pass to ID3Tag::open: the quick scan with
  // "VBR mode", else the full one.
  int trackScanMode() const;
  bool isMoveToTrashSet() const;
  bool isReplaceTagSet() const;
  int getReplaceTypeSet() const;  // 1 valid ID3v2 fields only, 2 all existing data
  bool isRenameUpdateSet() const;
  bool isCreateFolderSet() const;
  bool isCloseWindowSet() const;
  bool removeAPETag() const;
  bool isKeepFileDatesSet() const;
  bool isTrimWhitespaceSet() const;
  bool isAddTrackNumberSet() const;
  bool isDateTracksSet() const;
  bool isUTF8TrackNameSet() const;
  int getTag2SaveVersion() const;  // 0 automatic, 3 or 4; read as a 16-bit value
  bool isReplaceTagDataInGroupSet() const;
  int getGroupReplaceTypeSet() const;
  int isSetFileIconSet() const;  // read as a 16-bit value
  bool isReplaceWithDefaultPictureSet() const;
  bool applyDefaultsToV1() const;
  bool removeAllData() const;
  bool removeAllDataKeepImages() const;
  bool removeAllDataUseFileName() const;
  bool showDefaultsButton() const;
  bool replaceV2GenreList() const;
  int getFromFileNameFormatType() const;
  QString getFromCustomFileNameFormat() const;
  int getToFileNameFormatType() const;
  QString getToCustomFileNameFormat() const;
  int getWindowStyle() const;
  bool showUserTab() const;
  QString getDefaultPath() const;
  bool isAlwaysApplyDefTagDataSet() const;
  int getDefaultTypeIndex() const;
  bool showSplash() const;
  QString getWindowPosition() const;

  // Read once at start-up.
  int debugLevel() const;
  int logLevel() const;
  int maxLogSize() const;
  int autoCloseSplash() const;

  // Writes by the menus, the start window and the editor window (each
  // synchronises).
  void setShowSplash(bool show);
  void setWindowPosition(const QString& frame);
  void setAlwaysApplyDefTagData(bool on);
  void setDefaultTypeIndex(int index);

  // ---- Genres -------------------------------------------------------------
  // The 80 ID3v1 genres in alphabetical order with their flags: entry i is
  // the stored entry i when "Genre list" holds one that is a pair, else
  // ("on", the i-th alphabetical name).
  QList<ListData> genreList() const;
  // "User genre list", or the built-in user genres when it is absent or not
  // an array.
  QStringList getUserGenreList() const;
  // The choices of the editors' ID3v1 genre menu: the enabled genres in the
  // table's order, and "Other" always.
  QStringList v1GenreChoices() const;
  // The choices of the ID3v2 genre box: the enabled genres and then the user
  // genres, or only the user genres with "Replace V2 genre list".
  QStringList v2GenreChoices() const;

  // ---- Defaults sets (index 0..9) -----------------------------------------
  // A null text when the set does not use the field, else its value.
  std::optional<QString> getDefaultT2Title(int index) const;
  std::optional<QString> getDefaultT2Album(int index) const;
  std::optional<QString> getDefaultT2Artist(int index) const;
  std::optional<QString> getDefaultT2Comment(int index) const;
  std::optional<QString> getDefaultT2Composer(int index) const;
  std::optional<QString> getDefaultT2Copyright(int index) const;
  std::optional<QString> getDefaultT2EncodedBy(int index) const;
  std::optional<QString> getDefaultT2Genre(int index) const;
  std::optional<QString> getDefaultT2Track(int index) const;
  std::optional<QString> getDefaultT2OfTracks(int index) const;
  std::optional<QString> getDefaultT2OriginalArtist(int index) const;
  std::optional<QString> getDefaultT2URL(int index) const;
  std::optional<QString> getDefaultT2Year(int index) const;
  std::optional<QString> getDefaultText(DefaultField field, int index) const;
  bool useDefaultT2Compilation(int index) const;
  bool getDefaultT2Compilation(int index) const;
  // Nothing when the set does not use its picture; otherwise the bytes of its
  // picture file, empty when the file is missing or empty. The editor puts
  // them into a picture holder that allows the application's picture types.
  std::optional<QByteArray> getDefaultPicture(int index) const;
  // The picture file of set `index`: <picture folder>/default<index>.img.
  QString defaultPicturePath(int index) const;
  static QString defaultsSetTitle(int index) { return app::defaultsSetTitle(index); }

  // Every key of the set with its stored value (use flags as stored) and the
  // bytes of its picture file.
  DefaultsSet loadDefaultsWithIndex(int index) const;
  // Writes the set's keys and its picture file (deleted when `set.picture`
  // is empty). A picture that cannot be written is reported with the alert
  // "Default image" and the rest is kept.
  void saveDefaultsWithIndex(int index, const DefaultsSet& set);
  // The menu choice of a defaults set: stores `index` (10 and above mean 0)
  // as "Defaults index", synchronises and returns the set.
  DefaultsSet chooseDefaultsSet(int index);
  // The current set's fields filled from the tags of the track or tag data
  // file at `path`, keeping the use flags of `current`; nothing when the
  // file carries no tag (after the alert "Load tag data failed").
  std::optional<DefaultsSet> loadDefaultsFromTrack(const QString& path, const DefaultsSet& current);

  // ---- Quick lists ---------------------------------------------------------
  QStringList quickList(const QString& key) const;
  // Puts `text` in front of the field's list: the old entries 0..24 that
  // differ from it follow in their order. An empty text changes nothing.
  // Returns the list now stored.
  QStringList updateQuickList(const QString& key, const QString& text);
  void clearRecentList(const QString& key);
  // Removes every quick list and tells the user so.
  void clearQuickLists();

  // ---- The preferences window's values -------------------------------------
  // Every value the window shows; nothing when reading failed (logged).
  std::optional<PreferencesForm> loadPreferences() const;
  // Writes the window's values in the fixed order and synchronises, then
  // announces preferencesSaved().
  void savePreferences(const PreferencesForm& form);
  // Removes every global key except "Always apply default tag data",
  // "Defaults index", "Show splash" and "Window settings", and every key of
  // the ten defaults sets; picture files, start-up keys and quick lists stay.
  void resetPreferences();
  // The question before resetPreferences(); true when the user said "Yes"
  // and the reset ran.
  bool askToResetPreferences();
  // "Reset windows disabled by 'Do not show again'".
  void resetDisabledWindows();

  QSettings& store() { return *settings_; }
  Dialogs& dialogs() { return dialogs_; }

 signals:
  // The preferences window's values were saved: open editors refresh their
  // quick lists, play controls, version, genres, window type and defaults
  // button; the application controller re-marks its defaults-set menu.
  void preferencesSaved();

 private:
  void write(const QString& key, const QVariant& value);
  void readDefaultsWithIndex(int index, DefaultsSet& set) const;
  void writeDefaultPicture(int index, const QByteArray& bytes);

  Dialogs& dialogs_;
  std::unique_ptr<QSettings> settings_;
  QString pictureFolder_;
};

// Logs an exception caught by one operation of a controller in the form
// "[<Controller>:<operation>] error:<name> - <reason>".
void logOperationFailure(const char* controller, const char* operation,
                         const std::exception& failure);

}  // namespace tagwr::app
