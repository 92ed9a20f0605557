/*
 * Holds a group of tracks that are edited together. addTracks opens the files on a thread pool;
 * each task fills its own slot of a shared batch and reports to the main thread, which counts the
 * reports and moves the opened tracks into tracks_ when the last one arrives. Edits go into one
 * set of shared fields and mark every track's V1 or V2 side as changed. An update runs on a single
 * worker thread, which owns the tracks until finishedUpdate joins it. The worker passes finished
 * rows and progress through a locked outbox and asks questions through a queued call that it waits
 * on. Paths added while a load or update runs are queued and loaded once the group is idle.
 */
#include "app/multiple_tag_controller.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

#include "app/controls/latin_text.h"
#include "app/preference_reading.h"
#include "app/preferences_controller.h"
#include "support/format.h"
#include "support/log.h"
#include "support/strings.h"
#include "tag/id3_tag.h"

namespace tagwr::app {

// One addTracks call: each task fills its own slot, the main thread counts
// them in and fills the group when the last is done.
struct MultipleTagController::LoadBatch {
  // Parallel to tracks: slot i belongs to paths[i], and finishLoading walks both with the same
  // index.
  QStringList paths;
  std::vector<std::unique_ptr<ID3Tag>> tracks;  // null in a slot that failed
  // Set on the main thread and read by every task and by openTrack's progress callback, so a
  // cancel stops tasks that have not started as well as reads already under way.
  std::atomic<bool> cancel{false};
  // Only trackLoaded touches this, on the main thread, so it needs no lock; the load ends when it
  // reaches paths.size().
  int finished = 0;  // main thread
};

// What the update's worker has for the main thread: the rows of the tracks
// it finished and the progress steps since the main thread last looked.
struct MultipleTagController::UpdateOutbox {
  // Guards rows, steps and posted, which the worker fills and the main thread drains.
  std::mutex mutex;
  std::vector<std::pair<int, TrackRow>> rows;
  int steps = 0;
  // Keeps at most one takeWorkerOutbox call queued: the worker posts only when it flips this from
  // false to true, and the drain clears it under the lock.
  bool posted = false;  // a call to empty the outbox is on its way
};

namespace {

// Maps a null pointer, such as a track whose path was reset, to an empty QString.
QString utf8(const char* text) { return text != nullptr ? QString::fromUtf8(text) : QString(); }

}  // namespace

MultipleTagController::MultipleTagController(Dialogs& dialogs, PreferencesController& preferences,
                                             QObject* parent)
    : TagController(dialogs, preferences, parent), outbox_(std::make_unique<UpdateOutbox>()) {
  // std::max keeps the pool at one thread or more whatever idealThreadCount reports.
  pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

// Stops pending loads and waits for every pool task before the members they use are destroyed. If
// an update worker is still joinable, it sets exit_ so the loop stops after the current track, and
// it pumps events so the worker's queued questions and posts can be answered.
MultipleTagController::~MultipleTagController() {
  cancelLoading();
  pool_.waitForDone();
  if (worker_.joinable()) {
    // The worker may be waiting for an answer from this thread; keep
    // answering until it has ended.
    exit_ = true;
    while (!canExit_ && !finishPending_) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Checked again because finishedUpdate may have joined the worker while events were pumped; a
    // finish held pending by a sheet leaves the worker to be joined here.
    if (worker_.joinable()) worker_.join();
  }
}

// ---- Loading ------------------------------------------------------------------

void MultipleTagController::openTrack(ID3Tag& track, const QString& path,
                                      const std::atomic<bool>* cancel) const {
  // encodeName converts the path to the file system's local encoding for the C-string open.
  const QByteArray local = QFile::encodeName(path);
  // The callback returns false once the batch is cancelled, which asks open to stop; with no flag
  // it always continues.
  const ProgressCallback progress = [cancel](const char*, int) {
    return cancel == nullptr || !cancel->load();
  };
  const bool opened = track.open(local.constData(), 0, progress, true);
  // A track that fails to open, or is neither MP3 nor AIFF, has its path cleared; callers treat a
  // null path as failure.
  if (!opened || !(track.ismp3 || track.isaiff)) track.path.reset();
}

bool MultipleTagController::loadTag(ID3Tag& track, const QString& path,
                                    const LoadOptions& options) {
  // This synchronous single-file load reads the preferences on the calling thread. addTracks
  // instead reads them once and copies the values into each task.
  track.allowunicode = preferences().allowUnicode();
  track.tagtype = preferences().getGroupReplaceTypeSet();
  openTrack(track, path, nullptr);
  const bool ok = track.path != nullptr;
  if (!ok && options.showError) {
    dialogs().tell(
        QStringLiteral("Open failed"),
        QStringLiteral("Could not read the tag information from the file '%1'.").arg(path));
  }
  return ok;
}

// When a batch or an update is already running, the paths are only queued, so at most one batch
// exists at a time.
void MultipleTagController::addTracks(const QStringList& paths) {
  if (paths.isEmpty()) return;
  if (batch_ != nullptr || isUpdating()) {
    queuedPaths_ += paths;
    return;
  }
  auto batch = std::make_shared<LoadBatch>();
  batch->paths = paths;
  // Starts with one null slot per path, sized before any task runs, so tasks only write into
  // existing slots and never resize the vector.
  batch->tracks.resize(static_cast<std::size_t>(paths.size()));
  batch_ = batch;
  const bool allowUnicode = preferences().allowUnicode();
  const int replaceType = preferences().getGroupReplaceTypeSet();
  // Progress counts finished files against paths.size(); for example, 5 paths show 0 of 5 until
  // trackLoaded advances it.
  setProgress(QStringLiteral("Opening..."), 0, static_cast<int>(paths.size()));
  for (int i = 0; i < paths.size(); ++i) {
    // Each task gets its own copy of its path: indexing the shared list
    // from several threads would detach it from all of them at once.
    pool_.start([this, batch, i, path = paths.at(i), allowUnicode, replaceType] {
      // A task that starts after a cancel skips the open but still reports, so finished still
      // reaches paths.size() and finishLoading runs.
      if (!batch->cancel) {
        auto track = std::make_unique<ID3Tag>();
        track->allowunicode = allowUnicode;
        track->tagtype = replaceType;
        openTrack(*track, path, &batch->cancel);
        // Only a successful open fills the slot. A failed one leaves it null, and finishLoading
        // reports it.
        if (track->path != nullptr) batch->tracks[static_cast<std::size_t>(i)] = std::move(track);
      }
      // Every task reports back on the main thread, where trackLoaded counts it.
      QMetaObject::invokeMethod(
          this, [this, batch] { trackLoaded(batch); }, Qt::QueuedConnection);
    });
  }
}

// Compares without regard to case against the opened tracks, the running batch and the queue, so a
// file that is still loading is not added twice.
bool MultipleTagController::holdsPath(const QString& path) const {
  const auto same = [&path](const QString& other) {
    return other.compare(path, Qt::CaseInsensitive) == 0;
  };
  for (const auto& track : tracks_) {
    if (same(utf8(track->path.get()))) return true;
  }
  const QStringList& loading = batch_ != nullptr ? batch_->paths : QStringList();
  return std::any_of(loading.begin(), loading.end(), same) ||
         std::any_of(queuedPaths_.begin(), queuedPaths_.end(), same);
}

// Always returns true; a path that is already held or pending is ignored.
bool MultipleTagController::addTrack(const QString& path) {
  if (!holdsPath(path)) addTracks({path});
  return true;
}

void MultipleTagController::loadQueuedPaths() {
  if (queuedPaths_.isEmpty()) return;
  // Queued, so that whoever hears loadingFinished or updateFinished sees
  // the group idle first (and may even close it: the call then goes with
  // the controller).
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Checked again when the call runs, because another load or an update may have started in
        // between; the paths then stay queued for that one's end.
        if (batch_ != nullptr || isUpdating()) return;
        // Empties the queue first, so addTracks starts a batch with exactly these paths.
        const QStringList paths = std::exchange(queuedPaths_, {});
        addTracks(paths);
      },
      Qt::QueuedConnection);
}

// Only raises the flag. Running tasks stop early or finish and still report, so finishLoading runs
// as usual and skips the empty slots.
void MultipleTagController::cancelLoading() {
  if (batch_ == nullptr) return;
  batch_->cancel = true;
  // The user stops the opening: the files waiting for it are not opened.
  queuedPaths_.clear();
}

// Runs once per task, on the main thread.
void MultipleTagController::trackLoaded(const std::shared_ptr<LoadBatch>& batch) {
  ++batch->finished;
  setProgress(QStringLiteral("Opening..."), batch->finished, static_cast<int>(batch->paths.size()));
  // Example: with 3 paths, the third report calls finishLoading.
  if (batch->finished == batch->paths.size()) finishLoading(batch);
}

// batch_ is cleared first, so holdsPath stops counting these paths as loading once each has joined
// tracks_ or failed.
void MultipleTagController::finishLoading(const std::shared_ptr<LoadBatch>& batch) {
  batch_.reset();
  hideProgress();
  int failures = 0;
  for (int i = 0; i < batch->paths.size(); ++i) {
    std::unique_ptr<ID3Tag>& track = batch->tracks[static_cast<std::size_t>(i)];
    if (track == nullptr) {
      // A cancelled load is no failure of the track.
      if (batch->cancel) continue;
      ++failures;
      dialogs().tell(QStringLiteral("Open failed"),
                     QStringLiteral("Could not read the tag information from the file '%1'.")
                         .arg(batch->paths[i]));
      continue;
    }
    // The totals grow with each track kept; totalSizeText and totalLengthText read them.
    size_ += track->filesize;
    length_ += track->seconds;
    tracks_.push_back(std::move(track));
  }
  setPosition(0, static_cast<int>(tracks_.size()));
  // The title is set only once, from the folder of the first track kept; later batches leave it
  // unchanged.
  if (title_.isEmpty() && !tracks_.empty())
    title_ = QFileInfo(utf8(tracks_.front()->path.get())).path();
  initTagWindow();
  emit titleRestored(title_);
  // False only when a batch of exactly one path failed. For example, 1 path with 1 failure gives
  // false, while 3 paths with 3 failures give true.
  emit loadingFinished(!(batch->paths.size() == 1 && failures == 1));
  // Starts any paths that arrived during this load.
  loadQueuedPaths();
}

QString MultipleTagController::totalSizeText() const {
  return QString::fromStdString(sizeText(size_));
}

QString MultipleTagController::totalLengthText() const {
  return QString::fromStdString(durationText(length_, 1));
}

// ---- Fields -------------------------------------------------------------------

void MultipleTagController::initTagWindow() {
  if (worker_.joinable()) return;  // the worker owns the tracks until it has ended
  std::vector<const ID3Tag*> tracks;
  tracks.reserve(tracks_.size());
  for (const auto& track : tracks_) tracks.push_back(track.get());
  // The shared values are recomputed from all tracks, but the user's change boxes and update
  // options are carried over, because sharedFields cannot derive them from the tracks.
  const GroupFields options = fields_;
  fields_ = sharedFields(tracks);
  fields_.change = options.change;
  fields_.changeCompilation = options.changeCompilation;
  fields_.changePodcast = options.changePodcast;
  // When the recomputed fields report existing images, the picture change box is cleared, so those
  // images are replaced only if the user ticks it again.
  fields_.changePicture = fields_.imagesExist ? false : options.changePicture;
  fields_.replacePictures = options.replacePictures;
  fields_.numberIsrc = options.numberIsrc;
  fields_.titleTrackFromFile = options.titleTrackFromFile;
  fields_.copyV2ToV1 = options.copyV2ToV1;
  refreshTrackList();
  emit fieldsChanged();
}

// GroupField values below kFirstV2Field are V1 fields. Changing one marks every track's V1 side;
// any other field marks the V2 side.
void MultipleTagController::markSide(GroupField field) {
  if (static_cast<int>(field) < kFirstV2Field) {
    changedV1(true, false);
  } else {
    changedV2(true, false);
  }
}

void MultipleTagController::editField(GroupField field, const QString& text) {
  QString value = text;
  // A one-letter genre is capitalised as it is typed.
  if (field == GroupField::kV2Genre && value.size() == 1) value = value.toUpper();
  // Setting the text also ticks the field's change box, so the next update writes it.
  fields_[field] = value;
  fields_.changed(field) = true;
  markSide(field);
  emit fieldsChanged();
}

// Unticking leaves the sides already marked changed as they are; only ticking marks a side.
void MultipleTagController::setChangeBox(GroupField field, bool on) {
  fields_.changed(field) = on;
  if (on) markSide(field);
}

void MultipleTagController::setCompilation(bool on) {
  fields_.compilation = on;
  fields_.changeCompilation = true;
  changedV2(true, false);
  emit fieldsChanged();
}

void MultipleTagController::setPodcast(bool on) {
  fields_.podcast = on;
  fields_.changePodcast = true;
  changedV2(true, false);
  emit fieldsChanged();
}

void MultipleTagController::setPicture(const QByteArray& bytes, const QString& format) {
  fields_.picture = bytes;
  fields_.pictureFormat = format;
  fields_.changePicture = true;
  changedV2(true, false);
  emit fieldsChanged();
}

void MultipleTagController::setCompilationChangeBox(bool on) {
  fields_.changeCompilation = on;
  if (on) changedV2(true, false);
}

void MultipleTagController::setPodcastChangeBox(bool on) {
  fields_.changePodcast = on;
  if (on) changedV2(true, false);
}

void MultipleTagController::setPictureChangeBox(bool on) {
  fields_.changePicture = on;
  if (on) changedV2(true, false);
}

QStringList MultipleTagController::v1GenreChoices() const { return preferences().v1GenreChoices(); }

QStringList MultipleTagController::v2GenreChoices() const { return preferences().v2GenreChoices(); }

bool MultipleTagController::showsDefaultsButton() const {
  return preferences().showDefaultsButton();
}

ImageConversionQuestion MultipleTagController::imageConversionQuestion(QWidget* window) const {
  return askImageConversionWith(dialogs(), window);
}

// The format is chosen from the first bytes: a PNG or GIF signature, otherwise jpeg. The second
// argument is ignored.
bool MultipleTagController::addPicture(const QByteArray& data, bool) {
  QString format = QStringLiteral("jpeg");
  if (data.startsWith("\x89PNG")) format = QStringLiteral("png");
  if (data.startsWith("GIF")) format = QStringLiteral("gif");
  setPicture(data, format);
  return true;
}

void MultipleTagController::removePicture() {
  const bool shared = fields_.imagesExist;
  fields_.picture.clear();
  fields_.pictureFormat.clear();
  fields_.changePicture = true;
  changedV2(true, false);
  // Clearing the group picture alone does not replace the tracks' own images unless
  // replacePictures is set, so the user is offered that; answer 0 is Yes.
  if (shared && !fields_.replacePictures) {
    fields_.imagesExist = false;  // asked once
    const int answer = dialogs().ask(Question{
        QStringLiteral("Remove existing images"),
        QStringLiteral("Would you like to also remove existing images from the tracks? As just "
                       "removing the image will not by default replace existing images."),
        {QStringLiteral("Yes"), QStringLiteral("No")},
        0});
    if (answer == 0) fields_.replacePictures = true;
  }
  emit fieldsChanged();
}

void MultipleTagController::setTitleTrackFromFile(bool on) {
  fields_.titleTrackFromFile = on;
  if (on) {
    changedV1(true, false);
    changedV2(true, false);
  }
}

void MultipleTagController::setCopyV2ToV1(bool on) {
  fields_.copyV2ToV1 = on;
  // While copying V2 to V1 is on, the window's V1 fields are disabled.
  emit v1FieldsEnabled(!on);
  if (on) changedV1(true, false);
}

void MultipleTagController::setV1Enabled(bool on) {
  fields_.v1Present = on;
  changedV1(true, false);
}

void MultipleTagController::setV2Enabled(bool on) {
  fields_.v2Present = on;
  changedV2(true, false);
}

// Each default of the chosen set goes through editField, so it ticks its change box as if typed. A
// default that yields no value leaves its field alone.
void MultipleTagController::applyDefaults() {
  const PreferencesController& p = preferences();
  const int set = p.getDefaultTypeIndex();
  const struct {
    DefaultField from;
    GroupField to;
  } kMap[] = {
      {DefaultField::kTitle, GroupField::kV2Title},
      {DefaultField::kAlbum, GroupField::kV2Album},
      {DefaultField::kArtist, GroupField::kV2Artist},
      {DefaultField::kComment, GroupField::kV2Comment},
      {DefaultField::kComposer, GroupField::kV2Composer},
      {DefaultField::kCopyright, GroupField::kV2Copyright},
      {DefaultField::kEncodedBy, GroupField::kV2EncodedBy},
      {DefaultField::kGenre, GroupField::kV2Genre},
      {DefaultField::kTracks, GroupField::kV2Tracks},
      {DefaultField::kOrigArtist, GroupField::kV2OrigArtist},
      {DefaultField::kUrl, GroupField::kV2Url},
      {DefaultField::kYear, GroupField::kV2Year},
  };
  for (const auto& entry : kMap) {
    if (const std::optional<QString> value = p.getDefaultText(entry.from, set))
      editField(entry.to, *value);
  }
  if (p.useDefaultT2Compilation(set)) setCompilation(p.getDefaultT2Compilation(set));
  if (const std::optional<QByteArray> picture = p.getDefaultPicture(set);
      picture && !picture->isEmpty()) {
    // An empty default picture is skipped.
    addPicture(*picture, false);
  }
  // The five fields that V1 shares with V2 are copied across, but only where the V2 change box is
  // ticked, which includes any field just set from a default.
  if (p.applyDefaultsToV1()) {
    const std::pair<GroupField, GroupField> kV1[] = {
        {GroupField::kV2Title, GroupField::kV1Title},
        {GroupField::kV2Artist, GroupField::kV1Artist},
        {GroupField::kV2Album, GroupField::kV1Album},
        {GroupField::kV2Year, GroupField::kV1Year},
        {GroupField::kV2Comment, GroupField::kV1Comment}};
    for (const auto& [v2, v1] : kV1) {
      if (fields_.changed(v2)) editField(v1, fields_[v2]);
    }
  }
  emit fieldsChanged();
}

// Copies values but not change boxes. With the group-checks preference on, boxes are ticked where
// the pasted value differs from the previous one, and only then are the sides marked changed.
void MultipleTagController::pasteFields(const GroupFields& pasted) {
  const GroupFields before = fields_;
  for (int f = 0; f < kGroupFieldCount; ++f) fields_.text[f] = pasted.text[f];
  fields_.compilation = pasted.compilation;
  fields_.podcast = pasted.podcast;
  fields_.picture = pasted.picture;
  fields_.pictureFormat = pasted.pictureFormat;
  if (preferences().isSetGroupChecksSet()) {
    tickDifferingBoxes(fields_, before);
    if (fields_.updateV1()) changedV1(true, false);
    if (fields_.updateV2()) changedV2(true, false);
  }
  emit fieldsChanged();
}

// Sets the V1 flag on every track. The document's changed state is then read from the first track,
// which stands for the group.
void MultipleTagController::changedV1(bool value, bool enable) {
  if (worker_.joinable()) return;  // the worker owns the tracks until it has ended
  for (const auto& track : tracks_) track->v1changed = value;
  if (enable) fields_.v1Present = true;
  setChanged(!tracks_.empty() && (tracks_.front()->v1changed || tracks_.front()->v2changed));
}

void MultipleTagController::changedV2(bool value, bool enable) {
  if (worker_.joinable()) return;  // the worker owns the tracks until it has ended
  for (const auto& track : tracks_) track->v2changed = value;
  if (enable) fields_.v2Present = true;
  setChanged(!tracks_.empty() && (tracks_.front()->v1changed || tracks_.front()->v2changed));
}

// With a track given, ticks the boxes whose values differ from that track. With none, -1 leaves
// the boxes alone, 0 unticks all of them and any other value ticks all of them.
void MultipleTagController::setCheckBoxesFromData(const ID3Tag* track, int defaultSetting) {
  if (track != nullptr) {
    const GroupFields reference = sharedFields({track});
    tickDifferingBoxes(fields_, reference);
  } else if (defaultSetting != -1) {
    fields_.setAllChangeBoxes(defaultSetting != 0);
  }
  emit fieldsChanged();
}

void MultipleTagController::updateTagData(ID3Tag& track) {
  applyV1Fields(fields_, track);
  applyV2Fields(fields_, track, {preferences().allowUnicode(), preferences().isAddPicToEndSet()});
}

// ---- The track list -------------------------------------------------------------

TrackRow MultipleTagController::rowOf(const ID3Tag& track, const QString& result) const {
  TrackRow row;
  row.fileName = QFileInfo(utf8(track.path.get())).fileName();
  // kUnsetNumber shows as an empty track cell.
  row.track =
      track.tagdata.track == kUnsetNumber ? QString() : QString::number(track.tagdata.track);
  row.title = LatinText::fromTagText(track.tagdata.title);
  row.artist = LatinText::fromTagText(track.tagdata.artist);
  row.album = LatinText::fromTagText(track.tagdata.album);
  row.result = result;
  return row;
}

// Rebuilds every row but keeps each row's last result text by index, so Updated and Failed marks
// survive a refresh.
void MultipleTagController::refreshTrackList() {
  if (worker_.joinable()) return;  // the worker owns the tracks until it has ended
  const GroupUpdateSettings settings = readGroupUpdateSettings(preferences());
  std::vector<TrackRow> rows;
  rows.reserve(tracks_.size());
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    const ID3Tag& track = *tracks_[i];
    QString result = i < static_cast<std::size_t>(model_.rowCount())
                         ? model_.row(static_cast<int>(i)).result
                         : QString();
    TrackRow row = rowOf(track, result);
    if (settings.rename) {
      // The name comes from the values the update will write.
      ID3Tag preview;
      preview.path = duplicateText(track.path.get());
      // The preview takes the track's tag data and track numbers and then the V2 edits, so the new
      // name is computed without altering the real track.
      preview.importFrom(track, {.all = true});
      preview.tagdata.track = track.tagdata.track;
      preview.tagdata.tracks = track.tagdata.tracks;
      if (fields_.updateV2()) applyV2Fields(fields_, preview, {settings.allowUnicode, false});
      row.newName = renamedFileName(preview, settings);
    }
    rows.push_back(std::move(row));
  }
  model_.setShowNewNames(settings.rename);
  model_.setRows(std::move(rows));
}

// ---- The update -------------------------------------------------------------------

bool MultipleTagController::updateTag() {
  // Returns false without starting anything when an update is running or the group is empty.
  if (isUpdating() || tracks_.empty()) return false;
  updateTracks();
  return true;
}

void MultipleTagController::updateTracks(Continuation continuation) {
  // When there is nothing to start, the continuation still hears true, so a waiting caller goes
  // on.
  if (isUpdating() || tracks_.empty() || isLoading()) {
    if (continuation) continuation(true);
    return;
  }
  // The controls stay disabled until finishedUpdate enables them again.
  emit controlsEnabled(false);
  continuation_ = std::move(continuation);
  exit_ = false;
  canExit_ = false;
  // A maximum of 0 marks the progress as not yet counting; incrementUpdateProgress counts from 0
  // while it is so.
  setProgress(QStringLiteral("Updating..."), 0, 0);
  updateSettings_ = readGroupUpdateSettings(preferences());
  // The worker gets copies of fields_ and the settings, so later edits do not reach the running
  // update. tracks_ is shared instead, which is why the main-thread methods return early while the
  // worker is joinable.
  worker_ = std::thread(&MultipleTagController::runUpdate, this, fields_, updateSettings_);
}

namespace {

// The answer to one question asked from the worker. The worker waits on this
// lock rather than on a blocking queued call, so that the hand-over back to
// it is one that ThreadSanitizer sees (Qt's own semaphore is invisible to it
// when Qt is not built with it).
struct WorkerReply {
  std::mutex mutex;
  std::condition_variable given;
  std::optional<int> answer;

  // Only the first answer counts; later calls, such as the deleter's 0 after a real answer, are
  // ignored.
  void give(int value) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (answer) return;
      answer = value;
    }
    given.notify_one();
  }
  // Blocks until give has stored an answer; the predicate covers wakeups that come early or
  // spuriously.
  int wait() {
    std::unique_lock<std::mutex> lock(mutex);
    given.wait(lock, [this] { return answer.has_value(); });
    return *answer;
  }
};

}  // namespace

// Blocks the worker until the main thread has shown the question and the user has answered.
int MultipleTagController::askFromWorker(const Question& question) {
  auto reply = std::make_shared<WorkerReply>();
  // The call's last copy answers 0 when it goes, so that a call dropped
  // unrun (its receiver gone) still ends the wait, as a blocking call would.
  QMetaObject::invokeMethod(
      this,
      [this, &question,
       pending =
           std::shared_ptr<WorkerReply>(reply.get(), [reply](WorkerReply*) { reply->give(0); })] {
        // While this is set, a finishedUpdate that arrives is deferred until the sheet is
        // answered.
        showingSheet_ = true;
        const int answer = dialogs().ask(question);
        showingSheet_ = false;
        pending->give(answer);
      },
      Qt::QueuedConnection);
  // The lambda's reference to question stays valid because the worker remains here until the call
  // has answered or been destroyed.
  return reply->wait();
}

// Rows and steps collect under the lock. Only the first post since the last drain queues a call,
// so many quick posts cost one main-thread call.
void MultipleTagController::postFromWorker(int index, TrackRow row, int steps) {
  bool post = false;
  {
    std::lock_guard<std::mutex> lock(outbox_->mutex);
    // An index of -1 adds progress steps without a row.
    if (index >= 0) outbox_->rows.emplace_back(index, std::move(row));
    outbox_->steps += steps;
    post = !std::exchange(outbox_->posted, true);
  }
  if (post) {
    QMetaObject::invokeMethod(
        this, [this] { takeWorkerOutbox(); }, Qt::QueuedConnection);
  }
}

// Takes the pending items out under the lock and applies them after releasing it, so model updates
// run without holding the lock.
void MultipleTagController::takeWorkerOutbox() {
  std::vector<std::pair<int, TrackRow>> rows;
  int steps = 0;
  {
    std::lock_guard<std::mutex> lock(outbox_->mutex);
    rows.swap(outbox_->rows);
    steps = std::exchange(outbox_->steps, 0);
    outbox_->posted = false;
  }
  for (auto& [index, row] : rows) model_.setRow(index, std::move(row));
  if (steps > 0) incrementUpdateProgress(steps);
}

// Runs on the worker thread and reads tracks_ without locking, relying on the main thread leaving
// the tracks alone while the worker is joinable.
void MultipleTagController::runUpdate(GroupFields fields, GroupUpdateSettings settings) {
  const int count = static_cast<int>(tracks_.size());
  bool failed = false;
  int updated = 0;  // tracks done, in order
  // One step is posted before the first track, so progress leaves its not-counting state at once.
  postFromWorker(-1, {}, 1);
  const AskQuestion ask = [this](const Question& q) { return askFromWorker(q); };
  // exit_ is tested only between tracks, so a cancel lets the current track finish.
  for (int i = 0; i < count && !exit_; ++i) {
    ID3Tag& track = *tracks_[static_cast<std::size_t>(i)];
    const GroupTrackJob job{i, count, fields.updateV1(), fields.updateV2()};
    GroupTrackResult result;
    try {
      result = saveGroupTrack(track, job, fields, settings, ask);
    } catch (const std::exception& failure) {
      logOperationFailure("MultipleTagController", "saveTag", failure);
      ask(Question{QStringLiteral("Failed to update the tags"),
                   QStringLiteral("Note: The files before this error will have been updated.")});
      result.done = false;
    }
    // Skipped takes precedence over Updated in the row text.
    const QString text = result.skipped ? QStringLiteral("Skipped")
                         : result.done  ? QStringLiteral("Updated")
                                        : QStringLiteral("Failed");
    // The first failure ends the loop; its row shows Failed but adds no progress step.
    if (!result.done) {
      postFromWorker(i, rowOf(track, text), 0);
      logMessage(kLogError, "Ending update due to errors");
      failed = true;
      break;
    }
    ++updated;
    postFromWorker(i, rowOf(track, text), 1);
  }
  // A cancelled update leaves the tracks after the current one unwritten:
  // the group keeps its changes (only the written tracks are read again), so
  // closing still asks instead of dropping them silently; a later update
  // skips the written ones, which are clean again.
  const bool cancelled = !failed && updated < count;
  // Example: with 10 tracks and a cancel after the fourth, updated is 4, cancelled is true and
  // only tracks 0 to 3 are reloaded. After a failure nothing is reloaded.
  if (!failed) reloadUpdatedTracks(updated);
  // Posted last, so the main thread can join the worker in finishedUpdate.
  QMetaObject::invokeMethod(
      this, [this, failed, cancelled] { finishedUpdate(failed, cancelled); }, Qt::QueuedConnection);
}

// Reloads tracks 0 to count-1, the ones written in order, and marks them clean.
void MultipleTagController::reloadUpdatedTracks(int count) {
  // Each track is read by one thread; the worker waits for all of them, so
  // the tracks are still the worker's alone until finishedUpdate.
  std::atomic<int> next{0};
  const auto reload = [this, &next, count] {
    // Each thread takes its next index from the shared counter, so every index is read by exactly
    // one thread.
    for (int i = next++; i < count; i = next++) {
      ID3Tag& track = *tracks_[static_cast<std::size_t>(i)];
      track.reload();
      track.setChanged(false, false);
    }
  };
  // The worker itself is one of the readers. For example, count 3 with 8 ideal threads gives 2
  // helpers, and count 0 gives -1, so no helper is started.
  const int helpers = std::min(count, std::max(1, QThread::idealThreadCount())) - 1;
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(std::max(0, helpers)));
  for (int h = 0; h < helpers; ++h) threads.emplace_back(reload);
  reload();
  for (std::thread& thread : threads) thread.join();
}

// While the maximum is 0 the stored value is ignored; for example, the first step shows "Updating
// track 1" out of tracks_.size().
void MultipleTagController::incrementUpdateProgress(int steps) {
  const ProgressPanel& panel = progress();
  const int value = (panel.maximum == 0 ? 0 : panel.value) + steps;
  setProgress(QStringLiteral("Updating track %1").arg(value), value,
              static_cast<int>(tracks_.size()));
}

void MultipleTagController::finishedUpdate(bool failed, bool cancelled) {
  // A close or cancel sheet is up: the update ends when it is answered.
  if (showingSheet_) {
    // The flags are kept so that askToUpdate can rerun this call once the sheet closes.
    finishPending_ = true;
    pendingFailed_ = failed;
    pendingCancelled_ = cancelled;
    return;
  }
  finishPending_ = false;
  // After the join the tracks belong to the main thread again, so initTagWindow and the changed
  // setters below stop returning early.
  if (worker_.joinable()) worker_.join();
  // Drains any rows posted after the last queued drain.
  takeWorkerOutbox();
  if (fields_.copyV2ToV1) fields_.v1Present = true;
  // Only a run that neither failed nor was cancelled clears the changed state and the boxes;
  // otherwise the group stays changed, so closing asks again.
  const bool complete = !failed && !cancelled;
  if (complete) {
    if (preferences().isCloseWindowSet()) {
      emit closeRequested();
    } else {
      initTagWindow();
    }
  }
  emit controlsEnabled(true);
  if (complete) {
    // Passing nullptr with 0 unticks every change box.
    setChanged(false);
    setCheckBoxesFromData(nullptr, 0);
  } else {
    setChanged(true);
  }
  hideProgress();
  // Lets the destructor's wait loop end.
  canExit_ = true;
  emit updateFinished(failed);
  loadQueuedPaths();
  if (continuation_) {
    // Moved out and cleared before it runs, so a continuation that starts another update can store
    // its own.
    Continuation next = std::move(continuation_);
    continuation_ = {};
    next(true);
  }
}

// Shows the save question when idle or the cancel question while updating, with showingSheet_ set,
// so a finish that arrives meanwhile waits and runs at the end.
void MultipleTagController::askToUpdate(Continuation continuation) {
  showingSheet_ = true;
  if (!isUpdating()) {
    const SaveAnswer answer = askToSaveChanges();
    showingSheet_ = false;
    switch (answer) {
      case SaveAnswer::kSave:
        updateTracks(std::move(continuation));
        break;
      case SaveAnswer::kDontSave:
        emit closeRequested();
        if (continuation) continuation(true);
        break;
      case SaveAnswer::kCancel:
        if (continuation) continuation(false);
        break;
    }
  } else {
    const int answer =
        dialogs().ask(Question{QStringLiteral("Do you want to cancel?"),
                               QStringLiteral("If you cancel now, no more tracks will be changed."),
                               {QStringLiteral("No"), QStringLiteral("Yes")},
                               0});
    showingSheet_ = false;
    // Yes is index 1. isUpdating is asked again because the update may have ended while the
    // question was up; the group then simply closes.
    if (answer == 1) {
      if (isUpdating()) {
        setProgressText(QStringLiteral("Cancelling..."));
        // A continuation already stored is kept; the new one is stored only when none is pending.
        if (!continuation_) continuation_ = std::move(continuation);
        exit_ = true;
      } else {
        emit closeRequested();
      }
    } else if (continuation) {
      continuation(true);
    }
  }
  // Runs the finish that was deferred while the sheet was shown, with the flags it stored.
  if (finishPending_) finishedUpdate(pendingFailed_, pendingCancelled_);
}

// Returns false whenever there are changes or an update is running, and leaves the outcome to
// askToUpdate, which closes, updates or cancels.
bool MultipleTagController::canCloseDocument() {
  if (!isChanged() && !isUpdating()) return true;
  askToUpdate({});
  return false;
}

// Rereads every track from disk, clears both changed sides and all change boxes, then recomputes
// the shared fields.
void MultipleTagController::revert() {
  if (isUpdating() || isLoading()) return;
  for (const auto& track : tracks_) track->reload();
  changedV1(false, false);
  changedV2(false, false);
  fields_.setAllChangeBoxes(false);
  initTagWindow();
}

}  // namespace tagwr::app
