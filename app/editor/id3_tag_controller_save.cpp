// The save of the single-track editor (updateTag): the window's fields go
// into the track, the engine's track update writes the V1 and V2 tags and
// renames, the editor's alerts answer its questions, and the window follows
// the result (new path, file icon, close or reload, the closing alert).
#include <QFile>

#include "app/dialogs.h"
#include "app/editor/editor_answers.h"
#include "app/editor/file_icon.h"
#include "app/editor/id3_tag_controller.h"
#include "app/preferences_controller.h"
#include "support/log.h"
#include "tag/id3_tag.h"
#include "update/track_update.h"

namespace tagwr::app {
namespace {

TrackUpdateOptions updateOptions(const PreferencesController& prefs, const TrackFields& fields) {
  TrackUpdateOptions options;
  options.writeV1 = fields.v1Enabled;
  options.writeV2 = fields.v2Enabled;
  options.v1.removeApe = prefs.removeAPETag();
  options.v1.keepDates = prefs.isKeepFileDatesSet();
  options.v1.trim = prefs.isTrimWhitespaceSet();
  options.v2.trash = prefs.isMoveToTrashSet();
  options.v2.version = prefs.getTag2SaveVersion();
  options.v2.keepDates = prefs.isKeepFileDatesSet();
  options.v2.trim = prefs.isTrimWhitespaceSet();
  options.v2.replaceMode = prefs.isReplaceTagSet() ? 0 : prefs.getReplaceTypeSet();
  options.rename = prefs.isRenameUpdateSet();
  options.renaming.trackPrefix = prefs.isAddTrackNumberSet();
  options.renaming.datePrefix = prefs.isDateTracksSet();
  options.renaming.folder = prefs.isCreateFolderSet();
  options.renaming.utf8Names = prefs.isUTF8TrackNameSet();
  if (prefs.getToFileNameFormatType() == 1)
    options.renaming.format = prefs.getToCustomFileNameFormat().toStdString();
  options.logSteps = true;
  return options;
}

}  // namespace

bool ID3TagController::updateTag() {
  ID3Tag* track = currentTrack();
  if (track == nullptr) return false;
  const std::string path = QFile::encodeName(fileName()).toStdString();
  try {
    logMessage(kLogStatus, "Starting track update for %s", path.c_str());
    stopPlayback();
    PreferencesController& prefs = preferences();
    TrackUpdateOptions options = updateOptions(prefs, fields_);
    options.progress = [this](const char* text, int) {
      if (std::string_view(text) == "Updating V2 tag...")
        showProgress(QStringLiteral("Updating: %1").arg(fileName()));
      return true;
    };

    const bool changed = isChanged();
    const ApplyChanges apply = [this, changed](ID3Tag& target) {
      if (changed) {
        // The enable boxes decide between writing and removing, so the
        // fields go in either way; a removed tag ignores them.
        const bool v1 = target.v1changed;
        const bool v2 = target.v2changed;
        updateTagData(target);
        target.setChanged(v1, v2);
        updateQuickLists(v1 && fields_.v1Enabled, v2 && fields_.v2Enabled);
      }
      return AppliedChanges{};
    };

    EditorAnswers answers(dialogs(),
                          [this](bool visible) { emit windowVisibilityRequested(visible); });
    const UpdateReport report = updateTrack(*track, options, answers, apply);
    hideProgress();

    if (const StepResult* failed = report.find(UpdateStep::kReadOnly);
        failed != nullptr && failed->failed()) {
      dialogs().tell(QStringLiteral("Failed to make the file writable"),
                     QString::fromStdString(failed->message));
    }
    const StepResult* readOnly = report.find(UpdateStep::kReadOnly);
    if (report.stoppedEarly() || (readOnly != nullptr && readOnly->failed())) {
      logMessage(kLogStatus, "Finished updating");
      return true;
    }

    const StepResult* saved = report.find(UpdateStep::kSaved);
    const bool tagsSaved = saved != nullptr || report.find(UpdateStep::kNothingToSave) != nullptr;
    if (tagsSaved) {
      const QString newPath = QFile::decodeName(track->path.get());
      if (newPath != fileName()) {
        paths_[tagPos()] = newPath;
        setFileName(newPath);
      }
      if (prefs.isSetFileIconSet() != 0) setFileIcon(*track);
      clearChanged();
      if (prefs.isCloseWindowSet() && (heldTracks() == 1 || !isSingleEditWindow())) {
        emit closeRequested();
      } else {
        revert();
      }
    }
    const UpdateNotice notice = updateNotice(report, *track);
    if (!notice.title.empty()) {
      dialogs().tell(QString::fromStdString(notice.title), QString::fromStdString(notice.text));
    }
    logMessage(kLogStatus, "Finished updating");
    return true;
  } catch (const std::exception& failure) {
    hideProgress();
    logOperationFailure("ID3TagController", "ut", failure);
    return false;
  }
}

void ID3TagController::updateQuickLists(bool v1, bool v2) {
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const Field field = static_cast<Field>(i);
    const char* key = quickListKey(field);
    if (key == nullptr || (isV1Field(field) ? !v1 : !v2)) continue;
    // A value already at the front would leave the list as it is: no
    // write and no synchronisation of the store for it.
    const QString name = QString::fromLatin1(key);
    if (fields_[field].isEmpty() || preferences().quickList(name).value(0) == fields_[field])
      continue;
    preferences().updateQuickList(name, fields_[field]);
  }
}

}  // namespace tagwr::app
