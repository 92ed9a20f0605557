// The single-track editor's answers to the questions of a track update:
// each one is an alert through Dialogs, with the editor's texts.
//
// Threading: main thread (the alerts).
#pragma once

#include <functional>

#include "update/track_update.h"

namespace tagwr::app {

class Dialogs;

class EditorAnswers : public UpdateQuestions {
 public:
  // `showWindow(false)` hides the editor's window and `showWindow(true)`
  // brings it back; may be empty (no window to hide).
  explicit EditorAnswers(Dialogs& dialogs, std::function<void(bool)> showWindow = {})
      : dialogs_(dialogs), showWindow_(std::move(showWindow)) {}

  // "Updating this track will result in the loss of the tag field '%s'":
  // "Yes" goes on, "No" ends the save with nothing written.
  bool continueDespiteFieldLoss(const ID3Tag& track, const char* field) override;
  // "Updating a read only or locked file": "Yes" makes the file writable,
  // "No" writes nothing.
  ReadOnlyAnswer readOnlyTrack(const ID3Tag& track) override;
  // "Yes" counts the failed V1 verification as a success.
  bool acceptFailedV1Verification(const ID3Tag& track) override;
  // Only tells, with the window hidden meanwhile: a V2 tag that did not
  // read back stays a failure.
  bool acceptFailedV2Verification(const ID3Tag& track) override;
  bool continueWithoutExpectedV2Change(const ID3Tag& track) override;

 private:
  Dialogs& dialogs_;
  std::function<void(bool)> showWindow_;
};

}  // namespace tagwr::app
