/*
 * Exercises the process-wide logger. It opens a log at a temporary path, writes messages at chosen
 * levels and reads the file back to check the line layout: a 19-character timestamp, an optional
 * millisecond part, a level letter and a source tag before the body. Other tests cover level
 * filtering, the body length cap, echo and line callbacks, pruning, whole lines under concurrent
 * writers, where the default log goes, and per-thread collectors that capture messages regardless
 * of the file's level limit. The fixture undoes the global settings after each test so none leak
 * into the next.
 */
#include "support/log.h"

#include "tests/testing/scoped_environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace tagwr {
namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent test programs off each other's files. Removing any leftover
    // makes the first message start a fresh file.
    path_ = ::testing::TempDir() + "tagwr-log-" + std::to_string(getpid()) + ".log";
    std::remove(path_.c_str());
  }
  // Echo and the line callback are global; left set, the next test would print into a closed
  // stream or call a dead lambda.
  void TearDown() override {
    logClose();
    logSetEcho(nullptr);
    logSetLineCallback(nullptr);
    std::remove(path_.c_str());
  }
  std::string path_;
};

TEST_F(LogTest, LineCarriesTimeStampSourceTagAndLineBreak) {
  // As these tests use it, LogSettings holds the level limit, source name, source number,
  // millisecond flag and letter mode.
  ASSERT_TRUE(logOpen(path_, LogSettings{3, "", 0, false, kLettersNone}));
  logMessage(kLogStatus, "Opening ID3 track: %s", "a.mp3");
  logClose();
  std::string text = readFile(path_);
  // "YYYY-MM-DD hh:mm:ss: Opening ID3 track: a.mp3\n"
  ASSERT_EQ(text.size(), 19 + 2 + std::string("Opening ID3 track: a.mp3\n").size());
  EXPECT_EQ(text[4], '-');
  EXPECT_EQ(text[10], ' ');
  EXPECT_EQ(text.substr(19), ": Opening ID3 track: a.mp3\n");
}

TEST_F(LogTest, HeaderAndHashLinesHaveNoPrefix) {
  ASSERT_TRUE(logOpen(path_, LogSettings{2, "", 0, false, kLettersNone}));
  // A body beginning with "#", even after a leading newline, is written without timestamp or tag.
  logMessage(kLogAlways, "\n# %s CMD Version %d.%d.%d (%s)", "Tagwright", 1, 27, 46, "1.21.91.359");
  logMessage(kLogAlways, "# plain");
  logClose();
  EXPECT_EQ(readFile(path_), "\n# Tagwright CMD Version 1.27.46 (1.21.91.359)\n# plain\n");
}

TEST_F(LogTest, LevelAboveLimitIsFiltered) {
  ASSERT_TRUE(logOpen(path_, LogSettings{2, "", 0, false, kLettersNone}));
  // logMessage returns 0 for a filtered message and a positive count for a written one. A limit of
  // 2 drops status messages; raising it to 3 lets them through.
  EXPECT_EQ(logMessage(kLogStatus, "#status"), 0);
  EXPECT_GT(logMessage(kLogWarning, "#warning"), 0);
  logSetLevelLimit(3);
  logMessage(kLogStatus, "#status again");
  logClose();
  EXPECT_EQ(readFile(path_), "#warning\n#status again\n");
}

TEST_F(LogTest, LetterModesAndMillisecondsAndSourceTag) {
  struct Case {
    int mode;
    unsigned level;
    bool letter;
  };
  // The letter is picked from "XEWSNVD" by level. The error mode marks only level 1, the
  // error-and-warning mode levels 1 and 2, and the all mode every level from 0 to 6. The limit of
  // 6 keeps every case in the file.
  const Case cases[] = {
      {kLettersNone, 1, false},  {kLettersErrors, 1, true},  {kLettersErrors, 2, false},
      {kLettersErrorsAndWarnings, 2, true}, {kLettersErrorsAndWarnings, 0, false},
      {kLettersAll, 0, true},    {kLettersAll, 6, true},
  };
  for (const Case& c : cases) {
    std::remove(path_.c_str());
    ASSERT_TRUE(logOpen(path_, LogSettings{6, "", 0, false, c.mode}));
    logMessage(c.level, "body");
    logClose();
    std::string text = readFile(path_);
    std::string expected = c.letter ? std::string(" [") + "XEWSNVD"[c.level] + "]: body\n" : ": body\n";
    EXPECT_EQ(text.substr(19), expected) << "mode " << c.mode << " level " << c.level;
  }
  std::remove(path_.c_str());
  // With milliseconds on, position 19 holds "." followed by three digits, so the source tag begins
  // at 23 and takes the place of ": ".
  ASSERT_TRUE(logOpen(path_, LogSettings{3, "Batch", 7, true, kLettersNone}));
  logMessage(kLogError, "x");
  logClose();
  std::string text = readFile(path_);
  EXPECT_EQ(text[19], '.');
  EXPECT_EQ(text.substr(23), " [Batch][7] x\n");
}

TEST_F(LogTest, SourceTagForms) {
  EXPECT_EQ(logSourceTag("", 0), ": ");
  EXPECT_EQ(logSourceTag("name", 0), " [name] ");
  EXPECT_EQ(logSourceTag("", 12), " [12] ");
  EXPECT_EQ(logSourceTag("name", 3), " [name][3] ");
  // A 70-character name is cut to 64 inside the brackets.
  EXPECT_EQ(logSourceTag(std::string(70, 'a'), 0), " [" + std::string(64, 'a') + "] ");
}

TEST_F(LogTest, LongBodyIsCutAndGetsALineBreak) {
  ASSERT_TRUE(logOpen(path_, LogSettings{3, "", 0, false, kLettersNone}));
  std::string exact(1022, 'a');  // "#" + 1022 characters: exactly 1023
  logMessage(kLogAlways, "#%s", exact.c_str());
  // 1500 characters are cut so that "#" plus the body fills the 1023-character cap, and the
  // newline is still added after the cut.
  std::string longer(1500, 'b');
  logMessage(kLogAlways, "#%s", longer.c_str());
  logClose();
  EXPECT_EQ(readFile(path_), "#" + exact + "\n#" + std::string(1022, 'b') + "\n");
}

TEST_F(LogTest, EchoPrintsBodyVerbatimOnlyWhenAStreamIsOpen) {
  ASSERT_TRUE(logOpen(path_, LogSettings{3, "", 0, false, kLettersNone}));
  logSetEcho(stdout);
  ::testing::internal::CaptureStdout();
  // The echo gets the formatted body without timestamp. The "%s" inside the argument is printed as
  // text, not read as a format.
  logMessage(kLogError, "File %s", "100%s.mp3");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "File 100%s.mp3\n");
  logClose();

  // Without a stream the message goes to standard error only.
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // logClose left no stream, so the message goes to standard error only.
  logMessage(kLogError, "#lost");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "#lost\n");
}

TEST_F(LogTest, LastLineAndCallback) {
  ASSERT_TRUE(logOpen(path_, LogSettings{3, "", 0, false, kLettersNone}));
  std::vector<std::string> seen;
  // The callback receives the full line with its newline and code 0; logLastLine returns the same
  // text.
  logSetLineCallback([&](int code, const std::string& line) {
    EXPECT_EQ(code, 0);
    seen.push_back(line);
  });
  logMessage(kLogError, "#one");
  logMessage(kLogError, "two");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "#one\n");
  EXPECT_EQ(seen[1].substr(19), ": two\n");
  EXPECT_EQ(logLastLine(), seen[1]);
}

TEST_F(LogTest, PruneRenamesOnlyALogAboveTheLimit) {
  ASSERT_TRUE(logOpen(path_, LogSettings{1, "", 0, false, kLettersNone}));
  logMessage(kLogAlways, "#0123456789");  // 12 bytes
  // The log is exactly 12 bytes, so a limit of 12 leaves it alone. Only a larger file is renamed.
  EXPECT_TRUE(logPrune(path_, 12));
  EXPECT_EQ(readFile(path_), "#0123456789\n");

  logSetEcho(stdout);
  EXPECT_TRUE(logPrune(path_, 11));
  logClose();
  std::string text = readFile(path_);
  EXPECT_NE(text.find(": Pruning log file (old log is now "), std::string::npos);
  std::size_t at = text.find("now ") + 4;
  std::string oldPath = text.substr(at, text.find(')', at) - at);
  // The old log's name is the path plus 13 characters. It is read from the notice that the new log
  // starts with.
  EXPECT_EQ(oldPath.size(), path_.size() + 13);
  EXPECT_EQ(readFile(oldPath), "#0123456789\n");
  std::remove(oldPath.c_str());
  // The limit reads 3 here although the log was opened with 1.
  EXPECT_EQ(logLevelLimit(), 3u);
}

// Each line must be exactly 19 + 2 + 200 characters of a single fill letter. A line split by the
// other thread would fail either the length or the fill check.
TEST_F(LogTest, TwoThreadsNeverInterleaveLines) {
  ASSERT_TRUE(logOpen(path_, LogSettings{3, "", 0, false, kLettersNone}));
  constexpr int kLines = 2000;
  auto writer = [](char fill) {
    std::string body(200, fill);
    for (int i = 0; i < kLines; ++i) logMessage(kLogStatus, "%s", body.c_str());
  };
  std::thread a(writer, 'a');
  std::thread b(writer, 'b');
  a.join();
  b.join();
  logClose();
  std::istringstream lines(readFile(path_));
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    ASSERT_EQ(line.size(), 19u + 2 + 200) << line;
    std::string body = line.substr(21);
    EXPECT_TRUE(body == std::string(200, 'a') || body == std::string(200, 'b'));
  }
  EXPECT_EQ(count, 2 * kLines);
}

// TAGWR_LOG wins outright. Without it the log goes to tagwright/tagwr.log under XDG_STATE_HOME,
// and that folder is created with mode 0700. The rmdir calls run innermost first, since a folder
// must be empty to be removed.
TEST(LogLocation, OverrideAndXdgStateFolder) {
  std::string dir = ::testing::TempDir() + "tagwr-xdg-" + std::to_string(getpid());
  {
    const tagwr::testing::ScopedEnvironment log("TAGWR_LOG", "/somewhere/x.log");
    EXPECT_EQ(defaultLogPath(), "/somewhere/x.log");
  }
  {
    const tagwr::testing::ScopedEnvironment log("TAGWR_LOG", std::nullopt);
    const tagwr::testing::ScopedEnvironment state("XDG_STATE_HOME", dir);
    EXPECT_EQ(defaultLogPath(), dir + "/tagwright/tagwr.log");
    struct stat info {};
    EXPECT_EQ(stat((dir + "/tagwright").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
  rmdir((dir + "/tagwright").c_str());
  rmdir(dir.c_str());
}

// The messages of one call come back whole, whatever the level limit, and
// nested collectors all see them.
TEST_F(LogTest, ThreadLogMessagesCollectWhatThisThreadLogs) {
  // The limit of 1 keeps the status message out of the file, yet both collectors receive it. Its
  // trailing newline is dropped from the entry, and the 3000-character body is kept whole, past
  // the file's 1023-character cap. The outer collector sees all four messages in order, the inner
  // one only the two logged in its scope.
  ASSERT_TRUE(logOpen(path_, LogSettings{1, "", 0, false, kLettersNone}));
  ThreadLogMessages outer;
  logMessage(kLogError, "before %d", 1);
  const std::string longText(3000, 'x');
  {
    ThreadLogMessages inner;
    logMessage(kLogStatus, "filtered out of the file\n");
    logMessage(kLogError, "%s", longText.c_str());
    ASSERT_EQ(2u, inner.entries().size());
    EXPECT_EQ(kLogStatus, inner.entries()[0].level);
    EXPECT_EQ("filtered out of the file", inner.entries()[0].text);
    EXPECT_EQ(longText, inner.lastError());
  }
  logMessage(kLogWarning, "after");
  ASSERT_EQ(4u, outer.entries().size());
  EXPECT_EQ("before 1", outer.entries()[0].text);
  EXPECT_EQ("after", outer.entries()[3].text);
  EXPECT_EQ(longText, outer.lastError());
}

// Two threads logging at once each get their own messages back, where the
// process-wide last line belongs to whichever wrote last.
TEST_F(LogTest, ThreadLogMessagesKeepThreadsApart) {
  // Each thread's collector counts only its own 200 messages, and its last error is its own 199th
  // message.
  ASSERT_TRUE(logOpen(path_, LogSettings{3, "", 0, false, kLettersNone}));
  std::vector<std::string> errors(4);
  std::vector<std::size_t> counts(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &errors, &counts] {
      ThreadLogMessages messages;
      for (int i = 0; i < 200; ++i) logMessage(kLogError, "thread %d message %d", t, i);
      errors[t] = messages.lastError();
      counts[t] = messages.entries().size();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(200u, counts[t]);
    EXPECT_EQ("thread " + std::to_string(t) + " message 199", errors[t]);
  }
}

}  // namespace
}  // namespace tagwr
