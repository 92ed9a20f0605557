// ID3TagController is the single-track editor: it shows and edits the V1
// and V2 tags of one track, or steps between the tracks of the one shared
// window that collects them when "Edit in multiple windows" is off. It is
// headless: the window (EditorWindow) binds its widgets to `fields()`,
// reports every edit through setField and friends, and redraws on the
// signals; the tests drive the same calls without a window.
//
// The controller owns its tracks (one ID3Tag each) and the media player of
// the play controls. Saving runs the engine's track update with the
// editor's answers: each question becomes an alert through Dialogs.
//
// Threading: main thread only; the player plays asynchronously.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "app/controls/picture_holder.h"
#include "app/editor/field_checks.h"
#include "app/editor/media_player.h"
#include "app/editor/track_fields.h"
#include "app/tag_controller.h"

namespace tagwr {
class ID3Tag;
}

namespace tagwr::app {

// The modifier keys held while a "title from file name" button is pressed.
struct FileNameKeys {
  bool shift = false;    // also take the track (fixed rule)
  bool control = false;  // also take the album and artist (fixed rule)
  bool ignore = false;   // take all of them whatever is held
};

class ID3TagController : public TagController {
  Q_OBJECT

 public:
  // `player` may be null (no play controls, as in most tests).
  ID3TagController(Dialogs& dialogs, PreferencesController& preferences,
                   std::unique_ptr<MediaPlayer> player = nullptr, QObject* parent = nullptr);
  ~ID3TagController() override;

  // Opens the first track of the editor; false when it cannot be read
  // (alerted unless `options.showError` is off).
  bool openTrack(const QString& path, const LoadOptions& options = {});

  // The window reads the settings that shape it.
  using TagController::preferences;

  // ---- TagController -------------------------------------------------------
  void initialise() override;
  bool updateTag() override;
  bool loadTag(ID3Tag& track, const QString& path, const LoadOptions& options) override;
  void revert() override;
  bool addFile(const QString& path) override;
  void closeTrack() override;
  void nextTrack() override;
  void previousTrack() override;
  bool addPicture(const QByteArray& data, bool forceAppend) override;
  void updateTagData(ID3Tag& track) override;
  void setTagFromPosition(int position) override;
  void askToUpdate(Continuation continuation) override;

  // ---- What the window shows -------------------------------------------------
  const TrackFields& fields() const { return fields_; }
  ID3Tag* currentTrack() const;
  int heldTracks() const { return static_cast<int>(tracks_.size()); }
  const QString& trackPath(int index) const;
  // The file name, " [read only]" for a file that cannot be written and
  // " *" while there are unsaved changes (never while the window fills).
  QString windowTitle() const;
  bool isInitialising() const { return initialising_; }
  bool v1Changed() const;
  bool v2Changed() const;
  bool canGoNext() const { return tagPos() + 1 < heldTracks(); }
  bool canGoPrevious() const { return tagPos() > 0; }
  bool canCloseTrack() const { return heldTracks() > 1; }

  // The warning icon beside a checked field, and its tooltip.
  bool warningShown(CheckedField field) const;
  // Release and record time take values only when "Tag 2 version" is
  // automatic or 2.4; the tooltips say which.
  bool timeFieldsEnabled() const;
  QString releaseTimeTooltip() const;
  QString recordTimeTooltip() const;

  // ---- Edits -------------------------------------------------------------------
  void setField(Field field, const QString& text);
  void setV1Enabled(bool on);
  void setV2Enabled(bool on);
  void setCompilation(bool on);
  void setPodcast(bool on);
  void setRating(int stars);
  void setAdvisory(int advisory);

  // The buttons beside the V1 and V2 titles.
  void useFileNameForTitle(bool v1, const FileNameKeys& keys);
  void copyV1ToV2();
  void copyV2ToV1();
  // The defaults set `index` of the preferences.
  void setDefaultTagData(int index);

  // ---- Files -----------------------------------------------------------------
  bool loadTagDataFromFile(const QString& path);
  // Pasted tag data merged into the current track as loadTagDataFromFile
  // merges a file's: everything with `all`, else what the copy settings
  // select. The window is refilled and marked changed.
  void pasteTagData(const ID3Tag& source, bool all);
  bool saveTagDataToFile(const QString& path);
  bool exportTagToFile(const QString& path, bool asCsv);

  // ---- Pictures ----------------------------------------------------------------
  int pictureIndex() const { return pictureIndex_; }
  int pictureCount() const;
  void showPicture(int index);
  // The shown picture's bytes, empty when the tag has none.
  QByteArray shownPicture() const;
  // "Type: PNG   Size: 32x32" of the shown picture, "" when none.
  QString pictureText() const;
  // The picture's kind in the tag ("Front cover") and its description.
  QString pictureDetails() const;
  // The add-picture button: a file chosen in the open panel is appended.
  bool addPictureFromFile();
  void removePicture();

  // ---- Play controls -----------------------------------------------------------
  MediaPlayer* player() const { return player_.get(); }
  void play();  // play or pause
  void stopPlayback();
  void forward();
  void rewind();

  // The window asks before closing: true when it may close.
  bool windowShouldClose();

  // A path typed or dropped into the file name field: that file takes the
  // current track's place (after the save question when there are unsaved
  // changes). A name without a folder is taken from the current track's
  // folder; a file the shared window already holds is shown instead of
  // being loaded twice. False (with "Open failed") when it cannot be read;
  // the current track stays then.
  bool loadFileInPlace(const QString& path);

  // "Would you like to convert the image to PNG?", asked by the picture
  // holder before it converts a GIF or TIFF picture given to it.
  ImageConversionAnswer askImageConversion();

  // The application calls this after the preferences were saved: the
  // window rebuilds itself from them (editor style, user tab, quick-list
  // buttons, play controls, genre lists, the time fields of "Tag 2
  // version") and the warnings are worked out again. Settings read at the
  // moment of use (save options, quick-list entries, defaults) need nothing.
  void preferencesChanged();

  // Tests set the clock of the shared window's batch timing.
  void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

 signals:
  // Everything the window shows from the track may have changed: values,
  // warnings, pictures and information (a new track, a refill, a copy).
  void fieldsChanged();
  // Only the warnings (and the twins of the field just typed into).
  void warningsChanged();
  void titleChanged(const QString& title);
  // Only the pictures.
  void pictureChanged();
  void showPicturesRequested();
  // The window must be rebuilt from the preferences.
  void windowSettingsChanged();
  // The window hides while the failed V2 verification is reported and
  // comes back after it.
  void windowVisibilityRequested(bool visible);

 private:
  void fillWindow();
  void markChanged(bool v1, bool v2);
  void clearChanged();
  void refreshTitle();
  bool reloadCurrent();
  bool askBeforeLeaving();
  void addPictureEntry(const QByteArray& data, bool atEnd);
  void applyFileNameFields(bool v1, bool v2, bool all);
  void updateQuickLists(bool v1, bool v2);

  std::vector<std::unique_ptr<ID3Tag>> tracks_;
  std::vector<QString> paths_;
  TrackFields fields_;
  int pictureIndex_ = 0;
  bool initialising_ = false;
  std::unique_ptr<MediaPlayer> player_;
  std::function<QDateTime()> clock_;
  QDateTime batchStart_;
};

}  // namespace tagwr::app
