/*
 * Derives which dependent controls of the preferences window are enabled from a form's values, and
 * converts between a stored "Tag 2 version" and the version menu's item index in both directions.
 */
#include "app/preferences_form.h"

namespace tagwr::app {

PreferencesEnabling enablingFor(const PreferencesForm& form) {
  PreferencesEnabling enabling;
  enabling.renameOptions = form.check(keys::kRenameUpdatedFile);
  enabling.keepValidFieldsOnly = !form.check(keys::kReplaceTag);
  enabling.groupKeepValidFieldsOnly = !form.check(keys::kReplaceTagDataInGroup);
  enabling.removeAllDataOptions = form.removeAllData;
  enabling.fromFileNameFormat = form.fromFileNameFormatType == 1;
  enabling.toFileNameFormat = form.toFileNameFormatType == 1;
  return enabling;
}

QStringList versionMenuTitles() {
  return {QStringLiteral("Auto version"), QStringLiteral("Version 2.3"),
          QStringLiteral("Version 2.4")};
}

int tag2VersionForMenuIndex(int index) { return index <= 0 ? 0 : index + 2; }

// Version 4 gives index 2; version 2 gives index 0, below 1, so 0; version 7 gives index 5, past
// the three items, so 0.
int menuIndexForTag2Version(int version) {
  const int index = version - 2;
  return version == 0 || index < 1 || index >= kVersionMenuItems ? 0 : index;
}

}  // namespace tagwr::app
