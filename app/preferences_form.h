// The values the preferences window shows, as plain records: what the
// controller loads into the window and what it saves from it. The window
// only copies these to and from its widgets, so every rule about the values
// (conversions, which controls are enabled) is decided here and in
// PreferencesController, without a window.
#pragma once

#include <array>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "app/settings_keys.h"

namespace tagwr::app {

// One row of a genre table: `item` is the flag ("on"/"off") in the ID3v1
// genre table and the row's number as text in the user table.
struct ListData {
  QString item;
  QString name;
  friend bool operator==(const ListData&, const ListData&) = default;
};

// One defaults set as the window edits it.
struct DefaultsSet {
  struct Text {
    bool use = false;
    QString value;
  };
  std::array<Text, kDefaultTextFieldCount> texts{};  // indexed by DefaultField
  bool useCompilation = false;
  bool compilation = false;
  bool usePicture = false;
  QByteArray picture;  // the bytes of one picture file; empty = none

  Text& text(DefaultField field) { return texts[static_cast<int>(field)]; }
  const Text& text(DefaultField field) const { return texts[static_cast<int>(field)]; }
};

struct PreferencesForm {
  QMap<QString, bool> checks;  // by key, for every entry of windowCheckBoxes()
  // The boxes "keep only valid ID3 fields" of the single and group editor:
  // on stores replace type 1, off stores 2.
  bool keepValidFieldsOnly = true;
  bool groupKeepValidFieldsOnly = true;
  int versionIndex = 0;  // "Auto version", "Version 2.3", "Version 2.4"

  int defaultsIndex = 0;
  DefaultsSet defaults;  // the set of `defaultsIndex`
  bool replaceWithDefaultImage = false;
  bool applyDefaultsToV1 = true;
  bool removeAllData = false;
  bool removeAllDataKeepImages = false;
  bool removeAllDataUseFileName = false;
  bool showDefaultsButton = false;

  QList<ListData> genres;      // the 80 ID3v1 genres with their flags
  QList<ListData> userGenres;  // the user's V2 genres
  bool replaceV2GenreList = false;

  int fromFileNameFormatType = 0;  // 0 the fixed rule, 1 the custom format
  QString fromFileNameFormat;
  int toFileNameFormatType = 0;
  QString toFileNameFormat;
  int editorStyle = 0;  // 0 drawers, 1 large window, 2 small window
  bool showUserTab = false;
  QString defaultPath;

  bool check(const char* key) const { return checks.value(QString::fromLatin1(key)); }
};

// Which dependent controls of the window are enabled for the values shown.
struct PreferencesEnabling {
  bool renameOptions = false;  // "Add track number", "Date tracks", "UTF8 track names"
  bool keepValidFieldsOnly = false;
  bool groupKeepValidFieldsOnly = false;
  bool removeAllDataOptions = false;  // "Keep images", "Use file name"
  bool fromFileNameFormat = false;
  bool toFileNameFormat = false;
};

PreferencesEnabling enablingFor(const PreferencesForm& form);

// The version menu: item 0 automatic, 1 version 2.3, 2 version 2.4.
inline constexpr int kVersionMenuItems = 3;
QStringList versionMenuTitles();
// "Tag 2 version" for a menu item: 0 for item 0, item + 2 otherwise.
int tag2VersionForMenuIndex(int index);
// The menu item for a stored "Tag 2 version": 3 and 4 select their version;
// 0, and any value no item stands for, select the automatic version.
int menuIndexForTag2Version(int version);

}  // namespace tagwr::app
