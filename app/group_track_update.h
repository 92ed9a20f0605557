// The update of one track of a group (the group editor's saveTag step):
// skip a read-only or unchanged track, clear the fields the group does not
// set, copy the window's fields into the track, number the ISRC, take title
// and track from the file name, copy the V2 details to V1, then save or
// remove the tags and rename through the engine's track update, and ask at
// most one closing alert.
//
// Threading: runs on the update's worker thread. It touches only the track
// it is given and the log; every question goes through `ask`, which the
// caller makes a blocking call to the main thread. The settings are read
// on the main thread before the update starts (the preference store belongs
// to the main thread), once for the whole group.
#pragma once

#include <functional>

#include <QString>

#include "app/dialogs.h"
#include "app/group_fields.h"
#include "update/track_update.h"

namespace tagwr {
class ID3Tag;
}

namespace tagwr::app {

class PreferencesController;

struct GroupUpdateSettings {
  bool removeApe = false;
  bool moveToTrash = false;
  bool rename = false;
  bool utf8Names = false;
  bool createFolder = false;
  bool addTrackNumber = true;
  bool dateTracks = false;
  bool keepDates = false;
  bool trim = false;
  bool replaceInGroup = false;
  int groupReplaceType = 0;
  int tag2Version = 0;
  int fromFormatType = 0;
  QString fromFormat;
  int toFormatType = 0;
  QString toFormat;
  bool allowUnicode = true;
  bool addPictureToEnd = false;
};
GroupUpdateSettings readGroupUpdateSettings(const PreferencesController& preferences);

// Asks one alert and returns the index of the button pressed.
using AskQuestion = std::function<int(const Question&)>;

struct GroupTrackJob {
  int index = 0;  // of the track in the group
  int count = 0;  // tracks in the group
  bool v1Expected = false;
  bool v2Expected = false;
};

struct GroupTrackResult {
  bool done = false;     // the track may be counted as done
  bool skipped = false;  // read-only or unchanged: nothing was written
  UpdateReport report;
};

// `fields` is the worker's copy of the window: the copy-V2-to-V1 step ticks
// its V1 enable box, as it ticks the window's.
GroupTrackResult saveGroupTrack(ID3Tag& track, const GroupTrackJob& job, GroupFields& fields,
                                const GroupUpdateSettings& settings, const AskQuestion& ask);

// The name the track's file gets from the renaming with `settings` (the
// track list's preview); empty when "Rename updated file" is off or the
// name cannot be made.
QString renamedFileName(const ID3Tag& track, const GroupUpdateSettings& settings);

}  // namespace tagwr::app
