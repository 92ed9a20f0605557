/*
 * Saves one track of a group and builds the preview name the track's file would be renamed to.
 * `saveGroupTrack` first skips read-only or unchanged tracks. Otherwise it builds an `apply`
 * callback and a set of update options from the group fields and settings, and hands both, with a
 * `GroupQuestions` answerer, to the engine's `updateTrack`. The callback writes the group's V1 and
 * V2 fields into the track, numbers the ISRC, takes title and track from the file name, then
 * copies V2 to V1. Afterwards at most one closing notice is asked, and `done` is taken from the
 * report.
 */
#include "app/group_track_update.h"

#include <QDate>
#include <QFileInfo>

#include "app/controls/latin_text.h"
#include "app/file_name_parser.h"
#include "app/preferences_controller.h"
#include "exchange/name_format.h"
#include "support/log.h"
#include "support/unicode_text.h"
#include "tag/fixed_text.h"
#include "tag/id3_tag.h"

namespace tagwr::app {
namespace {

// A null path gives an empty string; the stored bytes are read as UTF-8.
QString trackPathOf(const ID3Tag& track) {
  return track.path ? QString::fromUtf8(track.path.get()) : QString();
}

// Answers the engine's questions for a group: the verifications and the
// missing V2 change go to the user; the group never asks about lost 2.4
// fields (they are dropped, as a group save always did) nor about read-only
// tracks (they were skipped before).
class GroupQuestions : public UpdateQuestions {
 public:
  // Holds references only, so it must not outlive the `ask` and `job` of the `saveGroupTrack` call
  // that builds it.
  GroupQuestions(const AskQuestion& ask, const GroupTrackJob& job) : ask_(ask), job_(job) {}

  bool continueDespiteFieldLoss(const ID3Tag&, const char*) override { return true; }
  ReadOnlyAnswer readOnlyTrack(const ID3Tag&) override { return ReadOnlyAnswer::kSkipTrack; }
  bool acceptFailedV1Verification(const ID3Tag&) override {
    return yes(QStringLiteral("Verification of the updated V1 tag failed"), continueText());
  }
  bool acceptFailedV2Verification(const ID3Tag&) override {
    // With count 5, index 4 is the last track, so it gets the "ignore this?" wording; earlier
    // tracks get the "continue?" wording.
    const bool last = job_.index == job_.count - 1;
    return yes(QStringLiteral("Verification of the updated V2 tag failed"),
               last ? QStringLiteral("Please reload the track and check that the details are "
                                     "correct (see tagwr.log for more details). Would you like to "
                                     "ignore this?")
                    : continueText());
  }
  bool continueWithoutExpectedV2Change(const ID3Tag&) override {
    return yes(QStringLiteral("V2 tag check error"),
               QStringLiteral("The V2 tag should be changed before it is updated but it has not "
                              "been changed. Would you like to continue?"));
  }

 private:
  static QString continueText() {
    return QStringLiteral(
        "Please reload the track and check that the details are correct (see tagwr.log for more "
        "details). Would you like to continue?");
  }
  bool yes(const QString& title, const QString& text) {
    // Only button index 0 ("Yes") counts as agreement; "No" (index 1) or any other returned index
    // answers false.
    return ask_(Question{title, text, {QStringLiteral("Yes"), QStringLiteral("No")}, 0}) == 0;
  }
  const AskQuestion& ask_;
  const GroupTrackJob& job_;
};

// Title and track from the file name (the title-and-track box).
void takeTitleAndTrackFromFileName(ID3Tag& track, const GroupTrackJob& job,
                                   const GroupFields& fields, const GroupUpdateSettings& settings) {
  // A track without a path is parsed as an empty name.
  const std::string path = track.path ? track.path.get() : "";
  // The custom format is passed only for format type 1; every other type passes an empty format to
  // the parser.
  const std::string format = settings.fromFormatType == 1 ? settings.fromFormat.toStdString() : "";
  const FileNameFields parsed = parseFileName(path, format);
  // A parsed track of zero or below becomes 0, which the next lines store as the unset value.
  const int number = parsed.track > 0 ? parsed.track : 0;
  const QString title = QString::fromUtf8(parsed.title.value_or("").c_str());
  TagData& d = track.tagdata;
  d.track = number == 0 ? kUnsetNumber : static_cast<std::uint16_t>(number);
  if (track.ismp3) {
    // V1 keeps one byte, so only the low 8 bits survive: track 300 is stored as 44.
    track.v1data.track = number == 0 ? kUnsetV1Byte : static_cast<std::uint8_t>(number & 0xFF);
    // The V1 title is stored as ISO Latin-1 bytes copied into the fixed-size V1 field.
    const QByteArray latin = LatinText::createISOLatin1String(title, false).bytes;
    copyToField(track.v1data.title, latin.constData());
  }
  LatinText::toTagText(title, settings.allowUnicode, d.title);
  // The number of tracks is filled in from the group size only when the group does not set it and
  // the track has none; a group of 12 gives 12, capped at 65534.
  if (!fields.changed(GroupField::kV2Tracks) && d.tracks == kUnsetNumber && job.count > 0) {
    d.tracks = static_cast<std::uint16_t>(std::min(job.count, 65534));
  }
  // Marks the tags as changed so the engine writes them for every tag the group has enabled.
  if (track.ismp3 && fields.v1Present) track.v1changed = true;
  if (fields.v2Present) track.v2changed = true;
}

}  // namespace

// Takes one snapshot of every preference the group save and the rename preview use.
GroupUpdateSettings readGroupUpdateSettings(const PreferencesController& p) {
  GroupUpdateSettings s;
  s.removeApe = p.removeAPETag();
  s.moveToTrash = p.isMoveToTrashSet();
  s.rename = p.isRenameUpdateSet();
  s.utf8Names = p.isUTF8TrackNameSet();
  s.createFolder = p.isCreateFolderSet();
  s.addTrackNumber = p.isAddTrackNumberSet();
  s.dateTracks = p.isDateTracksSet();
  s.keepDates = p.isKeepFileDatesSet();
  s.trim = p.isTrimWhitespaceSet();
  s.replaceInGroup = p.isReplaceTagDataInGroupSet();
  s.groupReplaceType = p.getGroupReplaceTypeSet();
  s.tag2Version = p.getTag2SaveVersion();
  s.fromFormatType = p.getFromFileNameFormatType();
  s.fromFormat = p.getFromCustomFileNameFormat();
  s.toFormatType = p.getToFileNameFormatType();
  s.toFormat = p.getToCustomFileNameFormat();
  s.allowUnicode = p.allowUnicode();
  s.addPictureToEnd = p.isAddPicToEndSet();
  return s;
}

GroupTrackResult saveGroupTrack(ID3Tag& track, const GroupTrackJob& job, GroupFields& fields,
                                const GroupUpdateSettings& settings, const AskQuestion& ask) {
  GroupTrackResult result;
  // Returns before anything is logged or written, with the track counted as done and skipped.
  if (track.readonly || (!track.v1changed && !track.v2changed)) {
    result.done = true;
    result.skipped = true;
    return result;
  }
  const std::string path = trackPathOf(track).toStdString();
  // The count is shown from 1: index 2 of 10 logs "3 of 10".
  logMessage(kLogStatus, "Starting track update for %s (%d of %d)", path.c_str(), job.index + 1,
             job.count);

  // Clears these values before `apply` runs, so they stay empty unless the group's fields set them
  // again.
  if (settings.replaceInGroup) {
    track.v1data.track = kUnsetV1Byte;
    track.tagdata.lyrics.clear();
    track.tagdata.releasetime.reset();
    track.tagdata.recordtime.reset();
    track.tagdata.track = kUnsetNumber;
  }

  // Decided once here, so every call of `apply` for this track follows the same choice.
  const bool updateV1 = fields.updateV1();
  const bool updateV2 = fields.updateV2();
  // The engine calls this with the track it updates; it captures `fields`, `job` and `settings` by
  // reference, so it is valid only during this call.
  const ApplyChanges apply = [&](ID3Tag& t) {
    AppliedChanges applied;
    if (t.ismp3) {
      if (updateV1) {
        applyV1Fields(fields, t);
      } else if (job.v1Expected) {
        logMessage(kLogError, "The V1 tag has not been changed as expected");
      }
    }
    if (updateV2) {
      applyV2Fields(fields, t, {settings.allowUnicode, settings.addPictureToEnd});
      // The per-track ISRC is made only when numbering is on, the ISRC field is ticked, and its
      // text is longer than 7 characters; `job.index` picks the number.
      if (fields.numberIsrc && fields.changed(GroupField::kV2Isrc) &&
          fields[GroupField::kV2Isrc].size() > 7) {
        const QString isrc = numberedIsrc(fields[GroupField::kV2Isrc], job.index);
        t.setIsrc(isrc.toLatin1().constData());
      }
    } else if (job.v2Expected) {
      logMessage(kLogError,
                 "The V2 tag should be changed before it is updated but it has not been changed.");
      // Returns before the file-name and copy steps, and flags the missing change in the report's
      // applied changes.
      applied.expectedV2Missing = true;
      return applied;
    }
    // Runs after the V2 fields, so the file-name title and track replace the group's values.
    if (fields.titleTrackFromFile) takeTitleAndTrackFromFileName(t, job, fields, settings);
    // Runs last, so V1 also receives a title and track taken from the file name.
    if (t.ismp3 && fields.copyV2ToV1) {
      t.copyV2ToV1();
      t.v1data.enabled = true;
      t.v1changed = true;
      // `options.writeV1` is read before `apply` runs, so this only makes V1 writing take effect
      // for later tracks saved with the same `fields`.
      fields.v1Present = true;
    }
    return applied;
  };

  TrackUpdateOptions options;
  options.writeV1 = fields.v1Present;
  options.writeV2 = fields.v2Present;
  options.v1 = {
      .removeApe = settings.removeApe, .keepDates = settings.keepDates, .trim = settings.trim};
  options.v2 = {.trash = settings.moveToTrash,
                .version = settings.tag2Version,
                .keepDates = settings.keepDates,
                .trim = settings.trim,
                .replaceMode = settings.replaceInGroup ? 0 : settings.groupReplaceType};
  options.rename = settings.rename;
  options.renaming.trackPrefix = settings.addTrackNumber;
  options.renaming.datePrefix = settings.dateTracks;
  options.renaming.folder = settings.createFolder;
  options.renaming.utf8Names = settings.utf8Names;
  // Only format type 1 sets a custom naming format; other types leave the engine's default naming.
  if (settings.toFormatType == 1) options.renaming.format = settings.toFormat.toStdString();
  options.logSteps = true;

  GroupQuestions questions(ask, job);
  result.report = updateTrack(track, options, questions, apply);
  const UpdateNotice notice = updateNotice(result.report, track);
  // The closing notice is asked without buttons, and its answer is ignored.
  if (!notice.title.empty()) {
    ask(Question{QString::fromStdString(notice.title), QString::fromStdString(notice.text)});
  }
  logMessage(kLogStatus, "Finished updating");
  // A missing V2 change answered "Yes" ends as done with nothing written.
  const StepResult* expected = result.report.find(UpdateStep::kExpectedV2);
  // When the report has an expected-V2 step, that step alone decides `done`, and failures of other
  // steps are not counted.
  if (expected != nullptr) {
    result.done = !expected->failed();
    return result;
  }
  result.done = !result.report.failed();
  return result;
}

// Builds the name in this order: plan name, a two-digit number prefix, a date prefix, the file's
// suffix, then the folder. For example, name "Song", number 3, date prefix on, suffix "mp3" and
// folder "Album" give "Album/" + date as yyyyMMdd + "-03-Song.mp3".
QString renamedFileName(const ID3Tag& track, const GroupUpdateSettings& settings) {
  if (!settings.rename) return {};
  const std::optional<NamingPlan> plan =
      settings.toFormatType == 1
          ? formatNaming(track, settings.toFormat.toStdString(), settings.utf8Names)
          : defaultNaming(track, settings.addTrackNumber, settings.createFolder,
                          settings.utf8Names);
  // When the naming cannot produce a plan, no name is shown.
  if (!plan) return {};
  QString name = QString::fromUtf8(plan->name.c_str());
  if (plan->number > 0)
    name = QStringLiteral("%1-").arg(plan->number, 2, 10, QLatin1Char('0')) + name;
  if (settings.dateTracks) name = QDate::currentDate().toString(QStringLiteral("yyyyMMdd-")) + name;
  // A path with no suffix adds no dot.
  const QString suffix = QFileInfo(trackPathOf(track)).suffix();
  if (!suffix.isEmpty()) name += QLatin1Char('.') + suffix;
  if (!plan->folder.empty())
    name = QString::fromUtf8(plan->folder.c_str()) + QLatin1Char('/') + name;
  return name;
}

}  // namespace tagwr::app
