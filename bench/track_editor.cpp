// The single-track editor on real tracks, offscreen: opening a track until
// its window is filled and drawn, stepping between the tracks a shared
// window holds, and saving a changed title through the editor.
//
//   track_editor open TRACK              best of 5 openings, in ms
//   track_editor step TRACK...           the tracks in one shared window;
//                                        every step, in ms (max, mean)
//   track_editor save TITLE TRACK...     the title saved into each track,
//                                        one editor per track, in s, with the
//                                        tool's save options (no trash, no
//                                        file icon)
//   track_editor save-defaults TITLE TRACK...
//                                        the same on the default settings
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include <QApplication>

#include "app/dialogs.h"
#include "app/editor/editor_window.h"
#include "app/editor/id3_tag_controller.h"
#include "app/preferences_controller.h"
#include "support/log.h"

namespace {

using Clock = std::chrono::steady_clock;
using tagwr::app::EditorWindow;
using tagwr::app::Field;
using tagwr::app::ID3TagController;
using tagwr::app::PreferencesController;

class SilentDialogs : public tagwr::app::Dialogs {
 public:
  int ask(const tagwr::app::Question& q) override { return q.defaultButton; }
  QStringList openFiles(const tagwr::app::FilePanel&, bool) override { return {}; }
  QString openFolder(const tagwr::app::FilePanel&) override { return {}; }
  QString saveFile(const tagwr::app::FilePanel&) override { return {}; }
};

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int openTrack(PreferencesController& prefs, SilentDialogs& dialogs, const char* path) {
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const auto start = Clock::now();
    ID3TagController controller(dialogs, prefs);
    if (!controller.openTrack(QString::fromLocal8Bit(path))) return 1;
    EditorWindow window(controller);
    window.show();
    QApplication::processEvents();
    window.grab();  // drawn, not only laid out
    best = std::min(best, millisecondsSince(start));
  }
  std::printf("open %.1f ms\n", best);
  return 0;
}

int stepTracks(PreferencesController& prefs, SilentDialogs& dialogs, int count, char** paths) {
  ID3TagController controller(dialogs, prefs);
  controller.setSingleEditWindow(true);
  for (int i = 0; i < count; ++i) controller.addFile(QString::fromLocal8Bit(paths[i]));
  EditorWindow window(controller);
  window.show();
  QApplication::processEvents();
  std::vector<double> steps;
  for (int round = 0; round < 3; ++round) {
    for (int i = 1; i < controller.heldTracks(); ++i) {
      const auto start = Clock::now();
      controller.nextTrack();
      QApplication::processEvents();
      window.grab();
      steps.push_back(millisecondsSince(start));
    }
    controller.setTagFromPosition(0);
  }
  double sum = 0;
  for (double step : steps) sum += step;
  std::printf("step %d tracks max %.1f ms mean %.1f ms\n", controller.heldTracks(),
              *std::max_element(steps.begin(), steps.end()), sum / steps.size());
  return 0;
}

int saveTitles(PreferencesController& prefs, SilentDialogs& dialogs, const char* title, int count,
               char** paths) {
  const auto start = Clock::now();
  double opening = 0;
  for (int i = 0; i < count; ++i) {
    const auto opened = Clock::now();
    ID3TagController controller(dialogs, prefs);
    if (!controller.openTrack(QString::fromLocal8Bit(paths[i]))) return 1;
    opening += millisecondsSince(opened);
    controller.setField(Field::kTitle, QString::fromLocal8Bit(title));
    controller.updateTag();
  }
  std::printf("save %d files %.3f s (opening %.3f s)\n", count, millisecondsSince(start) / 1000,
              opening / 1000);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  tagwr::logSetLevelLimit(0);
  SilentDialogs dialogs;
  // Settings of a scratch folder, all at their defaults.
  const QString folder = qEnvironmentVariable("TAGWR_BENCH_SETTINGS");
  PreferencesController prefs(dialogs, {folder + "/Tagwright.conf", folder});
  if (argc >= 3 && std::strcmp(argv[1], "open") == 0) return openTrack(prefs, dialogs, argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "step") == 0)
    return stepTracks(prefs, dialogs, argc - 2, argv + 2);
  if (argc >= 4 && std::strcmp(argv[1], "save-defaults") == 0)
    return saveTitles(prefs, dialogs, argv[2], argc - 3, argv + 3);
  if (argc >= 4 && std::strcmp(argv[1], "save") == 0) {
    prefs.store().setValue(tagwr::app::keys::kMoveToTrash, false);
    prefs.store().setValue(tagwr::app::keys::kSetFileIcon, 0);
    return saveTitles(prefs, dialogs, argv[2], argc - 3, argv + 3);
  }
  std::fprintf(stderr, "usage: track_editor open TRACK | step TRACK... | save TITLE TRACK...\n");
  return 2;
}
