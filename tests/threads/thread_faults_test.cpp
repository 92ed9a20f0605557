// A fault given to one thread stays that thread's: its call fails and gives
// its own message back, while a call on another thread at the same time
// uses the real file system and reports nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include "support/file_system.h"
#include "support/log.h"
#include "support/strings.h"
#include "tag/id3_tag.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/mpeg_frames.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using testing::ScratchFolder;

struct OpenOutcome {
  bool opened = false;
  std::string error;  // the last error the call logged
};

OpenOutcome openTrack(const std::string& path) {
  ThreadLogMessages messages;
  ID3Tag tag;
  OpenOutcome outcome;
  outcome.opened = tag.open(path.c_str(), 0, nullptr, false);
  outcome.error = messages.lastError();
  return outcome;
}

TEST(ThreadFaults, FailureAndMessageStayWithTheirThread) {
  ScratchFolder folder;
  const std::string first = folder.write("first.mp3", testing::mpegFrames(20));
  const std::string second = folder.write("second.mp3", testing::mpegFrames(20));
  FaultFileSystem faults;
  faults.arm({.kind = FsCall::kOpen, .nth = 1, .error = EACCES, .sticky = true});

  OpenOutcome failing;
  OpenOutcome working;
  std::thread faulty([&] {
    ThreadFileSystem scope(faults);
    failing = openTrack(first);
  });
  std::thread healthy([&] { working = openTrack(second); });
  faulty.join();
  healthy.join();

  EXPECT_FALSE(failing.opened);
  EXPECT_EQ("Failed to open the file '" + first +
                "' for reading (error: " + systemErrorText(EACCES) + ")",
            failing.error);
  EXPECT_TRUE(working.opened);
  EXPECT_EQ("", working.error);
  EXPECT_TRUE(faults.fired());
}

}  // namespace
}  // namespace tagwr
