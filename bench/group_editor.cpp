// The group editor on a generated group: loading N tracks and showing them in
// the track list, then updating the title of every track, with the main
// thread's longest busy spans between event-loop turns measured through the
// event dispatcher (awake -> aboutToBlock), and the peak resident memory.
//
//   group_editor FOLDER N [--write-only | --defaults]
//
// Writes N small MP3 tracks (an ID3v2.3 tag and 200 MPEG frames) into FOLDER
// and prints one line per phase:
//   load N files T s  busy-max M ms  busy-p99 P ms
//   update N files T s  busy-max M ms  busy-p99 P ms
//   peak-rss K KiB
// With --write-only it only writes the tracks (for the tool's run).
//
// The editor saves with the tool's save options (no copy of the original
// to the trash, so a tag of the same length is written in place behind the
// journal, as `tagwrcmd -ti` does) and logs as the tool does (warnings and
// errors, to a log file in FOLDER); --defaults keeps the preferences'
// defaults instead (the original goes to a trash inside FOLDER).
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTableView>

#include "app/dialogs.h"
#include "app/multiple_tag_controller.h"
#include "app/preferences_controller.h"
#include "support/log.h"
#include "tests/testing/mpeg_frames.h"

namespace {

using Clock = std::chrono::steady_clock;

// Answers every alert with its default button and never opens a panel.
class SilentDialogs : public tagwr::app::Dialogs {
 public:
  int ask(const tagwr::app::Question& q) override { return q.defaultButton; }
  QStringList openFiles(const tagwr::app::FilePanel&, bool) override { return {}; }
  QString openFolder(const tagwr::app::FilePanel&) override { return {}; }
  QString saveFile(const tagwr::app::FilePanel&) override { return {}; }
};

std::string id3v23Title(const std::string& title) {
  std::string frame = "TIT2";
  const std::uint32_t size = static_cast<std::uint32_t>(title.size() + 1);
  frame += {char(size >> 24), char(size >> 16), char(size >> 8), char(size), 0, 0, 0};
  frame += title;
  const std::uint32_t tagSize = static_cast<std::uint32_t>(frame.size() + 64);  // padding
  std::string tag = "ID3";
  tag += {3,
          0,
          0,
          char((tagSize >> 21) & 0x7F),
          char((tagSize >> 14) & 0x7F),
          char((tagSize >> 7) & 0x7F),
          char(tagSize & 0x7F)};
  return tag + frame + std::string(64, '\0');
}

// Busy spans of the main thread: from waking up (or the start of a phase)
// to going to sleep again (or the end of the phase).
class BusySpans {
 public:
  explicit BusySpans(QAbstractEventDispatcher* dispatcher) {
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] { open(); });
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { close(); });
  }
  // A phase starts: its own work on the main thread is busy time too.
  void start() {
    spans_.clear();
    open();
  }
  void close() {
    if (!open_) return;
    open_ = false;
    spans_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - awake_).count());
  }
  double max() const {
    return spans_.empty() ? 0 : *std::max_element(spans_.begin(), spans_.end());
  }
  double p99() const {
    if (spans_.empty()) return 0;
    std::vector<double> sorted = spans_;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  }
  std::size_t count() const { return spans_.size(); }

 private:
  void open() {
    if (open_) return;
    open_ = true;
    awake_ = Clock::now();
  }
  bool open_ = false;
  Clock::time_point awake_{};
  std::vector<double> spans_;
};

// Another thread asks the main thread for an answer every millisecond and
// keeps the longest wait: how long the main thread went without turning its
// event loop, whatever the dispatcher reports.
class PingLatency {
 public:
  explicit PingLatency(QObject* mainThreadObject) : target_(mainThreadObject) {
    thread_ = std::thread([this] {
      while (!stop_) {
        std::promise<void> answered;
        const auto sent = Clock::now();
        QMetaObject::invokeMethod(
            target_, [&answered] { answered.set_value(); }, Qt::QueuedConnection);
        answered.get_future().wait();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        double seen = max_.load();
        while (ms > seen && !max_.compare_exchange_weak(seen, ms)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      stopped_ = true;
    });
  }
  ~PingLatency() {
    stop_ = true;
    // The last ping needs one more turn of the event loop.
    while (!stopped_) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    thread_.join();
  }
  double takeMax() { return max_.exchange(0); }

 private:
  QObject* target_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> stopped_{false};
  std::atomic<double> max_{0};
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: group_editor FOLDER N\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string folder = argv[1];
  // The trash of the defaults run stays inside the scratch folder.
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder + "/data"));
  QApplication app(argc, argv);
  // The tool's log: warnings and errors, appended to a file.
  tagwr::logOpen(folder + "/tagwr.log", tagwr::LogSettings{tagwr::kLogWarning});
  tagwr::logSetEcho(nullptr);
  const int count = std::atoi(argv[2]);
  const std::string audio = tagwr::testing::mpegFrames(200);
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    const std::string path = folder + "/track" + std::to_string(i) + ".mp3";
    std::ofstream(path, std::ios::binary) << id3v23Title("Song " + std::to_string(i)) << audio;
    paths << QString::fromStdString(path);
  }

  const std::string mode = argc > 3 ? argv[3] : "";
  if (mode == "--write-only") return 0;

  SilentDialogs dialogs;
  tagwr::app::PreferencesController preferences(
      dialogs,
      {QString::fromStdString(folder + "/Tagwright.conf"), QString::fromStdString(folder)});
  preferences.store().setValue("Close window after update", false);
  if (mode != "--defaults") preferences.store().setValue("Move original to trash", false);
  tagwr::app::MultipleTagController editor(dialogs, preferences);
  QTableView list;
  list.setModel(&editor.trackList());
  list.resize(800, 600);
  list.show();
  BusySpans busy(QAbstractEventDispatcher::instance());
  PingLatency ping(&list);

  bool done = false;
  QObject::connect(&editor, &tagwr::app::MultipleTagController::loadingFinished,
                   [&] { done = true; });
  auto start = Clock::now();
  busy.start();
  ping.takeMax();
  editor.addTracks(paths);
  while (!done) app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  app.processEvents();  // the list drawn
  busy.close();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("load ping-max %.2f ms\n", ping.takeMax());
  std::printf("load %d files %.3f s  busy-max %.2f ms  busy-p99 %.2f ms  turns %zu\n",
              editor.trackCountInGroup(), seconds, busy.max(), busy.p99(), busy.count());

  // The window's refill from the group, which finishedUpdate runs on the
  // main thread: a check of the busy spans above.
  start = Clock::now();
  editor.initTagWindow();
  std::printf("refill %d files %.2f ms\n", editor.trackCountInGroup(),
              std::chrono::duration<double, std::milli>(Clock::now() - start).count());

  done = false;
  QObject::connect(&editor, &tagwr::app::MultipleTagController::updateFinished,
                   [&] { done = true; });
  editor.editField(tagwr::app::GroupField::kV2Title, "New title");
  start = Clock::now();
  busy.start();
  ping.takeMax();
  editor.updateTracks();
  while (!done) app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  app.processEvents();  // the list drawn
  busy.close();
  seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("update ping-max %.2f ms\n", ping.takeMax());
  std::printf("update %d files %.3f s  busy-max %.2f ms  busy-p99 %.2f ms  turns %zu\n", count,
              seconds, busy.max(), busy.p99(), busy.count());

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak-rss %ld KiB\n", usage.ru_maxrss);
  return 0;
}
