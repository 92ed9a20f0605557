// Opening a track in its own editor window: the controller, the real media
// player and the window, owned by the window, which deletes itself (and the
// controller with it) when it closes.
//
// Threading: main thread only.
#pragma once

#include <QString>

namespace tagwr::app {

class EditorWindow;
class PreferencesController;

// Null (after the "Open failed" alert) when the track cannot be read.
EditorWindow* openEditorWindow(const QString& path, PreferencesController& preferences);

}  // namespace tagwr::app
