// The track update: the steps an editor's save and the tool's pass run, the
// questions in between, the renaming, the stop answer and the closing
// notice of the editors.
#include "update/track_update.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text_value.h"
#include "support/unicode_text.h"
#include "tag/fixed_text.h"
#include "tests/testing/read_only_path.h"
#include "tests/update/update_fixture.h"

namespace tagwr {
namespace {

using testing::openedTrack;
using testing::ScratchFolder;
using testing::ScriptedQuestions;
using testing::stepsOf;

std::string v2Title(const std::string& path) {
  return toUtf8(testing::openedTrack(path)->tagdata.title);
}

TEST(TrackUpdate, EditorSaveWritesBothTagsThenRenames) {
  ScratchFolder folder;
  const std::string path = folder / "song.mp3";
  testing::writeBytes(path, testing::mp3Track());
  auto track = openedTrack(path);
  TrackUpdateOptions options;
  options.rename = true;
  options.logSteps = true;
  ScriptedQuestions questions;
  std::vector<UpdateStep> heard;
  testing::LogCapture log;
  // The change callback edits the held object. setChanged(true, true) marks both tags, so both
  // save steps run. A default AppliedChanges lets the update go on. The second callback is told of
  // each step as it is recorded.
  const UpdateReport report = updateTrack(
      *track, options, questions,
      [](ID3Tag& t) {
        setNarrow(t.tagdata.title, "New Title");
        t.tagdata.track = 3;
        copyToField(t.v1data.title, "V1 New");
        t.setChanged(true, true);
        return AppliedChanges{};
      },
      [&](const StepResult& step) { heard.push_back(step.step); });

  // Order matters: V1 is saved before V2, the summary step follows the saves, and the renaming
  // comes last.
  const std::vector<UpdateStep> expected = {UpdateStep::kSaveV1, UpdateStep::kSaveV2,
                                            UpdateStep::kSaved, UpdateStep::kRename};
  EXPECT_EQ(expected, stepsOf(report));
  // The step listener hears exactly the steps the report keeps, in the same order.
  EXPECT_EQ(expected, heard);
  EXPECT_FALSE(report.failed());
  EXPECT_TRUE(questions.asked.empty());
  for (const char* line : {"Updating V1 tag...", "Updating V2 tag...", "Renaming track..."}) {
    EXPECT_TRUE(log.has(line)) << line << "\n" << log.all();
  }
  // The object follows its renamed file, which holds the saved values.
  const std::string renamed = track->path.get();
  EXPECT_NE(path, renamed);
  EXPECT_FALSE(testing::exists(path));
  EXPECT_EQ("New Title", v2Title(renamed));
  EXPECT_STREQ("V1 New", openedTrack(renamed)->v1data.title);
  // A fully successful update yields an empty notice title, so the editor has nothing to show.
  EXPECT_EQ("", updateNotice(report, *track).title);
}

// With both write options off, a track whose tags are marked changed has them removed instead. The
// report shows the two removal steps and then the summary, and the reread file has neither tag
// loaded.
TEST(TrackUpdate, EnableBoxOffRemovesTheChangedTag) {
  ScratchFolder folder;
  const std::string path = folder / "song.mp3";
  testing::writeBytes(path, testing::mp3Track());
  auto track = openedTrack(path);
  TrackUpdateOptions options;
  options.writeV1 = false;
  options.writeV2 = false;
  ScriptedQuestions questions;
  track->setChanged(true, true);
  // The empty change callback applies nothing. The changed flags set just above are what drive the
  // removal.
  const UpdateReport report = updateTrack(*track, options, questions, {});
  const std::vector<UpdateStep> expected = {UpdateStep::kRemoveV1, UpdateStep::kRemoveV2,
                                            UpdateStep::kSaved};
  EXPECT_EQ(expected, stepsOf(report));
  auto saved = openedTrack(path);
  EXPECT_FALSE(saved->v1loaded || saved->v2loaded);
}

// Each question: the answer that ends the update writes nothing; the other
// lets the save go on.
TEST(TrackUpdate, QuestionsDecideWhetherTheTrackIsWritten) {
  // `asked` is the exact list of questions, in order. `written` decides whether the file must hold
  // the new title or stay byte-identical to what it was before.
  struct Case {
    const char* name;
    std::function<void(ID3Tag&, TrackUpdateOptions&, ScriptedQuestions&)> setUp;
    std::vector<std::string> asked;
    UpdateStep endStep;  // the step that ends a declined update
    bool written;
    bool failed;
    const char* notStored = nullptr;  // the line of a field left out
  };
  // The 2.3 cases prompt a field-loss question. Declining ends at kFieldLoss with nothing written.
  // Accepting saves and adds a kNotStored line. A 2.4 tag asks nothing. The read-only flag is only
  // set on the object, so "tried as it is" can still write the file.
  const Case cases[] = {
      {"2.3 with a record time, declined",
       [](ID3Tag& t, TrackUpdateOptions& o, ScriptedQuestions& q) {
         t.setRecordTime("2001-02-03");
         o.v2.version = 3;
         q.fieldLoss = false;
       },
       {"field loss: Record time"},
       UpdateStep::kFieldLoss,
       false,
       false},
      {"2.3 with a release time, accepted",
       [](ID3Tag& t, TrackUpdateOptions& o, ScriptedQuestions&) {
         t.setReleaseTime("2001");
         // No answer is set, so the script's default of true accepts the loss.
         o.v2.version = 3;
       },
       {"field loss: Release time"},
       UpdateStep::kSaved,
       true,
       false,
       "The field 'Release time' is not stored in version 2.3 tags"},
      {"2.4 with a record time asks nothing",
       [](ID3Tag& t, TrackUpdateOptions& o, ScriptedQuestions& q) {
         t.setRecordTime("2001");
         o.v2.version = 4;
         // fieldLoss is false here, so any question would have stopped the save. The empty asked
         // list shows that none came.
         q.fieldLoss = false;
       },
       {},
       UpdateStep::kSaved,
       true,
       false},
      {"read-only, skipped",
       [](ID3Tag& t, TrackUpdateOptions&, ScriptedQuestions& q) {
         t.readonly = true;
         q.readOnly = ReadOnlyAnswer::kSkipTrack;
       },
       {"read only"},
       UpdateStep::kReadOnly,
       false,
       false},
      {"read-only, tried as it is",
       [](ID3Tag& t, TrackUpdateOptions&, ScriptedQuestions&) { t.readonly = true; },
       {"read only"},
       UpdateStep::kSaved,
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    const std::string path = folder / "song.mp3";
    testing::writeBytes(path, testing::mp3Track());
    // The original bytes are kept so that a declined update can be shown to leave the file
    // untouched.
    const std::string before = testing::readBytes(path);
    auto track = openedTrack(path);
    TrackUpdateOptions options;
    ScriptedQuestions questions;
    // setUp runs after the open, so the update sees the object's changed state (times, read-only
    // flag, version), not the file's.
    c.setUp(*track, options, questions);
    const UpdateReport report =
        updateTrack(*track, options, questions, testing::setV2Title("Changed"));
    EXPECT_EQ(c.asked, questions.asked);
    ASSERT_FALSE(report.steps.empty());
    EXPECT_EQ(c.endStep, report.steps.back().step);
    EXPECT_EQ(c.failed, report.failed());
    // A declined question counts as stopping early, not as a failure. Every case here has failed
    // false, so stoppedEarly must equal !written.
    EXPECT_EQ(!c.written && !c.failed, report.stoppedEarly());
    const StepResult* notStored = report.find(UpdateStep::kNotStored);
    // Only the accepted release-time case produces a kNotStored step. Where it appears, its
    // message is compared word for word.
    EXPECT_EQ(c.notStored != nullptr, notStored != nullptr);
    if (c.notStored != nullptr && notStored != nullptr) {
      EXPECT_EQ(c.notStored, notStored->message);
    }
    if (c.written) {
      EXPECT_EQ("Changed", v2Title(path));
    } else {
      EXPECT_EQ(before, testing::readBytes(path));
    }
  }
}

// This locks the file for real, with the immutable flag or mode 0444, so that opening marks the
// track read-only. Answering kMakeWritable must lift the lock, log that it did, and let the V2
// save go through.
TEST(TrackUpdate, ReadOnlyTrackMadeWritableOnRequest) {
  ScratchFolder folder;
  const std::string path = folder / "song.mp3";
  testing::writeBytes(path, testing::mp3Track());
  // Declared after the folder, so it is destroyed first. The lock is lifted and the mode restored
  // before ScratchFolder removes the folder.
  testing::ReadOnlyPath locked(path);
  // Where neither way takes effect (root on a file system without the flag), the test is skipped
  // rather than failed.
  if (!locked.effective()) GTEST_SKIP() << "no way to make a file read-only here";
  auto track = openedTrack(path);
  ASSERT_TRUE(track->readonly);
  ScriptedQuestions questions;
  questions.readOnly = ReadOnlyAnswer::kMakeWritable;
  testing::LogCapture log;
  const UpdateReport report =
      updateTrack(*track, TrackUpdateOptions{}, questions, testing::setV2Title("Changed"));
  EXPECT_FALSE(report.failed()) << log.all();
  EXPECT_TRUE(log.has("Removed the read only or locked state of the file '" + path + "'"));
  EXPECT_EQ("Changed", v2Title(path));
}

// The change callback reports that an expected V2 change is missing. Either answer leaves only the
// kExpectedV2 step and an untouched file. Only declining counts as a failure.
TEST(TrackUpdate, ExpectedV2ChangeMissingWritesNothing) {
  for (const bool goOn : {true, false}) {
    SCOPED_TRACE(goOn);
    ScratchFolder folder;
    const std::string path = folder / "song.mp3";
    testing::writeBytes(path, testing::mp3Track());
    const std::string before = testing::readBytes(path);
    auto track = openedTrack(path);
    ScriptedQuestions questions;
    questions.withoutV2Change = goOn;
    const UpdateReport report = updateTrack(*track, TrackUpdateOptions{}, questions, [](ID3Tag& t) {
      // Only V1 is marked changed, yet even that tag is not written after the question.
      t.v1changed = true;
      return AppliedChanges{.expectedV2Missing = true};
    });
    EXPECT_EQ(std::vector<UpdateStep>{UpdateStep::kExpectedV2}, stepsOf(report));
    EXPECT_EQ(!goOn, report.failed());
    EXPECT_EQ(before, testing::readBytes(path));
  }
}

// A picture the reader drops fails the read-back: the front end decides
// whether that counts as saved.
TEST(TrackUpdate, FailedVerificationCountsOnlyWhenAccepted) {
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    ScratchFolder folder;
    const std::string path = folder / "song.mp3";
    testing::writeBytes(path, testing::mp3Track());
    auto track = openedTrack(path);
    TrackUpdateOptions options;
    options.rename = true;
    ScriptedQuestions questions;
    questions.acceptV2 = accept;
    const UpdateReport report = updateTrack(*track, options, questions, [](ID3Tag& t) {
      const std::uint8_t notJpeg[] = {1, 2, 3, 4, 5};
      t.addPicture(notJpeg, sizeof notJpeg, "jpeg", false);
      t.v2changed = true;
      return AppliedChanges{};
    });
    // The V2 question is the only one asked. V1 is not marked changed, so no V1 verification comes
    // up.
    EXPECT_EQ(std::vector<std::string>{"V2 verification"}, questions.asked);
    const StepResult* v2 = report.find(UpdateStep::kSaveV2);
    ASSERT_NE(nullptr, v2);
    // The step keeps its failure code even when accepted. The message is compared verbatim, code
    // included.
    EXPECT_EQ(ID3Tag::kSaveNotVerified, v2->code);
    EXPECT_EQ("Failed to update the V2 tag data for '" + path + "' (7)", v2->message);
    // `accepted` records the answer. It decides whether the report counts as failed and whether
    // the renaming runs.
    EXPECT_EQ(accept, v2->accepted);
    EXPECT_EQ(!accept, report.failed());
    // Only a fully successful update renames.
    EXPECT_EQ(accept, report.find(UpdateStep::kRename) != nullptr);
    // A verification already answered is not reported again.
    EXPECT_EQ("", updateNotice(report, *track).title);
  }
}

// The editors stop after a failed V1 step; the tool goes on with V2.
TEST(TrackUpdate, FailedV1StepStopsV2UnlessAsked) {
  for (const bool v2After : {false, true}) {
    SCOPED_TRACE(v2After);
    ScratchFolder folder;
    const std::string path = folder / "song.mp3";
    testing::writeBytes(path, testing::mp3Track());
    auto track = openedTrack(path);
    TrackUpdateOptions options;
    // Off, as in the editors: V2 is never attempted after V1 fails. On, as in the tool: a kSaveV2
    // step follows anyway.
    options.v2AfterV1Failure = v2After;
    ScriptedQuestions questions;
    // An ID3v1 tag goes only into an MP3 file.
    track->ismp3 = false;
    const UpdateReport report = updateTrack(*track, options, questions, [](ID3Tag& t) {
      t.setChanged(true, true);
      return AppliedChanges{};
    });
    const StepResult* v1 = report.find(UpdateStep::kSaveV1);
    ASSERT_NE(nullptr, v1);
    EXPECT_TRUE(v1->failed());
    EXPECT_EQ(v2After, report.find(UpdateStep::kSaveV2) != nullptr);
    // Neither way reaches the summary step, and the notice says the original is unchanged.
    EXPECT_EQ(nullptr, report.find(UpdateStep::kSaved));
    const UpdateNotice notice = updateNotice(report, *track);
    EXPECT_EQ("Failed to update the tags", notice.title);
    EXPECT_EQ("Note: The original has not been changed.", notice.text);
  }
}

// With nothing marked changed and no change callback, the report holds a kNothingToSave step
// naming the path. The renaming still runs, and with trackPrefix off the name is the V2 title plus
// ".mp3", for example "Plain" becomes Plain.mp3.
TEST(TrackUpdate, NothingChangedIsReportedAndStillRenamed) {
  ScratchFolder folder;
  const std::string path = folder / "song.mp3";
  testing::writeBytes(path, testing::mp3Track("Plain"));
  auto track = openedTrack(path);
  TrackUpdateOptions options;
  options.rename = true;
  options.renaming.trackPrefix = false;
  options.renaming.reopen = true;
  ScriptedQuestions questions;
  const UpdateReport report = updateTrack(*track, options, questions, {});
  ASSERT_EQ(2u, report.steps.size());
  EXPECT_EQ(UpdateStep::kNothingToSave, report.steps[0].step);
  EXPECT_EQ("No changes are required for track '" + path + "'", report.steps[0].message);
  EXPECT_EQ(UpdateStep::kRename, report.steps[1].step);
  // The object now points at the new name.
  EXPECT_EQ(folder / "Plain.mp3", std::string(track->path.get()));
  EXPECT_TRUE(testing::exists(folder / "Plain.mp3"));
}

// A stop answer is honoured while nothing is written, and only then.
TEST(TrackUpdate, StopAnswerBeforeTheFirstWriteOnly) {
  // `stopAt` is the progress line on which the progress callback answers false.
  struct Case {
    const char* stopAt;
    bool v2Title;  // the V2 tag was saved
    bool cancelled;
  };
  for (const Case& c :
       {Case{"Updating V1 tag...", false, true}, Case{"Updating V2 tag...", true, false}}) {
    SCOPED_TRACE(c.stopAt);
    ScratchFolder folder;
    const std::string path = folder / "song.mp3";
    testing::writeBytes(path, testing::mp3Track());
    const std::string before = testing::readBytes(path);
    auto track = openedTrack(path);
    TrackUpdateOptions options;
    // Returning false only for the chosen line stops at that point. At the V1 line nothing has
    // been written yet, so the update is cancelled and the file stays byte-identical. At the V2
    // line V1 has already been written, so the stop is ignored and V2 is saved.
    options.progress = [&](const char* text, int) { return std::string(text) != c.stopAt; };
    ScriptedQuestions questions;
    const UpdateReport report = updateTrack(*track, options, questions, [](ID3Tag& t) {
      setNarrow(t.tagdata.title, "Changed");
      copyToField(t.v1data.title, "V1 Changed");
      t.setChanged(true, true);
      return AppliedChanges{};
    });
    EXPECT_EQ(c.cancelled, report.find(UpdateStep::kCancelled) != nullptr);
    EXPECT_EQ(c.cancelled, report.stoppedEarly());
    if (c.cancelled) {
      EXPECT_EQ(before, testing::readBytes(path));
    } else {
      EXPECT_EQ("Changed", v2Title(path));
    }
  }
}

TEST(TrackUpdate, ChangeStepCanEndTheUpdateOrBlockTheRenaming) {
  ScratchFolder folder;
  const std::string path = folder / "song.mp3";
  testing::writeBytes(path, testing::mp3Track());
  const std::string before = testing::readBytes(path);
  TrackUpdateOptions options;
  options.rename = true;
  ScriptedQuestions questions;
  {
    auto track = openedTrack(path);
    const UpdateReport report = updateTrack(*track, options, questions, [](ID3Tag& t) {
      t.v2changed = true;
      // proceed false ends the update before any step. The report stays empty and the file keeps
      // its bytes, even though V2 is marked changed.
      return AppliedChanges{.proceed = false};
    });
    EXPECT_TRUE(report.steps.empty());
    EXPECT_EQ(before, testing::readBytes(path));
  }
  auto track = openedTrack(path);
  const UpdateReport report = updateTrack(*track, options, questions, [](ID3Tag& t) {
    setNarrow(t.tagdata.title, "Changed");
    t.v2changed = true;
    // A non-zero code with a message is recorded as a kApplyChanges step. The save still goes on,
    // but the renaming is skipped even though rename is on.
    return AppliedChanges{.code = 5, .message = "no picture"};
  });
  ASSERT_NE(nullptr, report.find(UpdateStep::kApplyChanges));
  EXPECT_EQ("no picture", report.find(UpdateStep::kApplyChanges)->message);
  EXPECT_NE(nullptr, report.find(UpdateStep::kSaved));
  EXPECT_EQ(nullptr, report.find(UpdateStep::kRename));
  EXPECT_EQ("Changed", v2Title(path));
}

TEST(RemoveTags, RemovesThePresentTagsOnly) {
  ScratchFolder folder;
  const std::string path = folder / "song.mp3";
  testing::writeBytes(path, testing::mp3Track());
  auto track = openedTrack(path);
  std::vector<std::string> lines;
  // Each present tag gets a removal step before the summary. The listener's last line is the
  // summary's success message.
  const UpdateReport report =
      removeTags(*track, TagRemovalOptions{.removeV1 = true, .removeV2 = true},
                 [&](const StepResult& step) { lines.push_back(step.message); });
  const std::vector<UpdateStep> expected = {UpdateStep::kRemoveV1, UpdateStep::kRemoveV2,
                                            UpdateStep::kSaved};
  EXPECT_EQ(expected, stepsOf(report));
  EXPECT_EQ("Successfully removed the ID3 tag information", lines.back());
  auto removed = openedTrack(path);
  EXPECT_FALSE(removed->v1loaded || removed->v2loaded);
  // Nothing left: no step runs but the summary.
  EXPECT_EQ(std::vector<UpdateStep>{UpdateStep::kSaved},
            stepsOf(removeTags(*removed, TagRemovalOptions{.removeV1 = true, .removeV2 = true})));
}

TEST(UpdateNotice, NamesTheFirstFailureOfTheSave) {
  // Builds a bare step result. A code of 0 makes it a detail; any other code makes it a failure.
  const auto resultOf = [](UpdateStep step, int code) {
    StepResult result;
    result.step = step;
    result.code = code;
    result.kind = code == 0 ? StepKind::kDetail : StepKind::kFailure;
    return result;
  };
  const char* v2Note =
      "Note: The version 1 tag has been updated but the original version 2 has not been changed.";
  // Cases in order: a first failure at V1; a V2 failure after V1 succeeded, whose note says V1 was
  // updated; a V2 failure on an AIFF track; a rename failure after a good save; and all steps
  // succeeding, which gives an empty notice.
  const struct {
    std::vector<StepResult> steps;
    bool aiff;
    const char* title;
    const char* text;
  } cases[] = {
      {{resultOf(UpdateStep::kSaveV1, 2)},
       false,
       "Failed to update the tags",
       "Note: The original has not been changed."},
      {{resultOf(UpdateStep::kSaveV1, 0), resultOf(UpdateStep::kSaveV2, 3)},
       false,
       "Failed to update the version 2 tag",
       v2Note},
      {{resultOf(UpdateStep::kSaveV2, 8)},
       true,
       "Failed to update the version 2 tag",
       "Note: The original has not been changed."},
      {{resultOf(UpdateStep::kSaveV2, 0), resultOf(UpdateStep::kRename, kRenameFailed)},
       false,
       "Failed to change the file name",
       "Failed to rename the file to the track title or move it to a folder based on the track "
       "details."},
      {{resultOf(UpdateStep::kSaveV1, 0), resultOf(UpdateStep::kSaveV2, 0)}, false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // A fresh default tag for each case. Only isaiff varies, so the AIFF case alone can change the
    // wording.
    ID3Tag track;
    track.isaiff = c.aiff;
    const UpdateNotice notice = updateNotice(UpdateReport{c.steps}, track);
    EXPECT_EQ(c.title, notice.title);
    EXPECT_EQ(c.text, notice.text);
  }
}

}  // namespace
}  // namespace tagwr
