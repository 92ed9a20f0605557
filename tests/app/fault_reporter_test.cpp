// The crash reporter is tested through a child program that installs it and
// then faults (tests/app/fault/fault_child.cpp), with a stand-in for the
// fault alert program that records the arguments it was given.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "app/fault/crash_report.h"
#include "app/fault/fault_reporter.h"
#include "testing/log_capture.h"

// Read directly so that each child's environment can be built from the test's own, with three
// entries replaced.
extern char** environ;

namespace tagwr::app::fault {
namespace {

// The outcome of one child run: the wait status from waitpid and the process id that the report's
// header lines must name. Both stay zero when the spawn fails.
struct ChildRun {
  int status = 0;
  pid_t pid = 0;
};

// Starts fault_child with `arguments` in `folder`, the log at `logPath` and
// the stand-in helper recording to `recordPath`, and waits for it.
ChildRun runChild(const std::vector<std::string>& arguments, const QString& folder,
                  const QString& logPath, const QString& recordPath) {
  // The child's standard error goes to this file in the run folder and is truncated on each run,
  // so a report written there, when no crash log can be made, can be read back.
  const std::string errors = (folder + QStringLiteral("/stderr")).toStdString();
  // No core files from the children in the test's folder.
  rlimit noCore{0, 0};
  // The limit is set in the test process itself and is inherited by every child spawned after it.
  setrlimit(RLIMIT_CORE, &noCore);
  std::vector<std::string> environment;
  // Copies the test's environment but drops the three variables set below, so each of them appears
  // once, with the test's value.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // An rfind starting at position 0 can only match at the start, so this is a prefix test.
    if (text.rfind("TAGWR_LOG=", 0) == 0 || text.rfind("RECORD_ARGUMENTS_TO=", 0) == 0 ||
        text.rfind("ASAN_OPTIONS=", 0) == 0) {
      continue;
    }
    environment.push_back(text);
  }
  environment.push_back("TAGWR_LOG=" + logPath.toStdString());
  environment.push_back("RECORD_ARGUMENTS_TO=" + recordPath.toStdString());
  // The children end by faults on purpose; leak reports would only hide that.
  environment.push_back("ASAN_OPTIONS=detect_leaks=0");

  // The child's argv[0] is its own path; the mode, the helper path and any optional numbers follow
  // it.
  std::vector<std::string> argv{FAULT_CHILD_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> argvPointers;
  // posix_spawn takes mutable char pointers. These point into argv's strings, which must not be
  // resized or moved before the spawn returns.
  for (std::string& argument : argv) argvPointers.push_back(argument.data());
  argvPointers.push_back(nullptr);
  std::vector<char*> environmentPointers;
  for (std::string& entry : environment) environmentPointers.push_back(entry.data());
  environmentPointers.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string workFolder = folder.toStdString();
  // The child works in the run folder, so any file made with a relative name, by it or by a shell
  // it starts, lands there.
  posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ChildRun run;
  const int error = posix_spawn(&run.pid, FAULT_CHILD_PATH, &actions, nullptr, argvPointers.data(),
                                environmentPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(error, 0);
  // Waits only for a child that was started; after a failed spawn, run keeps a pid and status of
  // zero.
  if (error == 0) waitpid(run.pid, &run.status, 0);
  return run;
}

// The stand-in helper's arguments; empty when it did not run within `wait`.
QStringList recordedArguments(const QString& recordPath, std::chrono::milliseconds wait) {
  // Polls every 20 ms. The helper renames its file into place, so once the path exists the
  // contents are complete.
  const auto until = std::chrono::steady_clock::now() + wait;
  while (!QFile::exists(recordPath) && std::chrono::steady_clock::now() < until) {
    QThread::msleep(20);
  }
  QFile file(recordPath);
  // If the file is still missing after the wait, the result is an empty list, which the tests read
  // as the helper never having run.
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList arguments;
  for (const QByteArray& part : file.readAll().split('\0')) arguments << QString::fromUtf8(part);
  // Each argument ends with a NUL, so two arguments split into three pieces with an empty last
  // one, and dropping it leaves the two.
  arguments.removeLast();  // after the last NUL
  return arguments;
}

// Full paths of the crash report files in folder, sorted by name; the list is empty when the
// folder does not exist.
QStringList crashReports(const QString& folder) {
  QStringList reports;
  for (const QString& name :
       QDir(folder).entryList({QStringLiteral("CrashReport_*.log")}, QDir::Files, QDir::Name)) {
    reports << folder + QLatin1Char('/') + name;
  }
  return reports;
}

// The whole file as UTF-8 text, or an empty string when it cannot be opened.
QString readText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class FaultChildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temporary_.isValid());
    root_ = temporary_.path();
    // The log's folder does not exist yet: installing creates it.
    logFolder_ = root_ + QStringLiteral("/state/tagwright");
    recordPath_ = root_ + QStringLiteral("/helper-arguments");
  }
  // Every run writes to tagwr.log inside logFolder_, so a test that changes logFolder_ before
  // running moves the reporter's output.
  ChildRun run(const std::vector<std::string>& arguments) {
    return runChild(arguments, root_, logFolder_ + QStringLiteral("/tagwr.log"), recordPath_);
  }
  // fault_child returns 2 without its mode and helper path, so these two always come first; more
  // holds the watchdog period and the block time in ms.
  std::vector<std::string> withHelper(const char* mode, std::vector<std::string> more = {}) const {
    std::vector<std::string> arguments{mode, RECORD_ARGUMENTS_PATH};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  }

  QTemporaryDir temporary_;
  QString root_;
  QString logFolder_;
  QString recordPath_;
};

// One crash kind: the mode given to fault_child, the signal that must end it, and the expected
// exception type, the start of the codes line and the handler type.
struct CrashCase {
  const char* mode;
  int signal;
  const char* exceptionType;
  const char* codesPrefix;
  const char* handlerType;
};

class CrashTest : public FaultChildTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashTest, WritesOneReportStartsTheHelperAndEndsByTheSignal) {
  const CrashCase& expected = GetParam();
  const ChildRun child = run(withHelper(expected.mode));

  // After reporting, the reporter must let the original signal end the process instead of exiting
  // normally.
  ASSERT_TRUE(WIFSIGNALED(child.status)) << "status " << child.status;
  EXPECT_EQ(WTERMSIG(child.status), expected.signal);

  struct stat folder {};
  // Installing creates the log folder, with access for its owner only.
  ASSERT_EQ(stat(logFolder_.toLocal8Bit().constData(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  const QStringList reports = crashReports(logFolder_);
  ASSERT_EQ(reports.size(), 1);
  // The name carries the process name and the file-name form of the local time, e.g.
  // 2024-02-29-000000.
  EXPECT_TRUE(QRegularExpression(
                  QStringLiteral("/CrashReport_fault_child_\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.log$"))
                  .match(reports[0])
                  .hasMatch())
      << reports[0].toStdString();
  const QString report = readText(reports[0]);
  const QStringList lines = report.split(QLatin1Char('\n'));
  // Guards the indexing below, which reaches lines[15].
  ASSERT_GE(lines.size(), 17) << report.toStdString();
  const QString pid = QString::number(child.pid);
  // The pid comes from posix_spawn, so the header must name the child and not the test.
  EXPECT_EQ(lines[0], QStringLiteral("Process name:    fault_child (%1)").arg(pid));
  EXPECT_EQ(lines[1], QStringLiteral("Process path:    ") +
                          QFileInfo(QStringLiteral(FAULT_CHILD_PATH)).canonicalFilePath());
  // The part in parentheses is the version that fault_child sets before installing.
  EXPECT_EQ(lines[2], QStringLiteral("Version:         1.27.46 (1.2.3.4)"));
  EXPECT_EQ(lines[3], QStringLiteral("UUID:            CCF72C4B-04CB-7C37-1A3B-7EBB5DC0A246"));
  // The test process spawned the child, so it is the parent.
  EXPECT_EQ(lines[4], QStringLiteral("Parent process:  tests_app (%1)").arg(getpid()));
  EXPECT_EQ(lines[5], QString());
  EXPECT_TRUE(lines[6].startsWith(QStringLiteral("Machine type:    ")) &&
              lines[6].endsWith(QStringLiteral("-bit executable)")))
      << lines[6].toStdString();
  EXPECT_TRUE(lines[7].startsWith(QStringLiteral("OS version:      ")) &&
              lines[7].contains(QStringLiteral(" kernel ")))
      << lines[7].toStdString();
  EXPECT_TRUE(
      QRegularExpression(
          QStringLiteral("^Date/time:       \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$"))
          .match(lines[8])
          .hasMatch())
      << lines[8].toStdString();
  EXPECT_EQ(lines[9], QStringLiteral("Report version:  2"));
  EXPECT_EQ(lines[10], QString());
  EXPECT_EQ(lines[11], QStringLiteral("Exception type:  ") + expected.exceptionType);
  EXPECT_TRUE(lines[12].startsWith(QStringLiteral("Exception codes: ") + expected.codesPrefix))
      << lines[12].toStdString();
  EXPECT_EQ(lines[13], QStringLiteral("Handler type:    ") + expected.handlerType);
  // In these modes the faulting thread is the main thread, whose id equals the process id.
  EXPECT_EQ(lines[14], QStringLiteral("Dumping crashed thread:  %1").arg(pid));
  // At least one symbolised frame follows, and the report ends with an empty line.
  EXPECT_FALSE(lines[15].isEmpty());
  EXPECT_TRUE(report.endsWith(QStringLiteral("\n\n")));
  // Exactly one header block, so the fault was reported only once.
  EXPECT_EQ(report.count(QStringLiteral("Process name:")), 1);

  // The report path reaches the helper as a single argument after -fs.
  EXPECT_EQ(recordedArguments(recordPath_, std::chrono::seconds(20)),
            (QStringList{"-n", "Tagwright", "-e", "support@tagwright.org", "-fs", reports[0]}));
}

// Cases are named by mode in the test output. The segv code line names the address 0x10 that
// fault_child stores to, written with sixteen hex digits, while the overflow case checks only the
// SEGV_ prefix.
INSTANTIATE_TEST_SUITE_P(
    FaultReporter, CrashTest,
    ::testing::Values(CrashCase{"segv", SIGSEGV, "EXC_BAD_ACCESS (SIGSEGV)",
                                "SEGV_MAPERR at 0x0000000000000010", "Signal"},
                      CrashCase{"abort", SIGABRT, "EXC_CRASH (SIGABRT)",
                                "SI_TKILL at 0x0000000000000000", "Signal"},
                      CrashCase{"exception", SIGABRT, "EXC_SOFTWARE (SIGABRT)",
                                "std::runtime_error (boom in the child)", "NSException"},
                      // Only the alternate stack leaves room to report a stack overflow.
                      CrashCase{"overflow", SIGSEGV, "EXC_BAD_ACCESS (SIGSEGV)", "SEGV_",
                                "Signal"}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.mode); });

TEST_F(FaultChildTest, MainThreadBlockedPastTwoPeriodsGivesOneDeadlockReport) {
  // With a period of 300 ms and a 6000 ms block, the block starts at 300 - 50 = 250 ms and spans
  // the checks at 300, 600, 900 ms and later. Two periods pass unanswered, so the watchdog reports
  // and SIGABRT ends the child long before its quit timer at 250 + 6000 + 900 ms.
  const ChildRun child = run(withHelper("block", {"300", "6000"}));
  ASSERT_TRUE(WIFSIGNALED(child.status)) << "status " << child.status;
  EXPECT_EQ(WTERMSIG(child.status), SIGABRT);
  const QStringList reports = crashReports(logFolder_);
  ASSERT_EQ(reports.size(), 1);
  const QString report = readText(reports[0]);
  EXPECT_EQ(report.count(QStringLiteral("Process name:")), 1);
  EXPECT_TRUE(report.contains(QStringLiteral("\nException type:  EXC_UNKNOWN (S0)\n")));
  EXPECT_TRUE(report.contains(
      QStringLiteral("\nException codes: no answer within two watchdog periods of 300 ms\n")));
  EXPECT_TRUE(report.contains(QStringLiteral("\nHandler type:    Deadlock\n")));
  // The watched thread is the main thread, whose id is the process id; it
  // writes its own frames (sleeping in the timer's slot) when asked.
  const QString dumping = QStringLiteral("\nDumping crashed thread:  %1\n").arg(child.pid);
  ASSERT_TRUE(report.contains(dumping)) << report.toStdString();
  const QString frames = report.mid(report.indexOf(dumping) + dumping.size());
  EXPECT_FALSE(frames.startsWith(QStringLiteral("No backtrace frames available")));
  EXPECT_TRUE(frames.contains(QStringLiteral("nanosleep")) ||
              frames.contains(QStringLiteral("fault_child")))
      << frames.toStdString();
  EXPECT_EQ(recordedArguments(recordPath_, std::chrono::seconds(20)),
            (QStringList{"-n", "Tagwright", "-e", "support@tagwright.org", "-fs", reports[0]}));
}

TEST_F(FaultChildTest, MainThreadBlockedForLessThanAPeriodGivesNoReport) {
  // Busy across one check, answering well before the next.
  const ChildRun child = run(withHelper("block", {"1000", "500"}));
  ASSERT_TRUE(WIFEXITED(child.status)) << "status " << child.status;
  EXPECT_EQ(WEXITSTATUS(child.status), 0);
  EXPECT_TRUE(crashReports(logFolder_).isEmpty());
  // A short wait is enough because no helper is expected at all.
  EXPECT_TRUE(recordedArguments(recordPath_, std::chrono::milliseconds(200)).isEmpty());
}

TEST_F(FaultChildTest, CrashLogPathWithQuotesAndCommandsReachesTheHelperUnaltered) {
  // Quotes, $( ), backticks and a semicolon: passed through a shell, this path would create files
  // x, y and z in root_, the child's working folder.
  logFolder_ = root_ + QStringLiteral("/it's \"odd\" $(touch x) `touch y`; touch z");
  const ChildRun child = run(withHelper("segv"));
  ASSERT_TRUE(WIFSIGNALED(child.status));
  const QStringList reports = crashReports(logFolder_);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(recordedArguments(recordPath_, std::chrono::seconds(20)),
            (QStringList{"-n", "Tagwright", "-e", "support@tagwright.org", "-fs", reports[0]}));
  // None of those files exist, so the path reached the helper as a plain argument.
  for (const char* name : {"x", "y", "z"}) {
    EXPECT_FALSE(QFile::exists(root_ + QLatin1Char('/') + QLatin1String(name))) << name;
  }
}

TEST_F(FaultChildTest, HarmlessExceptionsAreNotedNineTimesAndDoNotEndTheProcess) {
  const ChildRun child = run(withHelper("harmless"));
  ASSERT_TRUE(WIFEXITED(child.status));
  EXPECT_EQ(WEXITSTATUS(child.status), 0);
  const QStringList reports = crashReports(logFolder_);
  // Twelve notes give one file of exactly nine numbered lines and no crash header, so the notes
  // after the ninth are not written.
  ASSERT_EQ(reports.size(), 1);
  QString expected;
  for (int i = 1; i <= 9; ++i) {
    expected += QStringLiteral(
                    "Handled accessibilty exception: AccessibilityException "
                    "(no element) [%1]\n")
                    .arg(i);
  }
  EXPECT_EQ(readText(reports[0]), expected);
}

TEST_F(FaultChildTest, FaultWhileReportingIsReportedOnceMoreAndThenLeftToTheSystem) {
  // The after-report callback aborts; the reporter catches that abort too, appends a second block
  // to the same file and then lets SIGABRT end the process.
  const ChildRun child = run(withHelper("callback-aborts"));
  ASSERT_TRUE(WIFSIGNALED(child.status)) << "status " << child.status;
  EXPECT_EQ(WTERMSIG(child.status), SIGABRT);
  const QStringList reports = crashReports(logFolder_);
  ASSERT_EQ(reports.size(), 1);
  const QString text = readText(reports[0]);
  EXPECT_EQ(text.count(QStringLiteral("Process name:")), 2);
  const qsizetype second = text.lastIndexOf(QStringLiteral("Process name:"));
  // Text before the second header belongs to the first report.
  EXPECT_TRUE(text.mid(0, second).contains(QStringLiteral("\nHandler type:    Signal\n")));
  EXPECT_TRUE(
      text.mid(second).contains(QStringLiteral("\nException type:  EXC_CRASH (SIGABRT)\n")));
  EXPECT_TRUE(
      text.mid(second).contains(QStringLiteral("\nHandler type:    Signal (handler exception)\n")));
}

TEST_F(FaultChildTest, ReportGoesToStandardErrorWhenTheFileCannotBeMade) {
  // A plain file where the log's folder should be.
  QFile blocker(root_ + QStringLiteral("/state"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const ChildRun child = run(withHelper("abort"));
  ASSERT_TRUE(WIFSIGNALED(child.status));
  EXPECT_EQ(WTERMSIG(child.status), SIGABRT);
  // runChild sent the child's standard error to this file.
  const QString errors = readText(root_ + QStringLiteral("/stderr"));
  EXPECT_TRUE(
      errors.contains(QStringLiteral("Process name:    fault_child (%1)\n").arg(child.pid)));
  EXPECT_TRUE(errors.contains(QStringLiteral("\nException type:  EXC_CRASH (SIGABRT)\n")));
  // With no crash log, the helper is pointed at the log file.
  EXPECT_EQ(recordedArguments(recordPath_, std::chrono::seconds(20)),
            (QStringList{"-n", "Tagwright", "-e", "support@tagwright.org", "-fs",
                         logFolder_ + QStringLiteral("/tagwr.log")}));
}

TEST_F(FaultChildTest, IgnoredSignalStaysIgnored) {
  // SIGPIPE was set to be ignored before the install, so the raise is dropped, the child exits
  // with 0 and nothing is reported.
  const ChildRun child = run(withHelper("ignored-pipe"));
  ASSERT_TRUE(WIFEXITED(child.status)) << "status " << child.status;
  EXPECT_EQ(WEXITSTATUS(child.status), 0);
  EXPECT_TRUE(crashReports(logFolder_).isEmpty());
}

TEST_F(FaultChildTest, RemovedReporterLeavesFaultsToWhatCameBefore) {
  const ChildRun child = run(withHelper("removed"));
  // Any ending but a clean exit with 0 is accepted, since the reporter no longer handles the
  // fault.
  EXPECT_FALSE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0);
  EXPECT_TRUE(crashReports(logFolder_).isEmpty());
  EXPECT_TRUE(recordedArguments(recordPath_, std::chrono::milliseconds(300)).isEmpty());
}

TEST(FaultReporter, RemovingAKindThatIsNotInstalledWarnsWithItsName) {
  const struct {
    unsigned kind;
    const char* warning;
  } cases[] = {
      {kFaultMach, "Trying to remove a Mach exception handler that was not installed"},
      {kFaultSignal, "Trying to remove signal exception handlers that are not installed"},
      {kFaultException, "Trying to remove an NSException handler that is not installed"},
      {kFaultDeadlock, "Trying to remove a deadlock handler that is not installed"},
  };
  // This runs in the test process, where no reporter is installed, so every removal below is of
  // something absent.
  ASSERT_EQ(FaultReporter::installedKinds(), 0u);
  tagwr::testing::LogCapture log;
  for (const auto& c : cases) {
    log.clear();
    FaultReporter::remove(c.kind);
    // Each single kind logs exactly one warning, which names that kind.
    EXPECT_EQ(log.lines().size(), 1u) << c.warning;
    EXPECT_TRUE(log.has(c.warning)) << log.all();
  }
  // Several kinds at once name none of them.
  log.clear();
  // kFaultAll combines several kinds, and removing a combination logs nothing.
  FaultReporter::remove(kFaultAll);
  EXPECT_TRUE(log.lines().empty());
}

TEST(FaultReporter, LocalTimeMatchesTheCalendarOfTheSystemLibrary) {
  const struct {
    std::time_t when;
    long offset;
  } cases[] = {
      {0, 0},
      {951782400, 3600},  // 2000-02-29, leap day of a century year
      {1709164800, -18000},
      {4102444799, 0},  // 2099-12-31 23:59:59
      {1700000000, 19800},
      {-86400, -3600},  // before 1970
  };
  for (const auto& c : cases) {
    // The expected text is built independently: shifting the time by the offset and formatting it
    // as UTC gives the local wall clock.
    const std::time_t shifted = c.when + c.offset;
    std::tm calendar{};
    gmtime_r(&shifted, &calendar);
    char expected[64];
    std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &calendar);
    // An offset of -18000 gives 18000 / 3600 = 5 hours and 18000 / 60 % 60 = 0 minutes, so -0500;
    // 19800 gives +0530.
    const long offset = c.offset < 0 ? -c.offset : c.offset;
    char zone[48];
    std::snprintf(zone, sizeof zone, " %c%02ld%02ld", c.offset < 0 ? '-' : '+', offset / 3600,
                  offset / 60 % 60);
    char formatted[64];
    // false asks for the report's date-line form with a zone; true asks for the file-name form,
    // which has no zone.
    formatLocalTime(formatted, sizeof formatted, c.when, c.offset, false);
    EXPECT_EQ(std::string(formatted), std::string(expected) + zone) << c.when;
    std::strftime(expected, sizeof expected, "%Y-%m-%d-%H%M%S", &calendar);
    formatLocalTime(formatted, sizeof formatted, c.when, c.offset, true);
    EXPECT_EQ(std::string(formatted), expected) << c.when;
  }
}

}  // namespace
}  // namespace tagwr::app::fault
