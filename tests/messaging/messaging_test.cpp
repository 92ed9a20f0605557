/*
 * Tests the fault-messaging helper: how its command line becomes MessagingOptions, the
 * MessagingController that builds an alert, shows it through an AlertPanel and acts on the pressed
 * button through a CommandRunner, the widget panel, and the built program. ScriptedPanel answers
 * with a chosen button code and RecordingRunner only records commands, and Helper wires both, with
 * a captured text stream, into a controller so each test can inspect what was shown, started or
 * printed. One test starts xdg-email for real through PATH and reads back its arguments, and the
 * last runs the program binary with no display.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <vector>

#include "messaging/messaging_controller.h"
#include "messaging/widget_alert_panel.h"

namespace tagwr::messaging {
namespace {

// Records each alert and returns answer without showing a window; by default it answers with the
// default button.
class ScriptedPanel : public AlertPanel {
 public:
  int run(const Alert& alert) override {
    shown.push_back(alert);
    return answer;
  }
  std::vector<Alert> shown;
  int answer = kAlertDefault;
};

// Records the program and its arguments as one list and reports success without starting anything.
class RecordingRunner : public CommandRunner {
 public:
  bool startDetached(const QString& program, const QStringList& arguments) override {
    started.push_back(QStringList{program} + arguments);
    return true;
  }
  std::vector<QStringList> started;
};

// Members are built in declaration order, so panel, runner, printed and out exist before the
// controller is given references to them.
struct Helper {
  explicit Helper(QString programPath = QStringLiteral("/opt/tw/libexec/tagwright/Messaging"))
      : out(&printed), controller(std::move(programPath), panel, runner, out) {}
  ScriptedPanel panel;
  RecordingRunner runner;
  QString printed;
  QTextStream out;
  MessagingController controller;
};

// The message the controller builds from -n, -e and a log path given by -f or -fs.
const QString kBuiltMessage = QStringLiteral(
    "Please e-mail the log file '/var/crash.log' to help@example.org along with a description of "
    "what the system was doing when the fault happened.");
// The body handed to xdg-email for the user to complete.
const QString kMailBody = QStringLiteral(
    "Please enter a description of what the system was doing when the fault happened.\n\n\n");

TEST(MessagingOptions, CommandLineIsReadInOrder) {
  const QString home = QDir::homePath();
  struct Case {
    QStringList arguments;
    QString name, title, faultTitle, email, logFile;
    bool offerLog;
    // Defaults let the shorter rows leave out the trailing fields.
    QString message = {}, application = {};
    bool forceToTop = false, debug = false;
    RunRequest run = RunRequest::kNone;
    QString runPath = {};
  };
  const QString support = QStringLiteral("support@tagwright.org");
  const QString fault = QStringLiteral("Application Fault");
  // The rows show that -n alone gives the title "Name " with a trailing space and the fault title
  // "Name Application Fault", that the e-mail defaults to support, that ~ expands to the home
  // folder, that -fs sets offerLogButtons, and that a last argument not starting with - becomes
  // the name.
  const std::vector<Case> cases = {
      {{"-n", "Tagwright", "-e", "a@b.c", "-fs", "/l.log"},
       "Tagwright",
       "Tagwright ",
       "Tagwright Application Fault",
       "a@b.c",
       "/l.log",
       true},
      // Letters in any case; -t after -n replaces both titles.
      {{"-N", "Tw", "-T", "Crash", "-F", "~/x.log", "Tw"},
       "Tw",
       "Crash",
       "Crash",
       support,
       home + "/x.log",
       false},
      // -n after -t puts the name in front of it.
      {{"-t", "Crash", "-n", "Tw"}, "Tw", "Tw Crash", "Tw Crash", support, "", false},
      {{"-w", "-d", "-a", "Window", "-m", "Text", "-unknown", "App"},
       "App",
       "",
       fault,
       support,
       "",
       false,
       "Text",
       "Window",
       true,
       true},
      // -fs without a path offers no log buttons; a stray word not last is no name.
      {{"-fs", "", "stray", "-e", "x@y", "Name"}, "Name", "", fault, "x@y", "", false},
      {{"-is", "/usr/bin/app", "Name"},
       "Name",
       "",
       fault,
       support,
       "",
       false,
       "",
       "",
       false,
       false,
       RunRequest::kAskThenRun,
       "/usr/bin/app"},
      {{"-r", "/usr/bin/app", "Name"},
       "Name",
       "",
       fault,
       support,
       "",
       false,
       "",
       "",
       false,
       false,
       RunRequest::kRunWithoutAsking,
       "/usr/bin/app"},
      {{"-i", "Name"},
       "Name",
       "",
       fault,
       support,
       "",
       false,
       "",
       "",
       false,
       false,
       RunRequest::kAskThenRun,
       ""},
      // -psn later than first is skipped.
      {{"-n", "A", "-PSN", "B"}, "B", "A ", "A Application Fault", support, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
    MessagingOptions options;
    // Every row must parse to run mode before its fields are compared.
    ASSERT_EQ(readMessagingArguments(c.arguments, options), StartMode::kRun);
    EXPECT_EQ(options.m_nsName, c.name);
    EXPECT_EQ(options.m_nsTitle, c.title);
    EXPECT_EQ(options.m_nsFaultTitle, c.faultTitle);
    EXPECT_EQ(options.m_nsEmail, c.email);
    EXPECT_EQ(options.m_nsLogFile, c.logFile);
    EXPECT_EQ(options.offerLogButtons, c.offerLog);
    EXPECT_EQ(options.m_nsMessage, c.message);
    EXPECT_EQ(options.m_nsApplication, c.application);
    EXPECT_EQ(options.m_bForceToTop, c.forceToTop);
    EXPECT_EQ(options.m_bDebugMode, c.debug);
    EXPECT_EQ(options.runRequest, c.run);
    EXPECT_EQ(options.runPath, c.runPath);
  }
}

// An empty list, a lone -h or /H, or a last argument starting with - gives version mode; -psn as
// the first argument gives quit, while /h followed by a name runs.
TEST(MessagingOptions, VersionModeAndTheEarlyQuit) {
  const struct {
    QStringList arguments;
    StartMode mode;
  } cases[] = {
      {{}, StartMode::kVersion},
      {{"-h"}, StartMode::kVersion},
      {{"/H"}, StartMode::kVersion},
      {{"-n", "Tagwright", "-d"}, StartMode::kVersion},  // the last argument starts with "-"
      {{"-n", "Tagwright", "-e"}, StartMode::kVersion},
      {{"-psn", "Tagwright"}, StartMode::kQuit},
      {{"/h", "Tagwright"}, StartMode::kRun},
  };
  for (const auto& c : cases) {
    MessagingOptions options;
    EXPECT_EQ(readMessagingArguments(c.arguments, options), c.mode)
        << c.arguments.join(QLatin1Char(' ')).toStdString();
  }
}

// With -fs, the alert offers Open log and Send besides OK, while -f names the log without buttons.
// Without a log, the message leaves the file out, and -m and -t replace the message and title.
// Answering OK starts nothing, and no timer is set.
TEST(MessagingController, FaultAlertNamesTheLogAndOffersItsButtons) {
  const struct {
    QStringList arguments;
    QString title, message, alternative, other;
  } cases[] = {
      {{"-n", "Tagwright", "-e", "help@example.org", "-fs", "/var/crash.log"},
       "Tagwright Application Fault",
       kBuiltMessage,
       "Open log",
       "Send"},
      {{"-n", "Tagwright", "-e", "help@example.org", "-f", "/var/crash.log"},
       "Tagwright Application Fault",
       kBuiltMessage,
       "",
       ""},
      {{"-e", "help@example.org", "Tagwright"},
       "Application Fault",
       "Please e-mail the log file to help@example.org along with a description of what the "
       "system was doing when the fault happened.",
       "",
       ""},
      {{"-m", "Own text", "-t", "Oops", "Tagwright"}, "Oops", "Own text", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
    Helper helper;
    EXPECT_EQ(helper.controller.run(c.arguments), 0);
    ASSERT_EQ(helper.panel.shown.size(), 1u);
    const Alert& alert = helper.panel.shown[0];
    EXPECT_EQ(alert.title, c.title);
    EXPECT_EQ(alert.message, c.message);
    EXPECT_EQ(alert.defaultButton, QStringLiteral("OK"));
    EXPECT_EQ(alert.alternativeButton, c.alternative);
    EXPECT_EQ(alert.otherButton, c.other);
    EXPECT_EQ(alert.timerSeconds, 0);
    EXPECT_TRUE(helper.runner.started.empty());
    EXPECT_EQ(helper.controller.alertCloseCode(), kAlertDefault);
  }
}

// Open log starts xdg-open with the log path, and Send starts xdg-email with the subject, body,
// attachment and recipient each as a separate argument; -a sets the window title.
TEST(MessagingController, ButtonsOpenTheLogOrMailItWithoutAShell) {
  const QStringList arguments{"-n", "Tagwright", "-e",  "help@example.org",
                              "-a", "Tagwright", "-fs", "/var/crash.log"};
  Helper open;
  open.panel.answer = kAlertAlternative;
  open.controller.run(arguments);
  EXPECT_EQ(open.panel.shown.at(0).windowTitle, QStringLiteral("Tagwright"));
  ASSERT_EQ(open.runner.started.size(), 1u);
  EXPECT_EQ(open.runner.started[0], (QStringList{"xdg-open", "/var/crash.log"}));
  EXPECT_EQ(open.controller.alertCloseCode(), kAlertAlternative);

  Helper send;
  send.panel.answer = kAlertOther;
  send.controller.run(arguments);
  ASSERT_EQ(send.runner.started.size(), 1u);
  EXPECT_EQ(send.runner.started[0],
            (QStringList{"xdg-email", "--subject", "Tagwright Application Fault", "--body",
                         kMailBody, "--attach", "/var/crash.log", "help@example.org"}));
  EXPECT_EQ(send.controller.alertCloseCode(), kAlertOther);
}

// In debug mode, the command is printed with arguments that need it in single quotes, an embedded
// quote written as '\'' as a POSIX shell expects, and plain arguments left bare.
TEST(MessagingController, DebugModePrintsTheCommandInsteadOfRunningIt) {
  Helper helper;
  helper.panel.answer = kAlertOther;
  helper.controller.run(
      {"-d", "-n", "Tagwright", "-e", "help@example.org", "-fs", "/var/it's.log"});
  EXPECT_TRUE(helper.runner.started.empty());
  EXPECT_EQ(helper.printed, "Running: xdg-email --subject 'Tagwright Application Fault' --body '" +
                                kMailBody + "' --attach '/var/it'\\''s.log' help@example.org\n");
}

// Without a name, the controller prints the reason and returns 0 without showing any alert.
TEST(MessagingController, MissingNameIsReportedAndNothingShown) {
  Helper helper;
  EXPECT_EQ(helper.controller.run({"-e", "help@example.org", "-f", "/var/crash.log"}), 0);
  EXPECT_EQ(helper.printed, QStringLiteral("The arguments did not contain a name.\n"));
  EXPECT_TRUE(helper.panel.shown.empty());
}

// -r runs the path at once, -is first asks Yes or No with the title "Name " and runs nothing on
// No, and -i without a path runs the application found from the helper's own path.
TEST(MessagingController, RunRequestsAskWhenTheyShould) {
  {
    Helper helper;
    helper.controller.run({"-r", "/usr/bin/app", "Tagwright"});
    EXPECT_TRUE(helper.panel.shown.empty());
    EXPECT_EQ(helper.runner.started, (std::vector<QStringList>{{"/usr/bin/app"}}));
  }
  {
    Helper helper;
    helper.panel.answer = kAlertAlternative;  // "No"
    helper.controller.run({"-n", "Tagwright", "-is", "/usr/bin/app", "Tagwright"});
    ASSERT_EQ(helper.panel.shown.size(), 1u);
    EXPECT_EQ(helper.panel.shown[0].title, QStringLiteral("Tagwright "));
    EXPECT_EQ(helper.panel.shown[0].message,
              QStringLiteral("Would you like to run Tagwright now?"));
    EXPECT_EQ(helper.panel.shown[0].defaultButton, QStringLiteral("Yes"));
    EXPECT_EQ(helper.panel.shown[0].alternativeButton, QStringLiteral("No"));
    EXPECT_TRUE(helper.runner.started.empty());
  }
  {
    // -i runs the installed application that this helper belongs to.
    Helper helper;
    // The panel's default answer is the default button, Yes, so the application is started.
    helper.controller.run({"-i", "Tagwright"});
    EXPECT_EQ(helper.runner.started, (std::vector<QStringList>{{"/opt/tw/bin/tagwright"}}));
  }
  {
    // Under a build folder, the application is looked for beside the helper instead of in a bin
    // folder.
    Helper helper(QStringLiteral("/home/me/build/app/Messaging"));
    helper.controller.run({"-d", "-i", "Tagwright"});
    EXPECT_TRUE(helper.runner.started.empty());
    EXPECT_EQ(helper.printed, QStringLiteral("Running: /home/me/build/app/tagwright\n"));
  }
}

// The first two arguments are the message and the title; when either is empty, -1 comes back and
// nothing is shown, otherwise the alert gets an OK button and the panel's code.
TEST(MessagingController, AlertNeedsAMessageAndATitle) {
  Helper helper;
  EXPECT_EQ(helper.controller.showAlert(QString(), QStringLiteral("T"), QString(), QString(),
                                        QString(), 0),
            -1);
  EXPECT_EQ(helper.controller.showAlert(QStringLiteral("M"), QString(), QString(), QString(),
                                        QString(), 0),
            -1);
  EXPECT_TRUE(helper.panel.shown.empty());
  EXPECT_EQ(helper.controller.showAlert(QStringLiteral("M"), QStringLiteral("T"), QString(),
                                        QString(), QString(), 0),
            kAlertDefault);
  EXPECT_EQ(helper.panel.shown.at(0).defaultButton, QStringLiteral("OK"));
}

// The real runner finds xdg-email on PATH and hands every argument over as it
// is: a stand-in records them.
TEST(MessagingController, SendStartsXdgEmailWithTheLogAttached) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString bin = folder.path() + QStringLiteral("/bin");
  ASSERT_TRUE(QDir().mkpath(bin));
  // Prepending bin to PATH makes this program the xdg-email that is found first; it writes its
  // arguments to the file named in RECORD_ARGUMENTS_TO.
  ASSERT_TRUE(QFile::link(QStringLiteral(RECORD_ARGUMENTS_PATH), bin + "/xdg-email"));
  const QString record = folder.path() + QStringLiteral("/arguments");
  const QByteArray oldPath = qgetenv("PATH");
  qputenv("PATH", bin.toLocal8Bit() + ':' + oldPath);
  qputenv("RECORD_ARGUMENTS_TO", record.toLocal8Bit());
  // The log name holds a quote, double quotes and $(touch x); if any shell evaluated it, a file
  // named x would appear, which the last two checks rule out.
  const QString log = folder.path() + QStringLiteral("/it's \"odd\" $(touch x).log");

  ScriptedPanel panel;
  panel.answer = kAlertOther;
  DetachedCommandRunner runner;
  QString printed;
  QTextStream out(&printed);
  MessagingController controller(QStringLiteral("/usr/libexec/tagwright/Messaging"), panel, runner,
                                 out);
  controller.run({"-n", "Tagwright", "-e", "help@example.org", "-fs", log});
  // Restores the environment once run has returned, so later tests see the original PATH.
  qputenv("PATH", oldPath);
  qunsetenv("RECORD_ARGUMENTS_TO");

  // The command is started detached, so the test polls every 20 ms, for up to 20 seconds, for the
  // record file.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!QFile::exists(record) && std::chrono::steady_clock::now() < until) QThread::msleep(20);
  QFile file(record);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QStringList arguments;
  for (const QByteArray& part : file.readAll().split('\0')) arguments << QString::fromUtf8(part);
  // The arguments are split at NUL bytes, and the empty piece after the final NUL is dropped.
  arguments.removeLast();
  EXPECT_EQ(arguments, (QStringList{"--subject", "Tagwright Application Fault", "--body", kMailBody,
                                    "--attach", log, "help@example.org"}));
  EXPECT_FALSE(QFile::exists(QDir::currentPath() + "/x"));
  EXPECT_FALSE(QFile::exists(folder.path() + "/x"));
}

TEST(WidgetAlertPanel, ButtonsReportTheirCloseCodes) {
  const struct {
    const char* button;
    int code;
  } cases[] = {{"defaultButton", kAlertDefault},
               {"alternativeButton", kAlertAlternative},
               {"otherButton", kAlertOther}};
  for (const auto& c : cases) {
    Alert alert;
    alert.title = QStringLiteral("Tagwright Application Fault");
    alert.message = QStringLiteral("Message");
    alert.alternativeButton = QStringLiteral("Open log");
    alert.otherButton = QStringLiteral("Send");
    QString seenTitle;
    // The single-shot timer fires once the panel's event loop is running: it finds the visible
    // window named faultAlert, records its title and clicks the button named in the row.
    QTimer::singleShot(0, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() != QLatin1String("faultAlert") || !widget->isVisible()) continue;
        seenTitle = widget->windowTitle();
        if (auto* button = widget->findChild<QPushButton*>(QLatin1String(c.button)))
          button->click();
      }
    });
    WidgetAlertPanel panel;
    // run returns the close code of the button that was clicked.
    EXPECT_EQ(panel.run(alert), c.code) << c.button;
    EXPECT_EQ(seenTitle, alert.title);
  }
}

TEST(WidgetAlertPanel, TimerClosesTheAlert) {
  Alert alert;
  alert.title = QStringLiteral("Title");
  alert.message = QStringLiteral("Message");
  alert.timerSeconds = 1;
  WidgetAlertPanel panel;
  // With no click, the one-second timer closes the alert, and the default code comes back.
  EXPECT_EQ(panel.run(alert), kAlertDefault);
}

// The program itself: version mode and the missing name need no window.
TEST(MessagingProgram, PrintsItsVersionOrTheMissingName) {
  const struct {
    QStringList arguments;
    QString output;
  } cases[] = {
      {{}, QStringLiteral("Messaging version: 1.27 (1.27.46)\n\n")},
      {{"-h"}, QStringLiteral("Messaging version: 1.27 (1.27.46)\n\n")},
      {{"-e", "help@example.org", "-f", "/var/crash.log"},
       QStringLiteral("The arguments did not contain a name.\n")},
      {{"-psn", "Tagwright"}, QString()},
  };
  for (const auto& c : cases) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed, these arguments must finish, exit
    // with 0 and print their text without opening any window; -psn as the first argument prints
    // nothing.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MESSAGING_PATH), c.arguments);
    // A 30-second limit keeps a hung program from stalling the run.
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()), c.output)
        << c.arguments.join(QLatin1Char(' ')).toStdString();
  }
}

}  // namespace
}  // namespace tagwr::messaging
