/*
 * Drives the single-track editor window over a list of loaded tracks. tracks_ and paths_ are kept
 * index-aligned, with tagPos() naming the shown one. fields_ is the editable copy of its values,
 * filled by fillWindow and written into the track object by updateTagData. Moving between tracks
 * goes through askBeforeLeaving and setTagFromPosition, which refills the window, clears the
 * change marks and then applies any pending default data. Edits go through markChanged, which does
 * nothing while initialising_ is set, and the view is kept current through signals such as
 * fieldsChanged, warningsChanged and pictureChanged.
 */
#include "app/editor/id3_tag_controller.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/controls/latin_text.h"
#include "app/controls/picture_types.h"
#include "app/dialogs.h"
#include "app/editor/editor_answers.h"
#include "app/editor/file_icon.h"
#include "app/file_name_parser.h"
#include "app/preferences_controller.h"
#include "exchange/csv_export.h"
#include "exchange/picture_size.h"
#include "exchange/xml_export.h"
#include "mpeg/track_info.h"
#include "support/log.h"
#include "tag/id3_tag.h"
#include "tag/tag_data_file.h"
#include "update/track_update.h"

namespace tagwr::app {
namespace {

// The layout of the CSV and XML exports the editor writes.
constexpr int kExportVersion = 2;

// Paths go to the tag engine as bytes in the local file name encoding.
std::string nativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The APIC picture types by number, as the picture area names them.
QString apicTypeName(int type) {
  static const char* const kNames[] = {"Other",
                                       "File icon",
                                       "Other file icon",
                                       "Front cover",
                                       "Back cover",
                                       "Leaflet page",
                                       "Media",
                                       "Lead artist",
                                       "Artist",
                                       "Conductor",
                                       "Band",
                                       "Composer",
                                       "Lyricist",
                                       "Recording location",
                                       "During recording",
                                       "During performance",
                                       "Video capture",
                                       "Bright coloured fish",
                                       "Illustration",
                                       "Band logo",
                                       "Publisher logo"};
  // Types outside the table, such as -1 or 21, are named "Other".
  return type >= 0 && type < static_cast<int>(std::size(kNames)) ? QString::fromLatin1(kNames[type])
                                                                 : QStringLiteral("Other");
}

}  // namespace

// clock_ gives the current UTC time; addFile reads it to group files added in quick succession.
ID3TagController::ID3TagController(Dialogs& dialogs, PreferencesController& preferences,
                                   std::unique_ptr<MediaPlayer> player, QObject* parent)
    : TagController(dialogs, preferences, parent),
      player_(std::move(player)),
      clock_([] { return QDateTime::currentDateTimeUtc(); }) {}

ID3TagController::~ID3TagController() = default;

ID3Tag* ID3TagController::currentTrack() const {
  const int position = tagPos();
  // Null when no track is held or the position is out of range.
  return position >= 0 && position < heldTracks() ? tracks_[position].get() : nullptr;
}

const QString& ID3TagController::trackPath(int index) const {
  static const QString kNone;
  // An out-of-range index gets a reference to a static empty string, so the returned reference
  // stays valid.
  return index >= 0 && index < heldTracks() ? paths_[index] : kNone;
}

// ---- Loading --------------------------------------------------------------

bool ID3TagController::loadTag(ID3Tag& track, const QString& path, const LoadOptions& options) {
  showProgress(QStringLiteral("Opening: %1").arg(path));
  // The Unicode and replace-type settings are set on the object before it is opened.
  track.allowunicode = preferences().allowUnicode();
  track.tagtype = preferences().getReplaceTypeSet();
  // "VBR mode" picks the quick scan (no bit-rate change looked for after
  // the first frames); otherwise the whole stream is walked, whether or not
  // the track information is wanted, as the engine has no cheaper full mode.
  const bool opened =
      track.open(nativePath(path).c_str(), preferences().trackScanMode(), nullptr, true);
  // A file that opens but is neither MP3 nor AIFF counts as a failed load.
  const bool loaded = opened && (track.ismp3 || track.isaiff);
  hideProgress();
  if (!loaded && options.showError) {
    dialogs().tell(
        QStringLiteral("Open failed"),
        QStringLiteral("Could not read the tag information from the file '%1'.").arg(path));
  }
  return loaded;
}

bool ID3TagController::openTrack(const QString& path, const LoadOptions& options) {
  auto track = std::make_unique<ID3Tag>();
  track->ignoreaiffcorruption = preferences().isIgnoreAIFFCorruptionSet();
  // The new track is loaded before anything is cleared, so a failed open leaves the held tracks as
  // they were.
  if (!loadTag(*track, path, options)) return false;
  tracks_.clear();
  paths_.clear();
  defaultsPending_.clear();
  tracks_.push_back(std::move(track));
  paths_.push_back(path);
  // Marking the path pending makes setTagFromPosition, reached through initialise, apply the
  // default data once the window is filled.
  if (preferences().isAlwaysApplyDefTagDataSet()) defaultsPending_.insert(path);
  initialise();
  return true;
}

void ID3TagController::initialise() { setTagFromPosition(0); }

void ID3TagController::setTagFromPosition(int position) {
  if (tracks_.empty()) return;
  stopPlayback();
  // Position 7 with three tracks shows track 2, for example, and a negative position shows track
  // 0.
  position = std::clamp(position, 0, heldTracks() - 1);
  setFileName(paths_[position]);
  setPosition(position, heldTracks());
  pictureIndex_ = 0;
  fillWindow();
  clearChanged();
  // remove() is true only while the path is still pending, so defaults apply on its first showing
  // only. Coming after clearChanged, they count as unsaved edits.
  if (defaultsPending_.remove(paths_[position])) {
    setDefaultTagData(preferences().getDefaultTypeIndex());
  }
}

void ID3TagController::fillWindow() {
  const ID3Tag* track = currentTrack();
  if (track == nullptr) return;
  // While initialising_ is set, markChanged ignores calls, so the view's reactions to
  // fieldsChanged do not mark the new track changed.
  initialising_ = true;
  fields_ = readFields(*track);
  // A track without any tag gets an ID3v2 tag once something is typed,
  // rather than edits that the save would silently drop.
  if (!track->v1loaded && !track->v2loaded) fields_.v2Enabled = true;
  emit fieldsChanged();
  initialising_ = false;
  refreshTitle();
}

bool ID3TagController::reloadCurrent() {
  ID3Tag* current = currentTrack();
  if (current == nullptr) return false;
  auto fresh = std::make_unique<ID3Tag>();
  // The new object keeps the AIFF-corruption setting of the one it replaces; after a failed load
  // the edited object stays held.
  fresh->ignoreaiffcorruption = current->ignoreaiffcorruption;
  if (!loadTag(*fresh, paths_[tagPos()], LoadOptions{})) return false;
  tracks_[tagPos()] = std::move(fresh);
  return true;
}

void ID3TagController::revert() {
  stopPlayback();
  // A fresh object from the file replaces the edited one whole, so that
  // user texts and kept frames come back as well as the shown fields.
  if (!reloadCurrent()) return;
  // The reloaded track may have fewer pictures: index 3 with two pictures becomes 1, and with none
  // it becomes 0.
  pictureIndex_ = std::clamp(pictureIndex_, 0, std::max(0, pictureCount() - 1));
  fillWindow();
  clearChanged();
}

// ---- The shared window ------------------------------------------------------

bool ID3TagController::addFile(const QString& path) {
  try {
    // A path already held is accepted again without being reloaded.
    if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) return true;
    auto track = std::make_unique<ID3Tag>();
    track->ignoreaiffcorruption = preferences().isIgnoreAIFFCorruptionSet();
    if (!loadTag(*track, path, LoadOptions{})) return false;

    int index = heldTracks();
    if (preferences().isSortByTrackSet()) {
      const std::uint16_t number = track->tagdata.track;
      // The track goes in before the first held track with a higher number, so equal numbers keep
      // the order they were added in. With held numbers 1, 3, 3, 5, a new 3 goes in at index 3.
      const auto later = std::find_if(tracks_.begin(), tracks_.end(), [number](const auto& held) {
        return held->tagdata.track > number;
      });
      index = static_cast<int>(later - tracks_.begin());
    }
    const bool first = tracks_.empty();
    tracks_.insert(tracks_.begin() + index, std::move(track));
    paths_.insert(paths_.begin() + index, path);
    if (preferences().isAlwaysApplyDefTagDataSet()) defaultsPending_.insert(path);

    const QDateTime now = clock_();
    // batchStart_ is set only when the list was empty. Every file added less than a second after
    // that first one therefore goes back to showing track 0 rather than moving the position.
    if (first || (batchStart_.isValid() && batchStart_.secsTo(now) < 1)) {
      if (first) batchStart_ = now;
      setTagFromPosition(0);
      return true;
    }
    int position = tagPos();
    // Otherwise the shown track stays, and an insertion at or before it shifts its index: shown 2
    // and inserted at 1 gives 3.
    if (index <= position) ++position;
    if (preferences().isShowTrackSet()) {
      setTagFromPosition(index);
    } else {
      setPosition(position, heldTracks());
    }
    return true;
  } catch (const std::exception& failure) {
    logOperationFailure("ID3TagController", "af", failure);
    return false;
  }
}

bool ID3TagController::askBeforeLeaving() {
  if (!isChanged()) return true;
  switch (askToSaveChanges()) {
    case SaveAnswer::kSave:
      updateTag();
      return true;
    case SaveAnswer::kDontSave:
      // Not saving reverts the held object too, so the dropped edits do not come back when the
      // track is shown again.
      revert();
      return true;
    case SaveAnswer::kCancel:
      return false;
  }
  // Reached only for an answer outside the three listed.
  return false;
}

void ID3TagController::nextTrack() {
  stopPlayback();
  if (!askBeforeLeaving()) return;
  // At the last track the position stays, and setTagFromPosition refills the same track.
  setTagFromPosition(std::min(tagPos() + 1, heldTracks() - 1));
}

void ID3TagController::previousTrack() {
  stopPlayback();
  if (!askBeforeLeaving()) return;
  setTagFromPosition(std::max(tagPos() - 1, 0));
}

void ID3TagController::closeTrack() {
  // The last remaining track is never closed.
  if (heldTracks() <= 1) return;
  stopPlayback();
  if (!askBeforeLeaving()) return;
  const int position = tagPos();
  tracks_.erase(tracks_.begin() + position);
  paths_.erase(paths_.begin() + position);
  // The next track moves into the closed one's index. Closing the last one, such as index 2 of 3,
  // shows the new last, index 1.
  setTagFromPosition(std::min(position, heldTracks() - 1));
}

bool ID3TagController::windowShouldClose() {
  stopPlayback();
  if (!isChanged()) return true;
  switch (askToSaveChanges()) {
    case SaveAnswer::kSave:
      updateTag();
      // The window closes only if the save cleared the change mark.
      return !isChanged();
    case SaveAnswer::kDontSave:
      // Nothing is reverted here, as the window is going away.
      return true;
    case SaveAnswer::kCancel:
      return false;
  }
  return false;
}

bool ID3TagController::loadFileInPlace(const QString& typed) {
  if (currentTrack() == nullptr || typed.isEmpty()) return false;
  QString path = typed;
  if (QFileInfo(path).isRelative())
    path = QDir::cleanPath(QFileInfo(fileName()).absoluteDir().filePath(path));
  if (path == fileName()) return true;
  try {
    stopPlayback();
    if (!askBeforeLeaving()) {
      emit fieldsChanged();  // the field shows the current track's name again
      return false;
    }
    const auto held = std::find(paths_.begin(), paths_.end(), path);
    // A path already held is shown from its own index rather than loaded twice.
    if (held != paths_.end()) {
      setTagFromPosition(static_cast<int>(held - paths_.begin()));
      return true;
    }
    auto track = std::make_unique<ID3Tag>();
    track->ignoreaiffcorruption = preferences().isIgnoreAIFFCorruptionSet();
    if (!loadTag(*track, path, LoadOptions{})) {
      emit fieldsChanged();
      return false;
    }
    // A new file replaces the shown track in its slot rather than being added to the list.
    tracks_[tagPos()] = std::move(track);
    paths_[tagPos()] = path;
    setTagFromPosition(tagPos());
    return true;
  } catch (const std::exception& failure) {
    logOperationFailure("ID3TagController", "lt", failure);
    return false;
  }
}

ImageConversionAnswer ID3TagController::askImageConversion() {
  return askImageConversionWith(dialogs(), nullptr)();
}

void ID3TagController::preferencesChanged() {
  emit windowSettingsChanged();
  emit warningsChanged();
}

// ---- Change tracking and checks -------------------------------------------------

bool ID3TagController::v1Changed() const {
  const ID3Tag* track = currentTrack();
  return track != nullptr && track->v1changed;
}

bool ID3TagController::v2Changed() const {
  const ID3Tag* track = currentTrack();
  return track != nullptr && track->v2changed;
}

void ID3TagController::markChanged(bool v1, bool v2) {
  if (initialising_) return;
  ID3Tag* track = currentTrack();
  if (track == nullptr) return;
  // Flags are only ever added here, so a V2 edit after a V1 edit keeps both set; clearChanged is
  // what resets them.
  track->setChanged(track->v1changed || v1, track->v2changed || v2);
  setChanged(true);
  refreshTitle();
}

void ID3TagController::clearChanged() {
  if (ID3Tag* track = currentTrack()) track->setChanged(false, false);
  setChanged(false);
  refreshTitle();
}

QString ID3TagController::windowTitle() const {
  QString title = QFileInfo(fileName()).fileName();
  const ID3Tag* track = currentTrack();
  if (track != nullptr && track->readonly) title += QStringLiteral(" [read only]");
  // This gives titles such as "song.mp3 [read only] *"; the star stays off while the window is
  // being filled.
  if (isChanged() && !initialising_) title += QStringLiteral(" *");
  return title;
}

void ID3TagController::refreshTitle() { emit titleChanged(windowTitle()); }

bool ID3TagController::warningShown(CheckedField field) const {
  switch (field) {
    case CheckedField::kV1Title:
      return showsWarning(field, fields_[Field::kV1Title]);
    case CheckedField::kV1Artist:
      return showsWarning(field, fields_[Field::kV1Artist]);
    case CheckedField::kV1Album:
      return showsWarning(field, fields_[Field::kV1Album]);
    case CheckedField::kV1Comment:
      return showsWarning(field, fields_[Field::kV1Comment]);
    case CheckedField::kV1Track:
      return showsWarning(field, fields_[Field::kV1Track]);
    case CheckedField::kIsrc:
      return showsWarning(field, fields_[Field::kIsrc]);
    case CheckedField::kInitialKey:
      return showsWarning(field, fields_[Field::kInitialKey]);
    case CheckedField::kReleaseTime:
      return showsWarning(field, fields_[Field::kReleaseTime]);
    case CheckedField::kRecordTime:
      return showsWarning(field, fields_[Field::kRecordTime]);
    case CheckedField::kPodcastId:
      // Only the podcast ID check takes the podcast box into account.
      return showsWarning(field, fields_[Field::kPodcastId], fields_.podcast);
  }
  return false;
}

bool ID3TagController::timeFieldsEnabled() const {
  const int version = preferences().getTag2SaveVersion();
  // Save version 0, or any version from 4 up, enables the time fields; version 3, for example,
  // does not.
  return version == 0 || version >= 4;
}

QString ID3TagController::releaseTimeTooltip() const {
  if (!timeFieldsEnabled()) return QStringLiteral("Only available with version 2.4 tags");
  return QStringLiteral(
      "Timestamp describing when the audio was first released (this must be in the format: "
      "YYYY, YYYY-MM, YYYY-MM-DD, YYYY-MM-DD HH, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS)");
}

QString ID3TagController::recordTimeTooltip() const {
  if (!timeFieldsEnabled()) return QStringLiteral("Only available with version 2.4 tags");
  return QStringLiteral(
      "Timestamp describing when the audio was first recorded (this must be in the format: "
      "YYYY, YYYY-MM, YYYY-MM-DD, YYYY-MM-DD HH, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS)");
}

void ID3TagController::setField(Field field, const QString& text) {
  QString value = text;
  // A one-letter genre is the start of a name: capitalised as it is typed.
  if (field == Field::kGenre && value.size() == 1) value = value.toUpper();
  // An unchanged value neither marks the track changed nor refreshes the warnings.
  if (fields_[field] == value) return;
  fields_[field] = value;
  // V1 fields mark the V1 tag changed, and every other field the V2 tag.
  markChanged(isV1Field(field), !isV1Field(field));
  emit warningsChanged();
}

void ID3TagController::setV1Enabled(bool on) {
  if (fields_.v1Enabled == on) return;
  fields_.v1Enabled = on;
  markChanged(true, false);
}

void ID3TagController::setV2Enabled(bool on) {
  if (fields_.v2Enabled == on) return;
  fields_.v2Enabled = on;
  markChanged(false, true);
}

void ID3TagController::setCompilation(bool on) {
  if (fields_.compilation == on) return;
  fields_.compilation = on;
  markChanged(false, true);
}

void ID3TagController::setPodcast(bool on) {
  if (fields_.podcast == on) return;
  fields_.podcast = on;
  markChanged(false, true);
  // The podcast ID warning depends on this box.
  emit warningsChanged();
}

void ID3TagController::setRating(int stars) {
  // A value of 7 is stored as 5, and -1 as 0.
  stars = std::clamp(stars, 0, 5);
  if (fields_.rating == stars) return;
  fields_.rating = stars;
  markChanged(false, true);
}

void ID3TagController::setAdvisory(int advisory) {
  if (fields_.advisory == advisory) return;
  fields_.advisory = advisory;
  markChanged(false, true);
}

// ---- Values from elsewhere ----------------------------------------------------

void ID3TagController::applyFileNameFields(bool v1, bool v2, bool all) {
  // Format type 1 uses the custom format; any other type passes an empty format string to the
  // parser.
  const bool custom = preferences().getFromFileNameFormatType() == 1;
  const std::string format =
      custom ? preferences().getFromCustomFileNameFormat().toStdString() : std::string();
  const FileNameFields parsed = parseFileName(nativePath(fileName()), format);
  // Both flags are the same test; the year is filled only from a custom format.
  const bool withTrack = custom || all;
  const bool withNames = custom || all;
  // The name's bytes are UTF-8 here; the V1 fields keep the characters the
  // ID3v1 tag can hold.
  const auto text = [](const std::optional<std::string>& value) {
    return QString::fromStdString(value.value_or(std::string()));
  };
  const auto put = [this](Field field, const QString& value) {
    fields_[field] = isV1Field(field) ? LatinText::createISOLatin1NSString(value, false) : value;
  };
  // A parsed track below 0 means no number was found, and the track fields are then left alone.
  const QString track = parsed.track >= 0 ? QString::number(parsed.track) : QString();
  // Only fields the name provided are overwritten, and the rest keep their values. Callers mark
  // the change and emit fieldsChanged.
  if (v1) {
    if (parsed.title) put(Field::kV1Title, text(parsed.title));
    if (withTrack && parsed.track >= 0) put(Field::kV1Track, track);
    if (withNames && parsed.album) put(Field::kV1Album, text(parsed.album));
    if (withNames && parsed.artist) put(Field::kV1Artist, text(parsed.artist));
    if (custom && parsed.year) put(Field::kV1Year, text(parsed.year));
  }
  if (v2) {
    if (parsed.title) put(Field::kTitle, text(parsed.title));
    if (withTrack && parsed.track >= 0) put(Field::kTrack, track);
    if (withNames && parsed.album) put(Field::kAlbum, text(parsed.album));
    if (withNames && parsed.artist) put(Field::kArtist, text(parsed.artist));
    if (custom && parsed.year) put(Field::kYear, text(parsed.year));
  }
}

void ID3TagController::useFileNameForTitle(bool v1, const FileNameKeys& keys) {
  if (currentTrack() == nullptr) return;
  const bool custom = preferences().getFromFileNameFormatType() == 1;
  if (custom || keys.ignore) {
    applyFileNameFields(v1, !v1, true);
  } else {
    // The fixed rule: the title always, the track with Shift, album and
    // artist with Control.
    const TrackFields before = fields_;
    // All fields are filled first, and the ones the keys did not ask for are restored from the
    // snapshot. With Shift alone, title and track come from the name while album and artist stay.
    applyFileNameFields(v1, !v1, true);
    const Field trackField = v1 ? Field::kV1Track : Field::kTrack;
    const Field albumField = v1 ? Field::kV1Album : Field::kAlbum;
    const Field artistField = v1 ? Field::kV1Artist : Field::kArtist;
    if (!keys.shift) fields_[trackField] = before[trackField];
    if (!keys.control) {
      fields_[albumField] = before[albumField];
      fields_[artistField] = before[artistField];
    }
  }
  // A true v1 selects the V1 fields only, and false the V2 fields only.
  markChanged(v1, !v1);
  emit fieldsChanged();
}

void ID3TagController::copyV1ToV2() {
  // Values are copied as they are, with no conversion, and only the V2 tag is marked changed.
  fields_[Field::kTitle] = fields_[Field::kV1Title];
  fields_[Field::kArtist] = fields_[Field::kV1Artist];
  fields_[Field::kAlbum] = fields_[Field::kV1Album];
  fields_[Field::kYear] = fields_[Field::kV1Year];
  fields_[Field::kComment] = fields_[Field::kV1Comment];
  fields_[Field::kTrack] = fields_[Field::kV1Track];
  fields_[Field::kGenre] = fields_[Field::kV1Genre];
  markChanged(false, true);
  emit fieldsChanged();
}

void ID3TagController::copyV2ToV1() {
  const auto latin = [](const QString& text) {
    return LatinText::createISOLatin1NSString(text, false);
  };
  // V1 texts go through the ISO Latin-1 conversion; the track is copied unchanged.
  fields_[Field::kV1Title] = latin(fields_[Field::kTitle]);
  fields_[Field::kV1Artist] = latin(fields_[Field::kArtist]);
  fields_[Field::kV1Album] = latin(fields_[Field::kAlbum]);
  fields_[Field::kV1Year] = latin(fields_[Field::kYear]);
  fields_[Field::kV1Comment] = latin(fields_[Field::kComment]);
  fields_[Field::kV1Track] = fields_[Field::kTrack];
  // The menu holds the ID3v1 genres only: another name selects nothing.
  const QString genre = fields_[Field::kGenre];
  fields_[Field::kV1Genre] = preferences().v1GenreChoices().contains(genre) ? genre : QString();
  markChanged(true, false);
  emit fieldsChanged();
}

void ID3TagController::setDefaultTagData(int index) {
  ID3Tag* track = currentTrack();
  if (track == nullptr) return;
  PreferencesController& prefs = preferences();
  bool v1 = false;
  bool v2 = false;
  if (prefs.removeAllData()) {
    // Clearing resets every field except the two tag boxes, and marks V2 changed even if nothing
    // else follows.
    TrackFields cleared;
    cleared.v1Enabled = fields_.v1Enabled;
    cleared.v2Enabled = fields_.v2Enabled;
    fields_ = cleared;
    // Pictures are removed too unless images are to be kept, and the shown index falls back to 0.
    if (!prefs.removeAllDataKeepImages()) {
      while (track->pictureCount() > 0) track->removePicture(0);
      pictureIndex_ = 0;
    }
    v2 = true;
    if (prefs.removeAllDataUseFileName()) {
      // The file name refills title, track, album and artist after the clearing, into the V1
      // fields only when defaults apply to V1.
      applyFileNameFields(prefs.applyDefaultsToV1(), true, true);
      v1 = prefs.applyDefaultsToV1();
    }
  }
  // The V1 defaults come from the same getters as the V2 ones, only for MP3 files, and are
  // converted to ISO Latin-1.
  if (track->ismp3 && prefs.applyDefaultsToV1()) {
    const std::pair<Field, std::optional<QString>> v1Values[] = {
        {Field::kV1Title, prefs.getDefaultT2Title(index)},
        {Field::kV1Album, prefs.getDefaultT2Album(index)},
        {Field::kV1Artist, prefs.getDefaultT2Artist(index)},
        {Field::kV1Comment, prefs.getDefaultT2Comment(index)},
        {Field::kV1Year, prefs.getDefaultT2Year(index)},
        {Field::kV1Track, prefs.getDefaultT2Track(index)},
    };
    for (const auto& [field, value] : v1Values) {
      // An absent default leaves the field as it is; a present one overwrites it, even when empty.
      if (!value) continue;
      fields_[field] = LatinText::createISOLatin1NSString(*value, false);
      v1 = true;
    }
  }
  const std::pair<Field, std::optional<QString>> v2Values[] = {
      {Field::kTitle, prefs.getDefaultT2Title(index)},
      {Field::kAlbum, prefs.getDefaultT2Album(index)},
      {Field::kArtist, prefs.getDefaultT2Artist(index)},
      {Field::kComment, prefs.getDefaultT2Comment(index)},
      {Field::kYear, prefs.getDefaultT2Year(index)},
      {Field::kComposer, prefs.getDefaultT2Composer(index)},
      {Field::kOrigArtist, prefs.getDefaultT2OriginalArtist(index)},
      {Field::kCopyright, prefs.getDefaultT2Copyright(index)},
      {Field::kUrl, prefs.getDefaultT2URL(index)},
      {Field::kEncodedBy, prefs.getDefaultT2EncodedBy(index)},
      {Field::kTrack, prefs.getDefaultT2Track(index)},
      {Field::kTracks, prefs.getDefaultT2OfTracks(index)},
      {Field::kGenre, prefs.getDefaultT2Genre(index)},
  };
  for (const auto& [field, value] : v2Values) {
    if (!value) continue;
    fields_[field] = *value;
    v2 = true;
  }
  if (prefs.useDefaultT2Compilation(index)) {
    fields_.compilation = prefs.getDefaultT2Compilation(index);
    v2 = true;
  }
  if (const std::optional<QByteArray> picture = prefs.getDefaultPicture(index);
      picture && detectPictureType(*picture) != PictureType::kNone) {
    if (prefs.isReplaceWithDefaultPictureSet()) {
      while (track->pictureCount() > 0) track->removePicture(0);
    }
    addPictureEntry(*picture, prefs.isAddPicToEndSet());
    v2 = true;
    if (prefs.isShowPictureSet()) emit showPicturesRequested();
  }
  // The change mark is set only if a default was applied, but the window is refreshed either way.
  if (v1 || v2) markChanged(v1, v2);
  emit fieldsChanged();
}

void ID3TagController::updateTagData(ID3Tag& track) {
  writeV1Fields(fields_, track);
  writeV2Fields(fields_, preferences().allowUnicode(), track);
}

bool ID3TagController::loadTagDataFromFile(const QString& path) {
  ID3Tag* track = currentTrack();
  if (track == nullptr) return false;
  try {
    // A file that yields no tag object gets an error dialog; a thrown exception is only logged.
    std::unique_ptr<ID3Tag> source = openImportSource(nativePath(path));
    if (source == nullptr) {
      dialogs().tell(
          QStringLiteral("Load tag data failed"),
          QStringLiteral("Could not read the tag information from the file '%1'.").arg(path));
      return false;
    }
    // Merged as a paste is: all of it with "Load full tag data", otherwise
    // what the copy settings select.
    pasteTagData(*source, preferences().loadFullTagData());
    return true;
  } catch (const std::exception& failure) {
    logOperationFailure("ID3TagController", "ltdff", failure);
    return false;
  }
}

bool ID3TagController::saveTagDataToFile(const QString& path) {
  ID3Tag* track = currentTrack();
  if (track == nullptr) return false;
  // The window's fields are written into the held track first, so the saved data includes unsaved
  // edits.
  updateTagData(*track);
  const TagDataExport result = exportTagData(*track, nativePath(path));
  if (result.error != 0) {
    dialogs().tell(
        QStringLiteral("Save failed"),
        QStringLiteral("Could not write the tag information to the file '%1'.").arg(path));
    return false;
  }
  return true;
}

bool ID3TagController::exportTagToFile(const QString& path, bool asCsv) {
  const ID3Tag* track = currentTrack();
  if (track == nullptr) return false;
  // The held object is exported as it is; fields_ is not copied into it first.
  const ExchangeResult result = asCsv ? exportCsv(*track, nativePath(path), kExportVersion)
                                      : exportXml(*track, nativePath(path), kExportVersion, true);
  if (result.code != 0) {
    dialogs().tell(
        QStringLiteral("Save failed"),
        QStringLiteral("Could not write the tag information to the file '%1'.").arg(path));
    return false;
  }
  return true;
}

// ---- Pictures -------------------------------------------------------------------

int ID3TagController::pictureCount() const {
  const ID3Tag* track = currentTrack();
  return track == nullptr ? 0 : track->pictureCount();
}

void ID3TagController::showPicture(int index) {
  // With no pictures the index is 0.
  pictureIndex_ = std::clamp(index, 0, std::max(0, pictureCount() - 1));
  emit pictureChanged();
}

QByteArray ID3TagController::shownPicture() const {
  const ID3Tag* track = currentTrack();
  const PictureEntry* picture = track == nullptr ? nullptr : track->picture(pictureIndex_);
  // No picture, or a size of zero or below, gives empty bytes.
  if (picture == nullptr || picture->size <= 0) return {};
  return QByteArray(reinterpret_cast<const char*>(picture->data.get()), picture->size);
}

QString ID3TagController::pictureText() const {
  const ID3Tag* track = currentTrack();
  const PictureEntry* picture = track == nullptr ? nullptr : track->picture(pictureIndex_);
  if (picture == nullptr) return {};
  PictureDimensions size{};
  pictureDimensions(picture->data.get(), static_cast<std::size_t>(picture->size), &size);
  // This gives text such as "Type: JPEG   Size: 600x600"; the dimensions are printed without
  // decimals.
  return QStringLiteral("Type: %1   Size: %2x%3")
      .arg(QString::fromLatin1(picture->format).toUpper())
      .arg(static_cast<double>(size.width), 0, 'f', 0)
      .arg(static_cast<double>(size.height), 0, 'f', 0);
}

QString ID3TagController::pictureDetails() const {
  const ID3Tag* track = currentTrack();
  const PictureEntry* picture = track == nullptr ? nullptr : track->picture(pictureIndex_);
  if (picture == nullptr) return {};
  const QString description = LatinText::fromTagText(picture->description);
  // This gives text such as "Front cover: Sleeve", or the type name alone when the description is
  // empty.
  return description.isEmpty() ? apicTypeName(picture->type)
                               : apicTypeName(picture->type) + QStringLiteral(": ") + description;
}

void ID3TagController::addPictureEntry(const QByteArray& data, bool atEnd) {
  // Callers check for a current track before this; when the add fails, the shown index stays.
  ID3Tag* track = currentTrack();
  const QString format = pictureTypeName(detectPictureType(data));
  if (!track->addPicture(reinterpret_cast<const std::uint8_t*>(data.constData()),
                         static_cast<std::int32_t>(data.size()), format.toLatin1().constData(),
                         !atEnd)) {
    return;
  }
  // The shown picture becomes the new one: the last when appended, the first otherwise.
  pictureIndex_ = atEnd ? track->pictureCount() - 1 : 0;
}

bool ID3TagController::addPicture(const QByteArray& data, bool forceAppend) {
  // Bytes of no recognised picture type are refused before anything is marked.
  if (currentTrack() == nullptr || detectPictureType(data) == PictureType::kNone) return false;
  // forceAppend overrides the add-to-end setting; otherwise that setting decides.
  addPictureEntry(data, forceAppend || preferences().isAddPicToEndSet());
  markChanged(false, true);
  emit pictureChanged();
  return true;
}

bool ID3TagController::addPictureFromFile() {
  QStringList filters;
  for (const QString& extension : applicationPictureExtensions())
    filters << QStringLiteral("*.") + extension;
  const QStringList chosen = dialogs().openFiles(
      FilePanel{QStringLiteral("Choose a picture file"),
                QString(),
                {QStringLiteral("Pictures (%1)").arg(filters.join(QLatin1Char(' ')))}},
      false);
  // Only the first chosen file is used. Cancelling or an unreadable file returns false, and a
  // picture from a file is always appended.
  if (chosen.isEmpty()) return false;
  QFile file(chosen.front());
  if (!file.open(QIODevice::ReadOnly)) return false;
  return addPicture(file.readAll(), true);
}

void ID3TagController::removePicture() {
  ID3Tag* track = currentTrack();
  if (track == nullptr || track->picture(pictureIndex_) == nullptr) return;
  track->removePicture(pictureIndex_);
  // Removing the last of three pictures at index 2, for example, shows index 1.
  pictureIndex_ = std::clamp(pictureIndex_, 0, std::max(0, track->pictureCount() - 1));
  markChanged(false, true);
  emit pictureChanged();
}

// ---- Play controls ----------------------------------------------------------------

void ID3TagController::play() {
  if (player_ == nullptr || fileName().isEmpty()) return;
  // The file is opened on every press; a playing player is then paused, and one in any other state
  // is played.
  player_->open(fileName());
  if (player_->state() == MediaPlayer::State::kPlaying) {
    player_->pause();
  } else {
    player_->play();
  }
}

void ID3TagController::stopPlayback() {
  if (player_ != nullptr && player_->state() != MediaPlayer::State::kStopped) player_->stop();
}

void ID3TagController::forward() {
  if (player_ == nullptr || player_->state() == MediaPlayer::State::kStopped) return;
  // Toggles between normal speed and five times; any rate other than 1 goes back to 1.
  player_->setRate(player_->rate() == 1 ? 5 : 1);
}

void ID3TagController::rewind() {
  if (player_ == nullptr || player_->state() == MediaPlayer::State::kStopped) return;
  // The same toggle backwards, between 1 and -5.
  player_->setRate(player_->rate() == 1 ? -5 : 1);
}

}  // namespace tagwr::app
