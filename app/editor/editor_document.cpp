/*
 * Builds a single-track editor on the preferences' Dialogs, with a Qt media player when play
 * controls are set, opens the track, and gives the controller to a window that deletes itself on
 * close.
 */
#include "app/editor/editor_document.h"

#include "app/editor/editor_window.h"
#include "app/editor/id3_tag_controller.h"
#include "app/preferences_controller.h"

namespace tagwr::app {

EditorWindow* openEditorWindow(const QString& path, PreferencesController& preferences) {
  auto* controller = new ID3TagController(
      preferences.dialogs(), preferences,
      preferences.isShowPlayControlsSet() ? makeQtMediaPlayer() : std::unique_ptr<MediaPlayer>());
  // The controller has no parent yet, so a failed open deletes it here.
  if (!controller->openTrack(path)) {
    delete controller;
    return nullptr;
  }
  auto* window = new EditorWindow(*controller);
  // The controller goes with the window, after the window's widgets.
  controller->setParent(window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  return window;
}

}  // namespace tagwr::app
