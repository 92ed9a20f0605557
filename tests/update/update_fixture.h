// Tracks and answers for the track update tests: an MP3 track with both
// tags in a scratch folder, opened the way an editor holds it, and a
// questions object that answers from a script and records what was asked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/unicode_text.h"
#include "tag/id3_tag.h"
#include "tests/tag/track_open_fixture.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"
#include "update/track_update.h"

namespace tagwr::testing {

// An ID3v2.3 tag titled `title`, 20 MPEG frames and an ID3v1 block.
inline Bytes mp3Track(const std::string& title = "Song") {
  return toBytes(TagBuilder(3, 0).frame("TIT2", text(0, title)).padding(6).bytes()) +
         mpegFrames(20) + v1Block("V1 " + title, 7);
}

// The track at `path`, opened with the write check and the full scan.
inline std::unique_ptr<ID3Tag> openedTrack(const std::string& path) {
  auto track = std::make_unique<ID3Tag>();
  track->open(path.c_str(), 0, {}, true);
  return track;
}

class ScriptedQuestions : public UpdateQuestions {
 public:
  bool fieldLoss = true;
  ReadOnlyAnswer readOnly = ReadOnlyAnswer::kTryAsIs;
  bool acceptV1 = false;
  bool acceptV2 = false;
  bool withoutV2Change = true;
  std::vector<std::string> asked;

  bool continueDespiteFieldLoss(const ID3Tag&, const char* field) override {
    asked.push_back(std::string("field loss: ") + field);
    return fieldLoss;
  }
  ReadOnlyAnswer readOnlyTrack(const ID3Tag&) override {
    asked.emplace_back("read only");
    return readOnly;
  }
  bool acceptFailedV1Verification(const ID3Tag&) override {
    asked.emplace_back("V1 verification");
    return acceptV1;
  }
  bool acceptFailedV2Verification(const ID3Tag&) override {
    asked.emplace_back("V2 verification");
    return acceptV2;
  }
  bool continueWithoutExpectedV2Change(const ID3Tag&) override {
    asked.emplace_back("expected V2");
    return withoutV2Change;
  }
};

// The steps of a report in order.
inline std::vector<UpdateStep> stepsOf(const UpdateReport& report) {
  std::vector<UpdateStep> steps;
  for (const StepResult& result : report.steps) steps.push_back(result.step);
  return steps;
}

// A change callback that sets the V2 title (and marks V2 changed).
inline ApplyChanges setV2Title(const std::string& title) {
  return [title](ID3Tag& track) {
    setNarrow(track.tagdata.title, title);
    track.tagdata.enabled = true;
    track.v2changed = true;
    return AppliedChanges{};
  };
}

}  // namespace tagwr::testing
