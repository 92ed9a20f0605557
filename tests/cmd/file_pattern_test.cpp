/*
 * Tests expandFileArgument, which turns one command-line file argument into track paths appended
 * to a TrackList. It also tests bracketSafePattern, which wraps each [ and ] so the wildcard
 * matcher reads them literally. A scratch folder holds a fixed set of files, including a bracketed
 * name, a hidden name and a subfolder, and every test runs with it as the working folder. Matches
 * in the current folder come back with a ./ prefix, while matches elsewhere keep the argument's
 * folder. Failures are reported on the given stream and return a distinct ExpandResult.
 */
#include "cmd/file_pattern.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cmd_test_support.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using cmdtest::CapturedOutput;
using cmdtest::WorkingFolder;
using testing::ScratchFolder;

// Each bracket becomes a one-character set, [[] or []], while * and ? stay wildcards.
TEST(BracketSafePattern, BracketsStandForThemselves) {
  EXPECT_EQ(bracketSafePattern("Song [Live].mp3"), "Song [[]Live[]].mp3");
  EXPECT_EQ(bracketSafePattern("*?.mp3"), "*?.mp3");
  EXPECT_EQ(bracketSafePattern("]["), "[]][[]");
}

class FilePatternTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    for (const char* name : {"Song [Live].mp3", "Song L.mp3", "a.mp3", "b.aif", ".hidden.mp3"}) {
      folder_.write(name);
    }
    ASSERT_EQ(mkdir(folder_.file("sub").c_str(), 0700), 0);
    folder_.write("sub/c.mp3");
    // The working folder is switched only after the files exist, so relative arguments in every
    // test resolve against the scratch folder.
    working_ = std::make_unique<WorkingFolder>(folder_.path());
  }

  ScratchFolder folder_;
  std::unique_ptr<WorkingFolder> working_;
};

TEST_F(FilePatternTest, MatchesEntriesOfTheArgumentsFolder) {
  struct Case {
    std::string argument;
    std::vector<std::string> tracks;  // sorted; the folder's order is not fixed
  };
  // These rows show that * also matches names that start with a dot and that a lone [ or ] matches
  // itself. They also show that a doubled slash collapses and that a folder name is returned as a
  // track like any file.
  const std::vector<Case> cases = {
      {"*.mp3", {"./.hidden.mp3", "./Song L.mp3", "./Song [Live].mp3", "./a.mp3"}},
      {"Song [Live].mp3", {"./Song [Live].mp3"}},
      {"Song [*", {"./Song [Live].mp3"}},
      {"*]*", {"./Song [Live].mp3"}},
      {"Song ?.mp3", {"./Song L.mp3"}},
      {"?.*", {"./a.mp3", "./b.aif"}},
      {"sub/*.mp3", {"sub/c.mp3"}},
      {"sub//c.mp3", {"sub/c.mp3"}},
      {"sub", {"./sub"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    TrackList tracks;
    CapturedOutput out;
    EXPECT_EQ(expandFileArgument(c.argument, tracks, out.stream()), ExpandResult::kMatched);
    std::sort(tracks.begin(), tracks.end());
    EXPECT_EQ(tracks, c.tracks);
    // A successful match prints nothing.
    EXPECT_EQ(out.text(), "");
  }
}

TEST_F(FilePatternTest, AbsoluteArgumentKeepsItsFolder) {
  TrackList tracks;
  CapturedOutput out;
  std::string argument = folder_.path() + "/sub/c.mp3";
  EXPECT_EQ(expandFileArgument(argument, tracks, out.stream()), ExpandResult::kMatched);
  // An absolute argument comes back as written, without the ./ prefix.
  EXPECT_EQ(tracks, TrackList{argument});
}

TEST_F(FilePatternTest, AppendsAfterEarlierTracks) {
  TrackList tracks = {"first"};
  CapturedOutput out;
  expandFileArgument("a.mp3", tracks, out.stream());
  // New matches are appended, so earlier tracks keep their place.
  EXPECT_EQ(tracks, (TrackList{"first", "./a.mp3"}));
}

TEST_F(FilePatternTest, FolderEntriesDotAndDotDotAreNoTracks) {
  TrackList tracks;
  CapturedOutput out;
  expandFileArgument("*", tracks, out.stream());
  EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "./."), 0);
  EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "./.."), 0);
  // Six entries: the five files plus the sub folder.
  EXPECT_EQ(tracks.size(), 6u);
}

// A name that exists is that file, even when it reads as a pattern: a
// quoted 'star*.mp3' must not also pick up starX.mp3, and a backslash (an
// escape to the wildcard matcher) must not make the file unfindable.
TEST_F(FilePatternTest, AnExistingNameIsTakenAsItIs) {
  // These sit beside the fixture's files, so star*.mp3 read as a pattern would also match
  // starX.mp3, and q?.mp3 would also match qa.mp3.
  for (const char* name : {"star*.mp3", "starX.mp3", "back\\slash.mp3", "q?.mp3", "qa.mp3"}) {
    folder_.write(name);
  }
  struct Case {
    std::string argument;
    std::vector<std::string> tracks;
  };
  // sta?X.mp3 names no file, so it is matched as a pattern and finds only starX.mp3, because the
  // fourth character of star*.mp3 is * and not X.
  const std::vector<Case> cases = {
      {"star*.mp3", {"./star*.mp3"}},
      {"back\\slash.mp3", {"./back\\slash.mp3"}},
      {"q?.mp3", {"./q?.mp3"}},
      {"sub//c.mp3", {"sub/c.mp3"}},
      {folder_.path() + "/star*.mp3", {folder_.path() + "/star*.mp3"}},
      // Names that exist nowhere are still patterns.
      {"sta?X.mp3", {"./starX.mp3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    TrackList tracks;
    CapturedOutput out;
    EXPECT_EQ(expandFileArgument(c.argument, tracks, out.stream()), ExpandResult::kMatched);
    EXPECT_EQ(tracks, c.tracks);
    EXPECT_EQ(out.text(), "");
  }
}

TEST_F(FilePatternTest, NothingFoundIsReported) {
  struct Case {
    std::string argument;
    ExpandResult result;
    std::string output;
  };
  // A pattern with no match names its last part and the folder searched: the absolute working
  // folder when the argument has no folder, or the folder as written. A missing folder, or a file
  // used as a folder, reports the whole argument. An empty last part reports nothing.
  const std::vector<Case> cases = {
      {"nothing*.mp3", ExpandResult::kNoMatch,
       "No files were found matching 'nothing*.mp3' in '" + folder_.path() + "'\n"},
      {"sub/none.mp3", ExpandResult::kNoMatch,
       "No files were found matching 'none.mp3' in 'sub'\n"},
      {"missing/x.mp3", ExpandResult::kFolderNotFound,
       "Failed to find the file using 'missing/x.mp3'\n"},
      {"a.mp3/x", ExpandResult::kFolderNotFound, "Failed to find the file using 'a.mp3/x'\n"},
      {"sub/", ExpandResult::kEmptyName, ""},
      {"", ExpandResult::kEmptyName, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    TrackList tracks;
    CapturedOutput out;
    EXPECT_EQ(expandFileArgument(c.argument, tracks, out.stream()), c.result);
    // No failure adds a track.
    EXPECT_TRUE(tracks.empty());
    EXPECT_EQ(out.text(), c.output);
  }
}

}  // namespace
}  // namespace tagwr
