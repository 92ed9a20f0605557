// MultipleTagController, the group editor: many tracks edited together.
// It holds the group as owned, non-copyable tag objects, shows for each
// field the value every writable track shares, lets the user pick field by
// field (change boxes) what is written to every track, and runs the update.
//
// Loading (addTracks) opens the tracks on a thread pool sized to the cores;
// the window stays live, shows progress and can cancel (cancelLoading). The
// tracks join the group in the order of the paths once all are in; each
// path that failed then gets its "Open failed" alert. loadingFinished says
// when the group is filled. Paths added while a load or an update runs wait
// in a queue and are loaded when it ends.
//
// The update (updateTracks) runs on one worker thread. It works on its own
// copy of the fields and settings, taken when the update starts, and on
// the tracks, which the main thread leaves alone until finishedUpdate:
// meanwhile the track list shows row snapshots the worker sends. Progress
// and the rows wait in an outbox that the main thread empties in one queued
// call; the worker posts that call only when the outbox was empty, so a
// busy main thread takes many tracks in one turn rather than one call per
// track. A question (a failed verification, a missing V2 change, a track's
// failure report) is a blocking call to the main thread, so the worker
// waits for the answer. The cancel flag is read between tracks. There are
// no fixed pauses: the main thread redraws between the queued calls. After
// a complete update the written tracks are read again from their files on
// as many threads as there are cores.
//
// Threading: every public member is for the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <QStringList>
#include <QThreadPool>

#include "app/controls/picture_holder.h"
#include "app/group_fields.h"
#include "app/group_track_model.h"
#include "app/group_track_update.h"
#include "app/tag_controller.h"

namespace tagwr::app {

class MultipleTagController : public TagController {
  Q_OBJECT

 public:
  MultipleTagController(Dialogs& dialogs, PreferencesController& preferences,
                        QObject* parent = nullptr);
  ~MultipleTagController() override;

  // ---- The group -------------------------------------------------------------
  // Loads `paths` in the background (see above); while a load or an
  // update runs they are queued and loaded when it ends.
  void addTracks(const QStringList& paths);
  // A path already in the group, being loaded or queued (ignoring case)
  // changes nothing and gives true; otherwise it is loaded as by addTracks.
  bool addTrack(const QString& path);
  // Stops the load that runs; the paths queued behind it are dropped.
  void cancelLoading();
  bool isLoading() const { return batch_ != nullptr; }
  // The window title taken when the group was first set up (the folder of
  // its first track); the window shows it again after every load.
  const QString& windowTitle() const { return title_; }

  int trackCountInGroup() const { return static_cast<int>(tracks_.size()); }
  // Main thread only, and not while an update runs.
  const ID3Tag& track(int index) const { return *tracks_.at(static_cast<std::size_t>(index)); }
  std::uint64_t totalSize() const { return size_; }
  std::uint64_t totalLength() const { return length_; }
  QString trackCountText() const { return QString::number(tracks_.size()); }
  QString totalSizeText() const;
  QString totalLengthText() const;
  GroupTrackModel& trackList() { return model_; }
  // Builds the list's rows again from the tracks, the new names from the
  // fields as they are now (the window calls it when a field is left, not
  // on every key: a group may hold thousands of tracks).
  void refreshTrackList();

  // ---- The fields -------------------------------------------------------------
  const GroupFields& fields() const { return fields_; }
  // Typing: the text, its change box ticked, the side marked changed.
  void editField(GroupField field, const QString& text);
  void setChangeBox(GroupField field, bool on);
  void setCompilation(bool on);
  void setPodcast(bool on);
  // The change boxes of the compilation, podcast and picture values.
  void setCompilationChangeBox(bool on);
  void setPodcastChangeBox(bool on);
  void setPictureChangeBox(bool on);
  void setPicture(const QByteArray& bytes, const QString& format);
  // Ticks the picture box; asks "Remove existing images" once when every
  // track shares the picture and replacing is off.
  void removePicture();
  void setReplacePictures(bool on) { fields_.replacePictures = on; }
  void setNumberIsrc(bool on) { fields_.numberIsrc = on; }
  void setTitleTrackFromFile(bool on);
  // On: V1 fields and boxes disabled (v1FieldsEnabled(false)), V1 marked changed.
  void setCopyV2ToV1(bool on);
  // The enable boxes: every track's flag of that side set.
  void setV1Enabled(bool on);
  void setV2Enabled(bool on);
  // The current defaults set into the fields (the defaults button).
  void applyDefaults();
  // Pasted tag data into the fields; with "Set group check boxes on paste"
  // the boxes of the fields that differ are ticked.
  void pasteFields(const GroupFields& pasted);

  // Every track's V1 (V2) changed flag to `value`; `enable` ticks the enable
  // box; the document is changed when the first track is.
  void changedV1(bool value, bool enable);
  void changedV2(bool value, bool enable);
  // Ticks each box whose field differs from `track`'s value, or sets every
  // box to `defaultSetting` when there is no track (-1: leave them).
  void setCheckBoxesFromData(const ID3Tag* track, int defaultSetting);
  // Refills the fields from the group (initTagWindow).
  void initTagWindow();

  // ---- What the window shows -------------------------------------------------
  // The choices of the V1 genre menu and of the V2 genre box, from the
  // genre lists of the preferences.
  QStringList v1GenreChoices() const;
  QStringList v2GenreChoices() const;
  bool showsDefaultsButton() const;
  // The question the picture holder asks before converting a GIF or TIFF.
  ImageConversionQuestion imageConversionQuestion(QWidget* window) const;

  // ---- The update -----------------------------------------------------------
  void updateTracks(Continuation continuation = {});
  bool isUpdating() const { return !canExit_; }
  // The close question; see the editor's documentation of the sheets.
  void askToUpdate(Continuation continuation) override;
  bool canCloseDocument();

  // ---- TagController -------------------------------------------------------------
  void initialise() override { initTagWindow(); }
  bool updateTag() override;
  bool loadTag(ID3Tag& track, const QString& path, const LoadOptions& options) override;
  void revert() override;
  bool addFile(const QString& path) override { return addTrack(path); }
  // A group has no current track to close or step from.
  void closeTrack() override {}
  void nextTrack() override {}
  void previousTrack() override {}
  bool addPicture(const QByteArray& data, bool forceAppend) override;
  void updateTagData(ID3Tag& track) override;
  void setTagFromPosition(int) override {}

 signals:
  void loadingFinished(bool ok);
  // The window shows `title` again (m_nsTitle restored after a load).
  void titleRestored(const QString& title);
  void fieldsChanged();
  void controlsEnabled(bool enabled);
  void v1FieldsEnabled(bool enabled);
  void updateFinished(bool failed);

 private:
  struct LoadBatch;
  struct UpdateOutbox;
  void trackLoaded(const std::shared_ptr<LoadBatch>& batch);
  void finishLoading(const std::shared_ptr<LoadBatch>& batch);
  bool holdsPath(const QString& path) const;
  void loadQueuedPaths();
  void runUpdate(GroupFields fields, GroupUpdateSettings settings);
  void postFromWorker(int index, TrackRow row, int steps);
  void takeWorkerOutbox();
  void reloadUpdatedTracks(int count);
  int askFromWorker(const Question& question);
  void incrementUpdateProgress(int steps = 1);
  void finishedUpdate(bool failed, bool cancelled);
  void markSide(GroupField field);
  TrackRow rowOf(const ID3Tag& track, const QString& result) const;
  void openTrack(ID3Tag& track, const QString& path, const std::atomic<bool>* cancel) const;

  std::vector<std::unique_ptr<ID3Tag>> tracks_;
  std::uint64_t size_ = 0;
  std::uint64_t length_ = 0;
  GroupFields fields_;
  GroupTrackModel model_;
  GroupUpdateSettings updateSettings_;  // the running update's, for the list's names

  bool showingSheet_ = false;
  bool canExit_ = true;
  bool finishPending_ = false;  // the worker ended while a sheet was up
  bool pendingFailed_ = false;
  bool pendingCancelled_ = false;
  Continuation continuation_;
  std::atomic<bool> exit_{false};
  QString title_;
  std::thread worker_;

  std::unique_ptr<UpdateOutbox> outbox_;

  QThreadPool pool_;
  std::shared_ptr<LoadBatch> batch_;
  QStringList queuedPaths_;  // added while loading or updating
};

}  // namespace tagwr::app
