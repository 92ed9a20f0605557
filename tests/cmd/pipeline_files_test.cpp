// End-to-end tests of what a pass does with files: renaming and filing into
// folders, the output copy of -out, stopping after a failure with -e, and
// file names that a shell would mangle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pipeline_fixture.h"

namespace tagwr {
namespace {

using cmdtest::frameLine;
using cmdtest::PipelineTest;
using cmdtest::ProcessRun;

class PipelineFiles : public PipelineTest {
 protected:
  std::string titleOf(const std::string& name) {
    const std::string line = frameLine(dump(name), "TIT2");
    const std::size_t at = line.find("text=");
    return at == std::string::npos ? "" : line.substr(at + 5);
  }
};

TEST_F(PipelineFiles, RenameFromTags) {
  struct Case {
    std::vector<std::string> arguments;
    std::string renamed;
  };
  const std::vector<Case> cases = {
      {{"-ti", "Song", "-tr", "5", "-rename"}, "05-Song.mp3"},
      {{"-ti", "Song", "-rename"}, "Song.mp3"},
      {{"-ti", "Song", "-ar", "Band", "-al", "Live", "-tr", "5", "-folder", "-rename"},
       "Band/Live/05-Song.mp3"},
      {{"-ti", "Song", "-ar", "Band", "-rename", "%A - %T"}, "Band - Song.mp3"},
      {{"-ti", "Song", "-tr", "3", "-ts", "12", "-al", "Live", "-rename", "%L/%n %T"},
       "Live/03 Song.mp3"},
      {{"-ti", "Caf\xC3\xA9", "-rename", "utf8"}, "Caf\xC3\xA9.mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renamed);
    addTrack("track.mp3");
    // A file named right after -rename would be taken as its format.
    std::vector<std::string> arguments = {"track.mp3"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProcessRun run = tool(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_FALSE(exists("track.mp3"));
    EXPECT_TRUE(exists(c.renamed));
  }
}

TEST_F(PipelineFiles, RenameAloneAndItsFailures) {
  addTrack("a.mp3");
  ASSERT_EQ(tool({"-ti", "Song", "-tr", "1", "a.mp3"}).exitStatus, 0);
  // -folder alone only displays the track.
  ProcessRun run = tool({"-folder", "a.mp3"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.out.find("Track information for 'a.mp3'"), std::string::npos);
  EXPECT_TRUE(exists("a.mp3"));
  // -rename with nothing else renames without a report; an existing name is
  // never replaced.
  write("01-Song.mp3", "taken");
  run = tool({"a.mp3", "-rename"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(read("01-Song.mp3"), "taken");
  EXPECT_TRUE(exists("01-Song-1.mp3"));

  // No title: the default naming has no name.
  addTrack("untitled.mp3");
  ASSERT_EQ(tool({"-ar", "Band", "untitled.mp3"}).exitStatus, 0);
  run = tool({"untitled.mp3", "-rename"});
  EXPECT_EQ(run.exitStatus, 7);
  EXPECT_TRUE(exists("untitled.mp3"));
}

TEST_F(PipelineFiles, OutputCopyLeavesTheTrackAlone) {
  addTrack("in.mp3");
  const std::string original = read("in.mp3");
  ProcessRun run = tool({"-ti", "Copy", "-t", "V1 copy", "-out", "out.mp3", "in.mp3"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_EQ(read("in.mp3"), original);
  EXPECT_EQ(titleOf("out.mp3"), "Copy");
  EXPECT_EQ(cmdtest::readV1(file("out.mp3")).title, "V1 copy");

  // With -rename the copy is renamed, not the track.
  run = tool({"in.mp3", "-ti", "Renamed", "-out", "out.mp3", "-rename"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_TRUE(exists("Renamed.mp3"));
  EXPECT_FALSE(exists("out.mp3"));
  EXPECT_EQ(read("in.mp3"), original);

  // Two tracks into one output: the second replaces the first.
  addTrack("second.mp3");
  ASSERT_EQ(tool({"-ti", "Second", "second.mp3"}).exitStatus, 0);
  run = tool({"-co", "Note", "-out", "both.mp3", "in.mp3", "second.mp3"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(titleOf("both.mp3"), "Second");

  run = tool({"-ti", "X", "-out", "no/such/dir/out.mp3", "in.mp3"});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "Failed to create the output file 'no/such/dir/out.mp3' (2)\n");
  EXPECT_EQ(read("in.mp3"), original);
}

TEST_F(PipelineFiles, AnOutputCopyCutShortLeavesNoPartialFile) {
  addTrack("in.mp3");
  const std::string original = read("in.mp3");
  ASSERT_GT(original.size(), 8192u);
  // A file size limit of 4 KiB (with SIGXFSZ ignored) makes the copy fail
  // part way with EFBIG.
  ProcessRun run = cmdtest::runProgram({"/bin/sh", "-c", "ulimit -f 8; trap '' XFSZ; exec \"$0\" \"$@\"",
                               TAGWRCMD_PATH, "-ti", "X", "-out", "out.mp3", "in.mp3"},
                              {{"TAGWR_LOG", file("tagwr.log")}}, folder_.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.out.find("Failed to create the output file 'out.mp3' (27)\n"), std::string::npos)
      << run.out;
  EXPECT_FALSE(exists("out.mp3"));
  EXPECT_EQ(read("in.mp3"), original);
}

// An output name that is the track itself (the same path, another spelling
// of it, or a hard link to it) updates the track instead of emptying it.
TEST_F(PipelineFiles, OutputNamingTheTrackItselfUpdatesIt) {
  std::filesystem::create_directory(file("sub"));
  const std::vector<std::string> spellings = {"in.mp3", "./in.mp3", "sub/../in.mp3", "link.mp3"};
  for (const std::string& output : spellings) {
    SCOPED_TRACE(output);
    addTrack("in.mp3");
    std::filesystem::remove(file("link.mp3"));
    ASSERT_EQ(::link(file("in.mp3").c_str(), file("link.mp3").c_str()), 0);
    const ProcessRun run = tool({"-ti", "Same", "-out", output, "in.mp3"});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_EQ(titleOf("in.mp3"), "Same");
    const std::string bytes = read("in.mp3");
    EXPECT_EQ(bytes.substr(bytes.size() - cmdtest::lameTrackBytes().size()),
              cmdtest::lameTrackBytes());
  }
}

TEST_F(PipelineFiles, StopOnErrorAndExitStatus) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    bool firstTitled, secondTitled;
  };
  // "bad.mp3" cannot be opened; "notes.txt" is no track and is skipped; a
  // missing picture fails a pass that still saves its other fields.
  const std::vector<Case> cases = {
      {{"-ti", "T", "bad.mp3", "one.mp3"}, 0, true, false},
      {{"-ti", "T", "-e", "bad.mp3", "one.mp3"}, 1, false, false},
      {{"-ti", "T", "-e", "one.mp3", "bad.mp3"}, 1, true, false},
      {{"-ti", "T", "-e", "notes.txt", "one.mp3"}, 0, true, false},
      {{"-ti", "T", "-im", "missing.png", "one.mp3", "two.mp3"}, 5, true, true},
      {{"-ti", "T", "-im", "missing.png", "-e", "one.mp3", "two.mp3"}, 5, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    write("bad.mp3", std::string(3000, 'x'));
    write("notes.txt", "text");
    addTrack("one.mp3");
    addTrack("two.mp3");
    const ProcessRun run = tool(c.arguments);
    EXPECT_EQ(run.exitStatus, c.status) << run.out;
    EXPECT_EQ(titleOf("one.mp3") == "T", c.firstTitled);
    EXPECT_EQ(titleOf("two.mp3") == "T", c.secondTitled);
  }
}

// A save or removal that fails gives status 2 and leaves the track as it
// was. Every temporary name beside the track is taken, so no rewrite can
// start.
TEST_F(PipelineFiles, FailedSaveOrRemovalGivesStatus2) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"-ti", "New"}, "Failed to update the V2 tag data for './one.mp3' (3)\n"},
      {{"-rm2"}, "Failed to remove the V2 tag data for './one.mp3' (3)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    addTrack("one.mp3", cmdtest::v23Tag(cmdtest::v23TextFrame("TIT2", "Old")));
    addTrack("two.mp3");
    for (int i = 0; i < 100; ++i) write("one.mp3.t" + std::to_string(i), "");
    const std::string before = read("one.mp3");
    std::vector<std::string> arguments = c.arguments;
    for (const char* more : {"-e", "one.mp3", "two.mp3"}) arguments.push_back(more);
    const ProcessRun run = tool(arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    EXPECT_EQ(read("one.mp3"), before);
    // -e: the second track is not visited.
    EXPECT_EQ(read("two.mp3"), cmdtest::lameTrackBytes());
  }
}

TEST_F(PipelineFiles, NamesAShellWouldMangle) {
  const std::vector<std::string> names = {"with space.mp3",       "it's \"quoted\".mp3",
                                          "$HOME and $(cmd).mp3", "caf\xE9 latin1.mp3",
                                          "[bracket] *star?.mp3", "-dash.mp3"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    addTrack(name);
    // "-dash.mp3" would read as an option; a path with a folder does not.
    const std::string argument = name[0] == '-' ? "./" + name : name;
    ProcessRun run = tool({"-ti", "Odd", argument});
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_EQ(titleOf(name), "Odd");
    run = tool({"-d", argument});
    EXPECT_NE(run.out.find("Track information for '" + name + "'"), std::string::npos) << run.out;
    run = tool({"-export", name + ".tdf", argument});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(exists(name + ".tdf"));
  }
  // Renaming into such a name.
  addTrack("plain.mp3");
  const ProcessRun run = tool({"plain.mp3", "-ti", "A \"b\" $c [d]", "-rename"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_TRUE(exists("A \"b\" $c [d].mp3"));
}

}  // namespace
}  // namespace tagwr
