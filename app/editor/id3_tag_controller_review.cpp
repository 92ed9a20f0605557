// The single-track editor's part in the application's review of unsaved
// tracks at quit, and the paste of copied tag data.
#include "app/editor/id3_tag_controller.h"
#include "app/preferences_controller.h"
#include "tag/id3_tag.h"

namespace tagwr::app {

void ID3TagController::askToUpdate(Continuation continuation) {
  const auto goOn = [&continuation](bool on) {
    if (continuation) continuation(on);
  };
  stopPlayback();
  if (!isChanged()) {
    goOn(true);
    return;
  }
  switch (askToSaveChanges()) {
    case SaveAnswer::kSave:
      // A save that failed (or was stopped by one of its questions) leaves
      // the edits in place; quitting then would lose them, so it stops.
      updateTag();
      goOn(!isChanged());
      return;
    case SaveAnswer::kDontSave:
      // Marked clean first so that the window's own close question does not
      // ask a second time.
      setChanged(false);
      emit closeRequested();
      goOn(true);
      return;
    case SaveAnswer::kCancel:
      goOn(false);
      return;
  }
}

void ID3TagController::pasteTagData(const ID3Tag& source, bool all) {
  ID3Tag* track = currentTrack();
  if (track == nullptr) return;
  // What was typed so far is kept unless the paste replaces it.
  updateTagData(*track);
  ImportOptions options;
  if (all) {
    options.all = true;
  } else {
    options.title = preferences().isCopyTitleSet();
    options.track = preferences().isCopyTrackSet();
    options.composer = preferences().isCopyComposerSet();
    options.origArtist = preferences().isCopyOriginalArtistSet();
  }
  track->importFrom(source, options);
  pictureIndex_ = 0;
  fillWindow();
  markChanged(source.ismp3, true);
}

}  // namespace tagwr::app
