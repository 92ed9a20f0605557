// End-to-end tests of tracks that are not plain files: a FIFO, a folder or a
// device under a track's name (or under the name of an import source, an
// export or the output copy) is refused instead of hanging the run; links
// are repaired and moved so that they still lead to their file; tag values
// cannot move a track out of its folder; a temporary file left by a killed
// process goes at the next save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pipeline_fixture.h"
#include "support/temp_file.h"

namespace tagwr {
namespace {

using cmdtest::PipelineTest;
using cmdtest::ProcessRun;

class SpecialFiles : public PipelineTest {
 protected:
  // tagwrcmd killed after `seconds`: a run that hangs ends with status 137
  // from timeout(1) instead of blocking the test program.
  ProcessRun toolWithin(int seconds, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"timeout", "-s", "KILL", std::to_string(seconds),
                                     TAGWRCMD_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ProcessRun run = cmdtest::runProgram(
        argv, {{"TAGWR_LOG", file("tagwr.log")}, {"LANG", "C.UTF-8"}}, folder_.path());
    if (run.out.rfind(cmdtest::kRunHeader, 0) == 0) {
      run.out.erase(0, sizeof cmdtest::kRunHeader - 1);
    }
    return run;
  }

  static std::string titleLine(const std::string& dump) { return cmdtest::frameLine(dump, "TIT2"); }

  static std::vector<std::string> names(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name != "tagwr.log" && name != "save-journal") found.push_back(name);
    }
    return found;
  }

  bool isFifo(const std::string& name) const {
    struct stat status {};
    return lstat(file(name).c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
  }
};

TEST_F(SpecialFiles, FifoAsTrackOrSourceIsRefusedWithoutHanging) {
  addTrack("real.mp3");
  ASSERT_EQ(mkfifo(file("x.mp3").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(file("source.tdf").c_str(), 0600), 0);
  ASSERT_EQ(symlink("x.mp3", file("link.mp3").c_str()), 0);
  const std::vector<std::vector<std::string>> runs = {
      {"x.mp3"},
      {"-d", "x.mp3"},
      {"-ti", "Song", "x.mp3"},
      {"-ti", "Song", "link.mp3"},
      {"-rm2", "x.mp3"},
      {"-rm1", "x.mp3"},
      {"-check", "x.mp3"},
      {"-check", "fix", "x.mp3"},
      {"-csv", "out.csv", "x.mp3"},
      {"-xml", "out.xml", "x.mp3"},
      {"-export", "out.tdf", "x.mp3"},
      {"-ti", "Song", "-out", "copy.mp3", "x.mp3"},
      {"-import", "source.tdf", "real.mp3"},
  };
  for (const std::vector<std::string>& arguments : runs) {
    std::string shown;
    for (const std::string& a : arguments) shown += a + " ";
    SCOPED_TRACE(shown);
    const ProcessRun run = toolWithin(20, arguments);
    EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
    EXPECT_TRUE(isFifo("x.mp3"));
  }
  EXPECT_FALSE(exists("copy.mp3"));
}

TEST_F(SpecialFiles, FifoAsExportTargetOrOutputIsRefused) {
  addTrack("real.mp3");
  for (const char* name : {"out.csv", "out.xml", "out.jpg", "copy.mp3"}) {
    ASSERT_EQ(mkfifo(file(name).c_str(), 0600), 0);
  }
  ASSERT_EQ(toolWithin(20, {"-ti", "Song", "real.mp3"}).exitStatus, 0);
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  // Exports report their own "could not be written" code; -out a track
  // that cannot be opened.
  const Case cases[] = {
      {{"-csv", "out.csv", "real.mp3"}, 11},
      {{"-xml", "out.xml", "real.mp3"}, 11},
      {{"-ti", "Other", "-out", "copy.mp3", "real.mp3"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const ProcessRun run = toolWithin(20, c.arguments);
    EXPECT_EQ(run.exitStatus, c.status) << run.out << run.err;
  }
  EXPECT_TRUE(isFifo("out.csv"));
  EXPECT_TRUE(isFifo("copy.mp3"));
}

bool isLink(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

TEST_F(SpecialFiles, CheckFixRepairsTheLinkedFileAndSaysWhenItCannot) {
  ASSERT_EQ(mkdir(file("library").c_str(), 0700), 0);
  // Garbage inside the stream: the repair drops it with the frame before it.
  const std::string track = cmdtest::lameTrackBytes();
  const std::string damaged = track.substr(0, 4000) + std::string(300, 'Z') + track.substr(4000);
  write("library/song.mp3", damaged);
  ASSERT_EQ(symlink("library/song.mp3", file("link.mp3").c_str()), 0);
  ProcessRun run = toolWithin(60, {"-check", "fix", "link.mp3"});
  EXPECT_EQ(run.exitStatus, 4) << run.err;
  EXPECT_TRUE(isLink(file("link.mp3")));
  EXPECT_NE(read("library/song.mp3"), damaged);
  EXPECT_EQ(read("library/song.mp3.bak"), damaged);

  // An ID3v2 tag in front of nothing but garbage: nothing would be left.
  const std::string garbage =
      cmdtest::v23Tag(cmdtest::v23TextFrame("TIT2", "Noise")) + std::string(5000, 'Z');
  write("noise.mp3", garbage);
  run = toolWithin(60, {"-check", "fix", "noise.mp3"});
  EXPECT_EQ(run.exitStatus, 2) << run.err;
  EXPECT_NE(run.err.find("has been left as it is"), std::string::npos) << run.err;
  EXPECT_EQ(read("noise.mp3"), garbage);
  EXPECT_FALSE(exists("noise.mp3.bak"));
}

TEST_F(SpecialFiles, RelativeLinkStillLeadsToItsTrackAfterFiling) {
  ASSERT_EQ(mkdir(file("library").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(file("links").c_str(), 0700), 0);
  addTrack("library/song.mp3");
  ASSERT_EQ(symlink("../library/song.mp3", file("links/x.mp3").c_str()), 0);
  const ProcessRun run = toolWithin(60, {"links/x.mp3", "-ti", "Song", "-ar", "Band", "-al", "Live",
                                         "-tr", "5", "-folder", "-rename"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  const std::string moved = file("links/Band/Live/05-Song.mp3");
  EXPECT_TRUE(isLink(moved));
  EXPECT_FALSE(exists("links/x.mp3"));
  EXPECT_TRUE(testing::readBytes(moved) == read("library/song.mp3"));
  EXPECT_EQ(titleLine(dump("library/song.mp3")), "TIT2 enc=0 text=Song");
}

TEST_F(SpecialFiles, TagValuesKeepTheRenamedTrackInItsFolder) {
  ASSERT_EQ(mkdir(file("a").c_str(), 0700), 0);
  ASSERT_EQ(mkdir(file("a/b").c_str(), 0700), 0);
  // Tags as another program may have written them: the command line itself
  // takes no value that starts with "/".
  struct Case {
    std::string artist;
    std::string album;
    std::vector<std::string> arguments;
    std::string renamed;  // below a/b
  };
  const Case cases[] = {
      {"../../../escaped", "", {"-rename", "%A/%T"}, "_/_/_/escaped/Song.mp3"},
      {"/srv/x/deep", "", {"-rename", "%A/%T"}, "_/srv/x/deep/Song.mp3"},
      {"..", "..", {"-folder", "-rename"}, "_/_/Song.mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renamed);
    std::string frames =
        cmdtest::v23TextFrame("TIT2", "Song") + cmdtest::v23TextFrame("TPE1", c.artist);
    if (!c.album.empty()) frames += cmdtest::v23TextFrame("TALB", c.album);
    addTrack("a/b/x.mp3", cmdtest::v23Tag(frames));
    std::vector<std::string> arguments = {"a/b/x.mp3"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProcessRun run = toolWithin(60, arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    EXPECT_TRUE(exists("a/b/" + c.renamed));
    EXPECT_EQ(std::vector<std::string>{"a"}, names(folder_.path()));
  }
}

TEST_F(SpecialFiles, StaleTemporaryFileOfAKilledSaveGoesAtTheNextSave) {
  addTrack("x.mp3");
  write("x.mp3.t1", "a file of the user's that only looks like one");
  // A process that dies in the middle of a save, before it could clean up.
  const pid_t child = fork();
  if (child == 0) {
    TempFile temp = TempFile::createBeside(file("x.mp3"));
    const std::string bytes(1 << 20, 'x');
    temp.file().writeAll(bytes.data(), bytes.size());
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(exists("x.mp3.t0"));
  // Without user extended attributes a leftover cannot be told from a file
  // of the user's, and stays.
  if (setxattr(file("x.mp3.t1").c_str(), "user.probe", "1", 1, 0) != 0) {
    GTEST_SKIP() << "no user extended attributes in " << folder_.path() << ": "
                 << std::strerror(errno);
  }
  const ProcessRun run = toolWithin(60, {"-ti", "Song", "x.mp3"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_FALSE(exists("x.mp3.t0"));
  EXPECT_TRUE(exists("x.mp3.t1"));
  // The saved track carries no mark of the temporary file it was.
  char owner[32];
  EXPECT_LT(getxattr(file("x.mp3").c_str(), "user.tagwright.temp", owner, sizeof owner), 0);
  EXPECT_EQ(titleLine(dump("x.mp3")), "TIT2 enc=0 text=Song");
}

}  // namespace
}  // namespace tagwr
