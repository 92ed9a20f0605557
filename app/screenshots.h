// Renders one window of the application into a PNG file, for the README's
// pictures (tools/screenshots runs it offscreen on an empty settings
// folder). The names:
//   "preferences", "preferences-<tab>"  the preferences window on a tab
//   "editor:TRACK"                      the single-track editor on TRACK
//   "group:FOLDER"                      the group editor on the tracks of
//                                       FOLDER, once they are loaded
//   "splash"                            the start window
//
// Threading: main thread, with the QApplication made.
#pragma once

#include <QString>

namespace tagwr::app {

// 0 when the picture was written; 1 when the window or the file could not
// be made; 2 for a name that names no window.
int takeScreenshot(const QString& name, const QString& output);

}  // namespace tagwr::app
