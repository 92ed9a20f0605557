// Updates of different tracks on different threads at once, the way the
// group editor's worker and a single-track save may overlap. Built with
// ThreadSanitizer by ./test, where a data race in the engine (the log, the
// temporary names, the file system seam) fails the run.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/unicode_text.h"
#include "tag/fixed_text.h"
#include "tests/update/update_fixture.h"
#include "update/track_update.h"

namespace tagwr {
namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 3;

struct Outcome {
  bool failed = false;
  std::string path;
};

// Round after round: change both tags, save them and rename the file from
// its new title.
Outcome updateRepeatedly(const std::string& path, int thread) {
  Outcome outcome;
  outcome.path = path;
  for (int round = 0; round < kRounds; ++round) {
    auto track = testing::openedTrack(outcome.path);
    const std::string title =
        "Thread " + std::to_string(thread) + " round " + std::to_string(round);
    TrackUpdateOptions options;
    options.rename = true;
    options.renaming.trackPrefix = false;
    options.logSteps = true;
    testing::ScriptedQuestions questions;
    const UpdateReport report = updateTrack(*track, options, questions, [&](ID3Tag& t) {
      setNarrow(t.tagdata.title, title);
      copyToField(t.v1data.title, title);
      t.setChanged(true, true);
      return AppliedChanges{};
    });
    if (report.failed() || track->path == nullptr) {
      outcome.failed = true;
      return outcome;
    }
    outcome.path = track->path.get();
  }
  return outcome;
}

TEST(ConcurrentUpdate, FourThreadsSaveFourTracks) {
  testing::ScratchFolder folder;
  std::vector<std::string> paths;
  for (int i = 0; i < kThreads; ++i) {
    paths.push_back(folder / ("track" + std::to_string(i) + ".mp3"));
    testing::writeBytes(paths.back(), testing::mp3Track("Start " + std::to_string(i)));
  }
  std::vector<Outcome> outcomes(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] { outcomes[i] = updateRepeatedly(paths[i], i); });
  }
  for (std::thread& thread : threads) thread.join();

  for (int i = 0; i < kThreads; ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(outcomes[i].failed);
    const std::string title =
        "Thread " + std::to_string(i) + " round " + std::to_string(kRounds - 1);
    EXPECT_EQ(folder / (title + ".mp3"), outcomes[i].path);
    auto saved = testing::openedTrack(outcomes[i].path);
    EXPECT_EQ(title, toUtf8(saved->tagdata.title));
    EXPECT_STREQ(title.substr(0, 30).c_str(), saved->v1data.title);
    EXPECT_EQ(20u, saved->frames);
  }
}

}  // namespace
}  // namespace tagwr
