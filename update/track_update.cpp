/*
 * Runs the update of one opened track as a sequence of steps and reports each step as a
 * StepResult. Recorder appends every result to the report and passes it to the caller's sink
 * immediately. Update::run applies the front end's changes, asks the questions, takes the track
 * lock, saves or removes each changed tag, then renames. The anyFailed_ and wrote_ fields carry
 * state between those steps. removeTags is a separate, question-free path, and updateNotice reads
 * a finished report to build an editor's closing alert.
 */
#include "update/track_update.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "exchange/file_naming.h"
#include "mpeg/track_info.h"
#include "support/file_info.h"
#include "support/log.h"
#include "support/save_journal.h"
#include "support/strings.h"
#include "support/track_lock.h"
#include "tag/field_ids.h"
#include "tag/version_limits.h"

namespace tagwr {
namespace {

// Result code of a tag step whose saved tag did not read back as written; finishTagStep asks the
// front end about it, and updateNotice treats it as already answered.
constexpr int kVerificationFailed = 7;

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Measures first, then writes: for "(%d)" with 7 the length is 3, the string gets 3 characters,
// and vsnprintf receives a buffer of 4 for its terminating null. A negative length (an encoding
// error) gives an empty string.
std::string formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // A va_list may be consumed only once, so the measuring call uses a copy and the real call keeps
  // the original.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  return text;
}

// Gives an empty string for a track without a path, so the %s conversions below never receive
// null.
const char* trackPath(const ID3Tag& track) { return track.path != nullptr ? track.path.get() : ""; }

// Collects the results and hands each to the sink as it comes.
class Recorder {
 public:
  // Holds the sink by reference, so the sink must outlive the Recorder; in updateTrack and
  // removeTags it is a parameter of the calling function.
  explicit Recorder(const StepSink& sink) : sink_(sink) {}

  // The returned reference points into the vector and is valid only until the next add, which may
  // reallocate it.
  const StepResult& add(StepResult result) {
    report_.steps.push_back(std::move(result));
    if (sink_) sink_(report_.steps.back());
    return report_.steps.back();
  }
  const StepResult& add(UpdateStep step, StepKind kind, int code, std::string message) {
    StepResult result;
    result.step = step;
    result.kind = kind;
    result.code = code;
    result.message = std::move(message);
    return add(std::move(result));
  }

  // Moves the report out, leaving the Recorder empty; each path through run and removeTags calls
  // it exactly once, as it returns.
  UpdateReport take() { return std::move(report_); }

 private:
  const StepSink& sink_;
  UpdateReport report_;
};

// One update of one track; see updateTrack.
class Update {
 public:
  Update(ID3Tag& track, const TrackUpdateOptions& options, UpdateQuestions& questions,
         const StepSink& sink)
      : track_(track), options_(options), questions_(questions), results_(sink) {}

  // A non-empty apply message with code 0 becomes a note, and a non-zero code becomes a failure
  // that still allows the saves.
  UpdateReport run(const ApplyChanges& apply) {
    int applyCode = 0;
    if (apply) {
      const AppliedChanges applied = apply(track_);
      applyCode = applied.code;
      if (applied.code != 0 || !applied.message.empty()) {
        results_.add(UpdateStep::kApplyChanges,
                     applied.code != 0 ? StepKind::kFailure : StepKind::kNote, applied.code,
                     applied.message);
      }
      if (!applied.proceed) return results_.take();
      // expectedChangeStep returns false for either answer, so a missing expected change always
      // ends the update here.
      if (applied.expectedV2Missing && !expectedChangeStep()) return results_.take();
    }

    const bool changed = track_.v1changed || track_.v2changed;
    if (changed && !questionsAllowSaving()) return results_.take();
    // One writer per track: from the first write to the end of the renaming
    // no other process (and no other update of this one) changes the file.
    // Taken after the questions, so that a dialog never holds it.
    std::optional<TrackLock> lock;
    // The optional is destroyed when run returns, so the lock covers the saves and the renaming.
    if (options_.lockTrack && track_.path != nullptr) lock.emplace(track_.path.get());
    // A save of this track that a crash interrupted is finished first.
    if (changed) recoverInterruptedWrites();
    // An unchanged track skips the questions and the saves but can still be renamed below.
    if (!changed) {
      results_.add(UpdateStep::kNothingToSave, StepKind::kNote, 0,
                   formatted("No changes are required for track '%s'", trackPath(track_)));
    } else if (!saveSteps()) {
      return results_.take();
    }

    // The renaming needs a zero apply code and no failed step. An accepted verification never sets
    // anyFailed_, so it does not block the renaming.
    if (options_.rename && applyCode == 0 && !anyFailed_) renameStep();
    return results_.take();
  }

 private:
  // Either answer writes nothing.
  bool expectedChangeStep() {
    const bool goOn = questions_.continueWithoutExpectedV2Change(track_);
    // The answer only picks the kind and code: true gives a note with code 0, false a failure with
    // code 1.
    results_.add(UpdateStep::kExpectedV2, goOn ? StepKind::kNote : StepKind::kFailure, goOn ? 0 : 1,
                 "The V2 tag should be changed before it is updated but it has not been changed.");
    return false;
  }

  // The field-loss and read-only questions; false ends the update before
  // anything was written.
  bool questionsAllowSaving() {
    // Only saving can lose fields. Removing the tag, or an unchanged V2 tag, skips the question.
    if (track_.v2changed && options_.writeV2) {
      const std::vector<FieldId> lost = fieldsNotStored(track_.tagdata, writtenVersion());
      // Only the first lost field is named in the question; kNotStored later lists each one.
      if (!lost.empty() && !questions_.continueDespiteFieldLoss(track_, fieldName(lost.front()))) {
        // The empty note is what stoppedEarly looks for.
        results_.add(UpdateStep::kFieldLoss, StepKind::kNote, 0, "");
        return false;
      }
    }
    if (!track_.readonly) return true;
    switch (questions_.readOnlyTrack(track_)) {
      case ReadOnlyAnswer::kTryAsIs:
        return true;
      case ReadOnlyAnswer::kSkipTrack:
        results_.add(UpdateStep::kReadOnly, StepKind::kNote, 0, "");
        return false;
      case ReadOnlyAnswer::kMakeWritable:
        break;
    }
    const char* path = trackPath(track_);
    // A failure here sets anyFailed_, so the report counts as failed rather than stopped early.
    if (!makeWritable(path)) {
      results_.add(
          UpdateStep::kReadOnly, StepKind::kFailure, 1,
          formatted("Could not remove the read only or locked state of the file '%s'.", path));
      anyFailed_ = true;
      return false;
    }
    logMessage(kLogStatus, "Removed the read only or locked state of the file '%s'", path);
    track_.readonly = false;
    return true;
  }

  // False when the update was stopped before the first write.
  bool saveSteps() {
    // Stays true when V1 is unchanged, so the V2 step is not held back.
    bool v1Ok = true;
    if (track_.v1changed) {
      if (!beforeWrite("Updating V1 tag...", 0)) return false;
      v1Ok = v1Step();
    }
    // A V1 failure skips V2 unless v2AfterV1Failure is set. A V1 verification the front end
    // accepted counts as success here.
    if (track_.v2changed && (v1Ok || options_.v2AfterV1Failure)) {
      // Once V1 was written, wrote_ is set, so a stop answer here is ignored and V2 is saved
      // anyway.
      if (!beforeWrite("Updating V2 tag...", 50)) return false;
      if (options_.writeV2) {
        // The save succeeds without them; the user hears which stay behind.
        for (const std::string& line : notStoredMessages(track_.tagdata, writtenVersion())) {
          results_.add(UpdateStep::kNotStored, StepKind::kNote, 0, line);
        }
      }
      v2Step();
    }
    // kSaved is added only when no step failed, including the read-only and tag steps.
    if (!anyFailed_) {
      results_.add(UpdateStep::kSaved, StepKind::kDetail, 0,
                   formatted("Successfully updated the %s tag information", "ID3"));
    }
    return true;
  }

  // The version saveV2 writes: 3 or 4 as chosen, else the one the fields
  // need.
  int writtenVersion() const {
    const int chosen = options_.v2.version;
    // For example, a chosen version of 2 or 0 falls back to autoVersion; 3 and 4 are kept as
    // given.
    return chosen == 3 || chosen == 4 ? chosen : track_.autoVersion();
  }

  bool v1Step() {
    int code;
    UpdateStep step;
    if (options_.writeV1) {
      V1SaveOptions save = options_.v1;
      // The copy leaves the caller's options untouched, and clearing path keeps a leftover value
      // from ever reaching saveV1.
      save.path = nullptr;
      code = track_.saveV1(save);
      step = UpdateStep::kSaveV1;
    } else {
      // With writeV1 off, a changed V1 tag is removed rather than saved.
      code =
          track_.removeV1({.removeApe = options_.v1.removeApe, .keepDates = options_.v1.keepDates});
      step = UpdateStep::kRemoveV1;
    }
    return finishTagStep(step, code, "V1");
  }

  void v2Step() {
    int code;
    UpdateStep step;
    if (options_.writeV2) {
      V2SaveOptions save = options_.v2;
      save.outPath = nullptr;
      code = track_.saveV2(save);
      step = UpdateStep::kSaveV2;
    } else {
      code = track_.removeV2({.trash = options_.v2.trash, .keepDates = options_.v2.keepDates});
      step = UpdateStep::kRemoveV2;
    }
    finishTagStep(step, code, "V2");
  }

  // Success is recorded as a detail with no message. For example, saveV2 returning 7 that the
  // front end accepts sets accepted; failed() is then false, ok is true, and anyFailed_ stays
  // clear.
  bool finishTagStep(UpdateStep step, int code, const char* which) {
    StepResult result;
    result.step = step;
    result.code = code;
    if (code == 0) {
      result.kind = StepKind::kDetail;
      results_.add(std::move(result));
      return true;
    }
    result.kind = StepKind::kFailure;
    result.message =
        formatted("Failed to update the %s tag data for '%s' (%d)", which, trackPath(track_), code);
    if (options_.logSteps) logMessage(kLogError, "%s", result.message.c_str());
    if (code == kVerificationFailed) {
      const bool isV1 = step == UpdateStep::kSaveV1 || step == UpdateStep::kRemoveV1;
      result.accepted = isV1 ? questions_.acceptFailedV1Verification(track_)
                             : questions_.acceptFailedV2Verification(track_);
    }
    // The reference from add is read before any later add.
    const bool ok = !results_.add(std::move(result)).failed();
    if (!ok) anyFailed_ = true;
    return ok;
  }

  void renameStep() {
    reportOnly("Renaming track...", 90);
    const RenameOptions& naming = options_.renaming;
    // An empty format string is passed on as null.
    const char* format = naming.format.empty() ? nullptr : naming.format.c_str();
    ID3Tag* target = &track_;
    std::unique_ptr<ID3Tag> reopened;
    // A reopened track copies the updated object's switches, so it reads the saved file the same
    // way.
    if (naming.reopen) {
      reopened = std::make_unique<ID3Tag>();
      reopened->ignoreaiffcorruption = track_.ignoreaiffcorruption;
      reopened->tagtype = track_.tagtype;
      reopened->allowunicode = track_.allowunicode;
      const std::string path = trackPath(track_);
      const bool opened = reopened->open(path.c_str(), kFullScanMode, {}, true);
      // A tag data file holds no audio; its tags are all there is to name.
      if (!opened && !(reopened->istdf && (reopened->v1loaded || reopened->v2loaded))) {
        results_.add(UpdateStep::kRename, StepKind::kFailure, kRenameReopenFailed, "");
        return;
      }
      target = reopened.get();
    }
    if (!renameTrack(*target, naming.trackPrefix, naming.datePrefix, naming.folder,
                     naming.utf8Names, format)) {
      results_.add(UpdateStep::kRename, StepKind::kFailure, kRenameFailed, "");
      return;
    }
    // The updated object follows its file.
    if (target != &track_) track_.path = duplicateText(target->path.get());
    results_.add(UpdateStep::kRename, StepKind::kDetail, kRenameDone, "");
  }

  // Before a tag step. A stop answer ends the update only while nothing has
  // been written; after that the track is finished rather than left with
  // one tag saved and the other not.
  bool beforeWrite(const char* text, int percent) {
    if (options_.logSteps) logMessage(kLogStatus, "%s", text);
    // wrote_ is set before the write itself, so every call after the first ignores a stop answer.
    if (!reportProgress(options_.progress, text, percent) && !wrote_) {
      results_.add(UpdateStep::kCancelled, StepKind::kNote, 0, "");
      return false;
    }
    wrote_ = true;
    return true;
  }

  // The renaming is one atomic step of its own; it is not stopped either.
  void reportOnly(const char* text, int percent) {
    if (options_.logSteps) logMessage(kLogStatus, "%s", text);
    // The stop answer is ignored.
    reportProgress(options_.progress, text, percent);
  }

  ID3Tag& track_;
  const TrackUpdateOptions& options_;
  UpdateQuestions& questions_;
  Recorder results_;
  // Set by any failed step that was not accepted; it suppresses kSaved and the renaming.
  bool anyFailed_ = false;
  // Set by the first beforeWrite that went on; after that, stop answers are ignored.
  bool wrote_ = false;
};

}  // namespace

// Returns the first match; for kNotStored, which can occur several times, that is the first field
// left out.
const StepResult* UpdateReport::find(UpdateStep step) const {
  for (const StepResult& result : steps) {
    if (result.step == step) return &result;
  }
  return nullptr;
}

bool UpdateReport::failed() const {
  for (const StepResult& result : steps) {
    if (result.failed()) return true;
  }
  return false;
}

// A failure takes precedence. For example, a declined expected change (kExpectedV2, failure) or a
// failed makeWritable is not reported as stopped early.
bool UpdateReport::stoppedEarly() const {
  if (failed()) return false;
  for (UpdateStep step : {UpdateStep::kFieldLoss, UpdateStep::kReadOnly, UpdateStep::kCancelled,
                          UpdateStep::kExpectedV2}) {
    if (find(step) != nullptr) return true;
  }
  return false;
}

UpdateReport updateTrack(ID3Tag& track, const TrackUpdateOptions& options,
                         UpdateQuestions& questions, const ApplyChanges& apply,
                         const StepSink& sink) {
  // The Update exists only for this call, so its references to the arguments never outlive them.
  return Update(track, options, questions, sink).run(apply);
}

// Uses no questions, no lock and no progress callback. A failed V1 removal does not prevent the V2
// removal.
UpdateReport removeTags(ID3Tag& track, const TagRemovalOptions& options, const StepSink& sink) {
  Recorder results(sink);
  bool failed = false;
  // An APE tag goes even when no ID3v1 block follows it.
  if (options.removeV1 && (track.v1loaded || (options.v1.removeApe && track.ismp3))) {
    const int code =
        track.removeV1({.removeApe = options.v1.removeApe, .keepDates = options.v1.keepDates});
    if (code != 0) {
      results.add(
          UpdateStep::kRemoveV1, StepKind::kFailure, code,
          formatted("Failed to remove the V1 tag data for '%s' (%d)", trackPath(track), code));
      failed = true;
    } else {
      results.add(UpdateStep::kRemoveV1, StepKind::kDetail, 0, "");
    }
  }
  // Nothing is done when no V2 tag was loaded.
  if (options.removeV2 && track.v2loaded) {
    const int code = track.removeV2({.trash = options.v2.trash, .keepDates = options.v2.keepDates});
    if (code != 0) {
      results.add(
          UpdateStep::kRemoveV2, StepKind::kFailure, code,
          formatted("Failed to remove the V2 tag data for '%s' (%d)", trackPath(track), code));
      failed = true;
    } else {
      results.add(UpdateStep::kRemoveV2, StepKind::kDetail, 0, "");
    }
  }
  if (!failed) {
    results.add(UpdateStep::kSaved, StepKind::kDetail, 0,
                "Successfully removed the ID3 tag information");
  }
  return results.take();
}

// Checks V1 first, then V2, then the renaming; the first problem found decides the notice.
UpdateNotice updateNotice(const UpdateReport& report, const ID3Tag& track) {
  // A declined verification was already answered by its own question.
  const auto settled = [](const StepResult* result) {
    // For example, a V2 save that returned 7 and was declined gives no notice for that tag.
    return result == nullptr || result->code == 0 || result->code == kVerificationFailed;
  };
  const StepResult* v1 = report.find(UpdateStep::kSaveV1);
  // The V1 result is either the save or the removal, whichever of the two ran.
  if (v1 == nullptr) v1 = report.find(UpdateStep::kRemoveV1);
  const StepResult* v2 = report.find(UpdateStep::kSaveV2);
  if (v2 == nullptr) v2 = report.find(UpdateStep::kRemoveV2);
  if (!settled(v1))
    return {"Failed to update the tags", "Note: The original has not been changed."};
  if (!settled(v2)) {
    return {"Failed to update the version 2 tag",
            track.isaiff ? "Note: The original has not been changed."
                         : "Note: The version 1 tag has been updated but the original version 2 "
                           "has not been changed."};
  }
  const StepResult* rename = report.find(UpdateStep::kRename);
  if (rename != nullptr && rename->failed()) {
    return {"Failed to change the file name",
            "Failed to rename the file to the track title or move it to a folder based on the "
            "track details."};
  }
  // An empty title tells the front end there is nothing to show.
  return {};
}

}  // namespace tagwr
