/*
 * Tests runCommandLine on CommandLine values built in memory, and programDirectory. runCommandLine
 * calls a TrackPass once per track with the options and path. RecordingPass provides one that
 * records each path and returns prepared TrackPassResult values. This lets the tests check which
 * tracks ran and how their statuses, together with stopOnError, fileMissing and valueMissing,
 * become the returned exit status. Output goes to a CapturedOutput stream, which most cases expect
 * to stay empty.
 */
#include "cmd/tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmd/help.h"
#include "cmd/version.h"
#include "cmd_test_support.h"
#include "support/log.h"

namespace tagwr {
namespace {

using cmdtest::CapturedOutput;

// A stand-in for the pipeline that records the tracks it is given and
// answers with prepared results.
class RecordingPass {
 public:
  explicit RecordingPass(std::vector<TrackPassResult> results) : results_(std::move(results)) {}
  // The lambda captures this, so the RecordingPass must outlive every call through the returned
  // function.
  TrackPass function() {
    return [this](const ToolOptions&, const std::string& path) {
      // The result is picked by how many paths were visited before this call: the first call gets
      // results_[0]. Calls past the prepared list get a default TrackPassResult.
      TrackPassResult result =
          visited.size() < results_.size() ? results_[visited.size()] : TrackPassResult{};
      visited.push_back(path);
      return result;
    };
  }
  std::vector<std::string> visited;

 private:
  std::vector<TrackPassResult> results_;
};

CommandLine withTracks(TrackList tracks) {
  CommandLine commandLine;
  commandLine.tracks = std::move(tracks);
  return commandLine;
}

TEST(RunCommandLine, HelpPrintsVersionAndUsageAndProcessesNoTrack) {
  CommandLine commandLine = withTracks({"a.mp3"});
  // Help is printed even though a track is named; the track is never visited and the status is 0.
  commandLine.options.helpWanted = 1;
  RecordingPass pass({});
  CapturedOutput out;
  EXPECT_EQ(runCommandLine(commandLine, out.stream(), pass.function()), 0);
  EXPECT_EQ(out.text(), versionLine() + usageText());
  EXPECT_TRUE(pass.visited.empty());
}

TEST(RunCommandLine, VersionAloneReportsThatNoTrackWasNamed) {
  CommandLine commandLine;
  commandLine.options.versionWanted = 1;
  CapturedOutput out;
  EXPECT_EQ(runCommandLine(commandLine, out.stream()), 0);
  EXPECT_EQ(out.text(), versionLine() + "No target track specified (use -h for help)\n");
}

TEST(RunCommandLine, StatusOfTheLastPassIsTheExitStatus) {
  struct Case {
    const char* what;
    std::vector<TrackPassResult> results;
    bool stopOnError;
    bool fileMissing;
    std::vector<std::string> visited;
    int status;
  };
  const std::vector<std::string> all = {"a", "b", "c"};
  // For example, statuses 0, 5, 0 with stopOnError visit a and b and return 5. Without
  // stopOnError, statuses 2, 0, 0 return 0. A true second member ends the run after that track.
  const std::vector<Case> cases = {
      {"all succeed", {{0, false}, {0, false}, {0, false}}, false, false, all, 0},
      {"earlier failure does not count",
       {{2, false}, {0, false}, {0, false}},
       false,
       false,
       all,
       0},
      {"last failure counts", {{0, false}, {0, false}, {7, false}}, false, false, all, 7},
      {"-e stops at the first failure",
       {{0, false}, {5, false}, {0, false}},
       true,
       false,
       {"a", "b"},
       5},
      {"a pass can end the run", {{0, true}, {0, false}, {0, false}}, false, false, {"a"}, 0},
      {"missing file turns success into 1",
       {{0, false}, {0, false}, {0, false}},
       false,
       true,
       all,
       1},
      {"missing file keeps a failure", {{0, false}, {0, false}, {4, false}}, false, true, all, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandLine commandLine = withTracks(all);
    commandLine.options.stopOnError = c.stopOnError ? 1 : 0;
    // fileMissing turns a final status of 0 into 1 but keeps a nonzero status.
    commandLine.fileMissing = c.fileMissing;
    RecordingPass pass(c.results);
    CapturedOutput out;
    EXPECT_EQ(runCommandLine(commandLine, out.stream(), pass.function()), c.status);
    EXPECT_EQ(pass.visited, c.visited);
    EXPECT_EQ(out.text(), "");
  }
}

TEST(RunCommandLine, MissingFileWithoutTracksIsAFailure) {
  CommandLine commandLine;
  commandLine.fileMissing = true;
  CapturedOutput out;
  EXPECT_EQ(runCommandLine(commandLine, out.stream()), 1);
  EXPECT_EQ(out.text(), "No target track specified (use -h for help)\n");
}

TEST(RunCommandLine, RefusedOptionValueTurnsSuccessIntoFailure) {
  for (bool named : {false, true}) {
    SCOPED_TRACE(named ? "with a track" : "without tracks");
    CommandLine commandLine;
    if (named) commandLine.tracks = {"a.mp3"};
    // A refused value still lets named tracks run; only a successful final status becomes 1.
    commandLine.valueMissing = true;
    RecordingPass pass({{0, false}});
    CapturedOutput out;
    EXPECT_EQ(runCommandLine(commandLine, out.stream(), pass.function()), 1);
    EXPECT_EQ(pass.visited.size(), named ? 1u : 0u);
  }
  CommandLine failed = withTracks({"a.mp3"});
  failed.valueMissing = true;
  RecordingPass pass({{7, false}});
  CapturedOutput out;
  EXPECT_EQ(runCommandLine(failed, out.stream(), pass.function()), 7);
}

TEST(RunCommandLine, MpegValueOptionsSilenceLogAndVerbosity) {
  for (int ToolOptions::*option : {&ToolOptions::showLength, &ToolOptions::showBitRate,
                                   &ToolOptions::showFrequency, &ToolOptions::showChannels}) {
    // The log level limit is global, so it is reset before each round and restored afterwards.
    // This keeps later tests from inheriting 0.
    logSetLevelLimit(3);
    CommandLine commandLine = withTracks({"a.mp3"});
    commandLine.options.verbosity = 2;
    // The pointer to member sets exactly one of the four show options in each round.
    commandLine.options.*option = 1;
    int seenVerbosity = -1;
    TrackPass pass = [&](const ToolOptions& options, const std::string&) {
      seenVerbosity = options.verbosity;
      return TrackPassResult{};
    };
    CapturedOutput out;
    runCommandLine(commandLine, out.stream(), pass);
    EXPECT_EQ(seenVerbosity, 0);
    EXPECT_EQ(logLevelLimit(), 0u);
  }
  logSetLevelLimit(3);
}

TEST(ProgramDirectory, IsTheTextBeforeTheLastSlash) {
  // The result is the text before the last slash, or empty when there is no slash, the slash is
  // first, or the argument is null.
  EXPECT_EQ(programDirectory("/usr/local/bin/tagwrcmd"), "/usr/local/bin");
  EXPECT_EQ(programDirectory("./tagwrcmd"), ".");
  EXPECT_EQ(programDirectory("/tagwrcmd"), "");
  EXPECT_EQ(programDirectory("tagwrcmd"), "");
  EXPECT_EQ(programDirectory(nullptr), "");
}

}  // namespace
}  // namespace tagwr
