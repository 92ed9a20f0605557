// The update of one opened track, shared by the command-line tool and the
// desktop editors: apply the front end's changes, save or remove the ID3v1
// tag, save or remove the ID3v2 tag, rename the file. Each step yields a
// StepResult (its result code and the line a front end shows) that goes to
// the caller's sink as soon as the step ends and into the returned report;
// nothing is printed. Where the update needs a decision (a field the chosen
// tag version cannot hold, a read-only file, a failed verification, an
// expected change that did not happen) it asks the UpdateQuestions of the
// caller: the tool answers without asking anyone, the desktop application
// with a dialog.
//
// Files change only through the tag operations of ID3Tag (temporary file
// and rename for ID3v2, in place for the ID3v1 block). A stop answer of the
// progress callback is honoured only before the first file is changed, so a
// track is never left with one tag saved and the other not because of it.
//
// Threading: an update runs on the caller's thread and touches only the
// track it is given, the file system and the log. Updates of different
// tracks may run on different threads at once; one track must not be
// updated from two threads. The questions and the sink are called on the
// updating thread; a front end that answers from another thread (a dialog
// on the main thread) hands the question over and waits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/progress.h"
#include "tag/id3_tag.h"

namespace tagwr {

enum class UpdateStep {
  kApplyChanges,   // the front end's changes (its own code and message)
  kExpectedV2,     // the ID3v2 change the front end expected did not happen
  kFieldLoss,      // saving would lose a field the chosen version cannot hold
  kNotStored,      // a field the chosen version does not store (one per field)
  kReadOnly,       // the track is read-only or locked
  kNothingToSave,  // neither tag is marked changed
  kSaveV1,
  kRemoveV1,
  kSaveV2,
  kRemoveV2,
  kSaved,      // every save (or removal) succeeded
  kCancelled,  // the progress callback said stop before anything was written
  kRename,
};

// How a step is shown. The tool prints failures and notes always and
// details only when verbose.
enum class StepKind { kFailure, kNote, kDetail };

struct StepResult {
  UpdateStep step = UpdateStep::kApplyChanges;
  StepKind kind = StepKind::kNote;
  // The operation's own result code, 0 for success: V1Result for the ID3v1
  // steps, ID3Tag::SaveResult for the ID3v2 steps, RenameResult for kRename,
  // the front end's code for kApplyChanges.
  int code = 0;
  // A failed verification (code 7) that the front end accepted as success.
  bool accepted = false;
  // The line to show, without a line break; may be empty.
  std::string message{};

  bool failed() const { return kind == StepKind::kFailure && !accepted; }
};

// Result codes of the kRename step.
enum RenameResult : int {
  kRenameDone = 0,
  kRenameReopenFailed = 1,  // the saved track could not be opened again
  kRenameFailed = 2,        // renameTrack gave false
};

struct UpdateReport {
  std::vector<StepResult> steps;

  // The result of `step`, or null when the update did not reach it.
  const StepResult* find(UpdateStep step) const;
  // True when any step failed (an accepted verification does not count).
  bool failed() const;
  // True when the update stopped before writing anything without a failure:
  // a declined question, a skipped read-only track, a stop answer.
  bool stoppedEarly() const;
};

// What the front end answers about a read-only or locked track.
enum class ReadOnlyAnswer {
  kSkipTrack,     // write nothing; the update ends without a failure
  kMakeWritable,  // remove the read-only or locked state, then go on
  kTryAsIs,       // go on; the save fails if the file cannot be written
};

// The decisions an update asks for, one method per question. Each gets the
// track being updated; none may change it.
class UpdateQuestions {
 public:
  virtual ~UpdateQuestions() = default;

  // The ID3v2 tag is to be saved as version 2.3 but holds `field` (the
  // first of "Record time", "Release time", "Produced notice", "Mood" it
  // holds), which only 2.4 carries. False ends the update with nothing
  // written; true saves without it (kNotStored names each field left out).
  virtual bool continueDespiteFieldLoss(const ID3Tag& track, const char* field) = 0;
  // The track was found read-only or locked when it was opened.
  virtual ReadOnlyAnswer readOnlyTrack(const ID3Tag& track) = 0;
  // The saved ID3v1 (ID3v2) tag did not read back as written (code 7). True
  // counts the step as a success.
  virtual bool acceptFailedV1Verification(const ID3Tag& track) = 0;
  virtual bool acceptFailedV2Verification(const ID3Tag& track) = 0;
  // The front end expected to change the ID3v2 tag but its changes did not
  // touch it. Either answer writes nothing; true ends the update as done,
  // false as failed.
  virtual bool continueWithoutExpectedV2Change(const ID3Tag& track) = 0;
};

// What the front end's change step reports back.
struct AppliedChanges {
  // False ends the update here with nothing written (the tool's import
  // without a source, its MPEG value output).
  bool proceed = true;
  // Kept as the kApplyChanges result; a non-zero code is a failure that does
  // not stop the saves but does stop the renaming (the tool's picture that
  // could not be added). `message` is only reported, never printed here.
  int code = 0;
  std::string message{};
  // The front end meant to change the ID3v2 tag but did not.
  bool expectedV2Missing = false;
};

// Applies the front end's changes to the track (fields, copies between the
// tags, imports, numbering, names taken from the file name) and marks what
// must be saved with setChanged.
using ApplyChanges = std::function<AppliedChanges(ID3Tag& track)>;

// Receives each step result as soon as the step ends.
using StepSink = std::function<void(const StepResult& result)>;

struct RenameOptions {
  bool trackPrefix = true;  // the two-digit track number in front (default naming)
  bool datePrefix = false;  // today's date (YYYYMMDD-) in front
  bool folder = false;      // file the track under artist/album (default naming)
  bool utf8Names = false;   // take the tag texts as UTF-8
  std::string format{};     // empty: the default naming
  // Rename a track opened anew from the saved file (with the switches of the
  // updated one) rather than the updated object itself.
  bool reopen = false;
};

struct TrackUpdateOptions {
  // What a changed tag gets: written (true) or removed (false), the
  // desktop's V1/V2 enable boxes.
  bool writeV1 = true;
  bool writeV2 = true;
  // The ID3v2 step also runs after a failed ID3v1 step (the tool); the
  // editors stop there.
  bool v2AfterV1Failure = false;
  // Removing takes `removeApe` and `keepDates` of `v1`, `trash` and
  // `keepDates` of `v2`.
  V1SaveOptions v1{};   // `path` unused
  V2SaveOptions v2{};   // `outPath` unused
  bool rename = false;  // rename after a fully successful update
  RenameOptions renaming{};
  // Hold the track's lock (TrackLock) from the first write to the end of the
  // renaming. A caller that holds it already, since before it read the track
  // (the tool), leaves this off: a second lock of one process on one file
  // would wait for ever.
  bool lockTrack = true;
  // Log "Updating V1 tag...", "Updating V2 tag...", "Renaming track..." and
  // the failure lines (the desktop's log; the tool prints instead).
  bool logSteps = false;
  // Hears the three texts above with 0, 50 and 90 before each step; a stop
  // answer before the first file change ends the update (kCancelled).
  ProgressCallback progress{};
};

// Runs the update on the opened `track`: `apply` (may be empty), the
// expected-change and field-loss questions, the read-only question, then
// under the track's lock the ID3v1 step when `v1changed`, the fields the
// chosen version does not store and the ID3v2 step when `v2changed`, and
// the renaming when asked and nothing failed. When neither tag is changed the
// update reports kNothingToSave ("No changes are required for track '%s'")
// and still renames.
UpdateReport updateTrack(ID3Tag& track, const TrackUpdateOptions& options,
                         UpdateQuestions& questions, const ApplyChanges& apply,
                         const StepSink& sink = {});

// The tool's removal: the ID3v1 block when `removeV1` and the track has one
// (or an APE tag may be there: `v1.removeApe` on an MP3 track), the ID3v2
// tag when `removeV2` and the track has one. Results kRemoveV1, kRemoveV2
// ("Failed to remove the V1 tag data for '%s' (%d)") and kSaved
// ("Successfully removed the ID3 tag information") when neither failed.
struct TagRemovalOptions {
  bool removeV1 = false;
  bool removeV2 = false;
  V1RemoveOptions v1{};  // `path` unused
  V2RemoveOptions v2{};  // `path` unused
};
UpdateReport removeTags(ID3Tag& track, const TagRemovalOptions& options, const StepSink& sink = {});

// The closing alert of an editor's save, from the results of its update:
// a title and a text, or an empty title when there is nothing to report.
struct UpdateNotice {
  std::string title;
  std::string text;
};
UpdateNotice updateNotice(const UpdateReport& report, const ID3Tag& track);

// Answers that reproduce the tool: go on despite a lost field, try a
// read-only track as it is, accept no failed verification, and go on (as
// done) when an expected change is missing.
class ToolAnswers : public UpdateQuestions {
 public:
  bool continueDespiteFieldLoss(const ID3Tag&, const char*) override { return true; }
  ReadOnlyAnswer readOnlyTrack(const ID3Tag&) override { return ReadOnlyAnswer::kTryAsIs; }
  bool acceptFailedV1Verification(const ID3Tag&) override { return false; }
  bool acceptFailedV2Verification(const ID3Tag&) override { return false; }
  bool continueWithoutExpectedV2Change(const ID3Tag&) override { return true; }
};

}  // namespace tagwr
