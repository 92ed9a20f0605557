// Runs the built tagwrcmd as a separate process, as a user would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cmd_test_support.h"
#include "expected_usage.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::readBytes;
using testing::ScratchFolder;

// Each run writes this header to its log. When the log opens, the header also starts standard
// output.
constexpr const char kHeader[] = "\n# Tagwright CMD Version 1.27.46 (1.21.91.359)\n";
constexpr const char kNoTrack[] = "No target track specified (use -h for help)\n";

struct ProcessResult {
  // Stays -1 when pipe or fork fails, or when the child does not end by a normal exit.
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// Runs tagwrcmd with `arguments` in `folder`, its log at `logPath`.
ProcessResult runTagwrcmd(const std::vector<std::string>& arguments, const std::string& folder,
                          const std::string& logPath) {
  ProcessResult result;
  // Standard error goes to a file rather than a second pipe, so the parent drains only one pipe
  // and reads the file after the child ends.
  std::string errPath = folder + "/stderr.txt";
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  pid_t child = fork();
  if (child == 0) {
    // argv is built in the child because execv takes non-const char pointers. The local string
    // copies stay alive until execv replaces the process.
    std::vector<char*> argv;
    std::string program = TAGWRCMD_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The file is opened before chdir, so a relative folder still names the same file the parent
    // reads later.
    int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // 126 marks a failed setup and 127 an execv that returned. Either code then shows as
    // exitStatus.
    if (chdir(folder.c_str()) != 0 || errFd < 0) _exit(126);
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    // Closing the originals leaves standard output as the child's only write end. The parent's
    // read then sees end of file once the child exits.
    close(pipeFds[0]);
    close(pipeFds[1]);
    close(errFd);
    // Set only in the child, this points the tool's log at logPath.
    setenv("TAGWR_LOG", logPath.c_str(), 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // Without closing its own write end, the parent's read would never return 0.
  close(pipeFds[1]);
  char buffer[4096];
  for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      // Interrupted reads are retried; any other error ends the loop, keeping what was read.
      if (errno == EINTR) continue;
      break;
    }
    result.out.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeFds[0]);
  int status = 0;
  // The child > 0 check skips waitpid when fork failed.
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  }
  result.err = readBytes(errPath);
  return result;
}

class ToolProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.ok()); }
  ProcessResult run(const std::vector<std::string>& arguments) {
    return runTagwrcmd(arguments, folder_.path(), logPath());
  }
  std::string logPath() const { return folder_.file("tagwr.log"); }

  ScratchFolder folder_;
};

TEST_F(ToolProcessTest, NoArgumentsPrintsVersionAndHelp) {
  ProcessResult result = run({});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out,
            std::string(kHeader) + cmdtest::kExpectedVersionLine + cmdtest::kExpectedUsage);
  // A run without options still writes exactly one header to the log.
  EXPECT_EQ(readBytes(logPath()), kHeader);
}

TEST_F(ToolProcessTest, VersionWithoutTrack) {
  for (const char* option : {"-ver", "/VER", "--version"}) {
    SCOPED_TRACE(option);
    ProcessResult result = run({option});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, std::string(kHeader) + cmdtest::kExpectedVersionLine + kNoTrack);
  }
}

TEST_F(ToolProcessTest, HelpWithTracksProcessesNone) {
  folder_.write("song.mp3", "not audio");
  for (const char* option : {"-h", "-?", "--help"}) {
    SCOPED_TRACE(option);
    ProcessResult result = run({"song.mp3", option});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out,
              std::string(kHeader) + cmdtest::kExpectedVersionLine + cmdtest::kExpectedUsage);
  }
  // Help stops the run before any track, so the named file keeps its bytes.
  EXPECT_EQ(readBytes(folder_.file("song.mp3")), "not audio");
}

TEST_F(ToolProcessTest, ExitStatusReflectsMissingFilesAndValues) {
  struct Case {
    std::vector<std::string> arguments;
    std::string messages;
    int exitStatus;
  };
  // Unknown options give exit status 0; only files that cannot be found and missing option values
  // give 1. After "--", "-ti" is treated as a file name.
  const std::vector<Case> cases = {
      {{"-xyz"}, "Unknown command xyz\n", 0},
      {{"--rt"}, "Unknown delete command rt\n", 0},
      {{"gone.mp3"}, "No files were found matching 'gone.mp3' in '" + folder_.path() + "'\n", 1},
      {{"-gone.mp3"}, "File not found -gone.mp3\n", 1},
      {{"nofolder/a.mp3"}, "Failed to find the file using 'nofolder/a.mp3'\n", 1},
      {{"-ti", "-5 dB"},
       "Unknown command ti\nMissing value for -ti ('-5 dB' is read as an option)\n"
       "Unknown command 5 dB\n",
       1},
      {{"--", "-ti"}, "No files were found matching '-ti' in '" + folder_.path() + "'\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages);
    ProcessResult result = run(c.arguments);
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(result.out, kHeader + c.messages + kNoTrack);
  }
}

TEST_F(ToolProcessTest, LogGetsOneHeaderPerRun) {
  run({"-ver"});
  run({"-d", "-vv"});
  // Both runs share the fixture's log file, and each appends exactly one header.
  EXPECT_EQ(readBytes(logPath()), std::string(kHeader) + kHeader);
}

// Without a log file the header goes to standard error only.
TEST_F(ToolProcessTest, UnopenableLogKeepsHeaderOffStandardOutput) {
  // The log's folder does not exist, so opening the log fails.
  ProcessResult result =
      runTagwrcmd({"-ver"}, folder_.path(), folder_.file("no/such/folder/tagwr.log"));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.out, std::string(cmdtest::kExpectedVersionLine) + kNoTrack);
  EXPECT_EQ(result.err, kHeader);
}

}  // namespace
}  // namespace tagwr
