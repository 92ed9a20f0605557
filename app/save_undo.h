// Undoing a track's last save from the desktop application: the old tag
// bytes the journal of in-place saves keeps for each save are put back.
//
// Threading: any thread; the journal locks itself.
#pragma once

#include <QString>

namespace tagwr::app {

// True when the journal holds a finished save of the file at `path` that is
// not undone yet.
bool canUndoLastSave(const QString& path);

struct SaveUndoResult {
  bool undone = false;
  QString message;  // why not, when not undone
};

// Undoes the last save of the file at `path` that is not undone yet;
// refused when the file changed since in any other way.
SaveUndoResult undoLastSaveOf(const QString& path);

}  // namespace tagwr::app
