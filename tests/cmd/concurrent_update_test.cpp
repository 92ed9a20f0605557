// Two tagwrcmd processes changing one track at the same moment: the second
// waits for the first and applies its change on top, so every change that
// reported success is in the file afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pipeline_fixture.h"

namespace tagwr {
namespace {

using cmdtest::frameLine;
using cmdtest::PipelineTest;

// Rounds per test: without the lock nearly every round loses a change, so a
// few dozen rounds show it for certain.
constexpr int kRounds = 30;

class ConcurrentUpdate : public PipelineTest {
 protected:
  // Starts tagwrcmd in the test folder, its output thrown away.
  pid_t start(const std::vector<std::string>& arguments) {
    const std::string log = file("tagwr.log");
    const pid_t child = fork();
    if (child == 0) {
      std::vector<std::string> argv = {TAGWRCMD_PATH};
      argv.insert(argv.end(), arguments.begin(), arguments.end());
      std::vector<char*> pointers;
      for (std::string& argument : argv) pointers.push_back(argument.data());
      pointers.push_back(nullptr);
      const int devNull = open("/dev/null", O_WRONLY);
      if (devNull < 0 || chdir(folder_.path().c_str()) != 0) _exit(126);
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
      setenv("TAGWR_LOG", log.c_str(), 1);
      execv(pointers[0], pointers.data());
      _exit(127);
    }
    return child;
  }

  // The exit status of `child`, -1 when it did not exit normally.
  static int finish(pid_t child) {
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  std::string textOf(const std::string& dump, const std::string& id) {
    const std::string line = frameLine(dump, id);
    const std::size_t at = line.find("text=");
    return at == std::string::npos ? "" : line.substr(at + 5);
  }
};

TEST_F(ConcurrentUpdate, TwoFieldsSetAtOnceBothLand) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    addTrack("x.mp3");
    const std::string title = "Title " + std::to_string(round);
    const std::string album = "Album " + std::to_string(round);
    const pid_t first = start({"-ti", title, "x.mp3"});
    const pid_t second = start({"-al", album, "x.mp3"});
    ASSERT_EQ(finish(first), 0);
    ASSERT_EQ(finish(second), 0);
    const std::string tags = dump("x.mp3");
    ASSERT_EQ(textOf(tags, "TIT2"), title) << tags;
    ASSERT_EQ(textOf(tags, "TALB"), album) << tags;
  }
}

TEST_F(ConcurrentUpdate, RemovalBesideAnUpdateIsNeverUndone) {
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    addTrack("x.mp3", cmdtest::v23Tag(cmdtest::v23TextFrame("TALB", "Old")));
    const pid_t update = start({"-ti", "New", "x.mp3"});
    const pid_t removal = start({"-rm2", "x.mp3"});
    ASSERT_EQ(finish(update), 0);
    ASSERT_EQ(finish(removal), 0);
    // Removal last: no tag. Update last: a new tag with the title alone,
    // since the album went with the removed tag.
    const std::string tags = dump("x.mp3");
    if (tags != "no tag\n") {
      ASSERT_EQ(textOf(tags, "TIT2"), "New") << tags;
      ASSERT_EQ(frameLine(tags, "TALB"), "") << "the removal was undone:\n" << tags;
    }
  }
}

}  // namespace
}  // namespace tagwr
