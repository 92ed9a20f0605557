/*
 * Carries out the fault alert program once it has its arguments: run reads them into m_options,
 * then prints the version, ends quietly, starts an application again, or shows the fault alert and
 * acts on the button pressed. Every alert goes through showAlert, which records the close code
 * that main reads after run returns. Every program start goes through the CommandRunner, or is
 * printed instead in debug mode. The panel, runner and output stream are held as references and
 * must outlive the controller.
 */
#include "messaging/messaging_controller.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace tagwr::messaging {
namespace {

// The body of the mail that Send opens; sendMailArguments adds two line breaks after it.
const char* const kMailContent =
    "Please enter a description of what the system was doing when the fault happened.\n";

// For the debug print only: how a shell user would type the argument.
QString quotedForDisplay(const QString& argument) {
  // Arguments made only of these characters are printed as they are; any other argument, including
  // an empty one, is wrapped in single quotes.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
  if (plain.match(argument).hasMatch()) return argument;
  QString quoted = argument;
  // Each single quote becomes '\'' (close, escaped quote, reopen), so it's prints as 'it'\''s'.
  quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

QString messagingVersionText() {
  return QStringLiteral("Messaging version: %1 (%2)\n\n")
      .arg(QStringLiteral(MESSAGING_SHORT_VERSION), QStringLiteral(MESSAGING_BUILD_VERSION));
}

MessagingController::MessagingController(QString programPath, AlertPanel& panel,
                                         CommandRunner& runner, QTextStream& out)
    : m_programPath(std::move(programPath)), m_panel(panel), m_runner(runner), m_out(out) {}

int MessagingController::run(const QStringList& arguments) {
  switch (readMessagingArguments(arguments, m_options)) {
    case StartMode::kVersion:
      m_out << messagingVersionText();
      m_out.flush();
      return 0;
    case StartMode::kQuit:
      return 0;
    case StartMode::kRun:
      break;
  }
  // With no -n and no bare last word, nothing is shown and the exit status is still 0.
  if (m_options.m_nsName.isEmpty()) {
    m_out << "The arguments did not contain a name.\n";
    m_out.flush();
    return 0;
  }
  // A request from -i, -is or -r replaces the fault alert entirely.
  if (m_options.runRequest != RunRequest::kNone) {
    runApplicationAndQuit(m_options.runPath, m_options.runRequest == RunRequest::kAskThenRun);
    return 0;
  }
  const QString message = m_options.m_nsMessage.isEmpty() ? builtMessage() : m_options.m_nsMessage;
  // Open log and Send appear only when -fs asked for them and a log file path is known.
  const bool offerLog = m_options.offerLogButtons && !m_options.m_nsLogFile.isEmpty();
  // An empty fault title (-t with an empty value and no later -n) makes showAlert return -1, so
  // neither action below runs.
  const int pressed = showAlert(message, m_options.m_nsFaultTitle, QStringLiteral("OK"),
                                offerLog ? QStringLiteral("Open log") : QString(),
                                offerLog ? QStringLiteral("Send") : QString(), 0);
  if (pressed == kAlertAlternative) {
    openLogFile();
  } else if (pressed == kAlertOther) {
    sendEmail();
  }
  return 0;
}

// With log file /tmp/c.log this reads "the log file '/tmp/c.log' to <address>"; without one, the
// slot is empty and the text reads "the log file to <address>", because the trailing space sits
// inside the log part.
QString MessagingController::builtMessage() const {
  const QString log = m_options.m_nsLogFile.isEmpty()
                          ? QString()
                          : QStringLiteral("'%1' ").arg(m_options.m_nsLogFile);
  return QStringLiteral(
             "Please e-mail the log file %1to %2 along with a description of what the system "
             "was doing when the fault happened.")
      .arg(log, m_options.m_nsEmail);
}

// Order: subject, body, an optional attachment, and the recipient last.
QStringList MessagingController::sendMailArguments() const {
  QStringList arguments{QStringLiteral("--subject"), m_options.m_nsFaultTitle,
                        QStringLiteral("--body"), QString::fromLatin1(kMailContent) + "\n\n"};
  if (!m_options.m_nsLogFile.isEmpty()) {
    arguments << QStringLiteral("--attach") << m_options.m_nsLogFile;
  }
  arguments << m_options.m_nsEmail;
  return arguments;
}

QString MessagingController::enclosingApplication() const {
  // For /usr/libexec/tagwright/Messaging the folder is /usr/libexec/tagwright, giving
  // /usr/bin/tagwright; for /build/Messaging it gives /build/tagwright.
  const QString folder = QFileInfo(m_programPath).absolutePath();
  const QString installed = QStringLiteral("/libexec/tagwright");
  if (folder.endsWith(installed)) {
    return folder.left(folder.size() - installed.size()) + QStringLiteral("/bin/tagwright");
  }
  return folder + QStringLiteral("/tagwright");
}

int MessagingController::showAlert(const QString& message, const QString& title,
                                   const QString& defaultButton, const QString& alternativeButton,
                                   const QString& otherButton, int timerSeconds) {
  // Nothing is shown, and m_nAlertCloseCode keeps its previous value.
  if (message.isEmpty() || title.isEmpty()) return -1;
  Alert alert;
  alert.windowTitle = m_options.m_nsApplication;
  alert.title = title;
  alert.message = message;
  // An empty label keeps the Alert's default of "OK".
  if (!defaultButton.isEmpty()) alert.defaultButton = defaultButton;
  alert.alternativeButton = alternativeButton;
  alert.otherButton = otherButton;
  alert.forceToTop = m_options.m_bForceToTop;
  alert.timerSeconds = timerSeconds;
  // Kept so that main can tell, after run returns, whether Send was pressed.
  m_nAlertCloseCode = m_panel.run(alert);
  return m_nAlertCloseCode;
}

void MessagingController::runApplicationAndQuit(QString path, bool askUser) {
  // -i clears runPath, so it always targets the enclosing application; -is or -r with an empty
  // value do the same.
  if (path.isEmpty()) path = enclosingApplication();
  if (askUser) {
    const int answer =
        showAlert(QStringLiteral("Would you like to run %1 now?").arg(m_options.m_nsName),
                  m_options.m_nsTitle, QStringLiteral("Yes"), QStringLiteral("No"), QString(), 0);
    // Only No stops here; closing without a button (kAlertDefault) or -1 from an empty m_nsTitle
    // goes on to start the program.
    if (answer == kAlertAlternative) return;
  }
  if (m_options.m_bDebugMode) {
    m_out << "Running: " << path << "\n";
    m_out.flush();
    return;
  }
  m_runner.startDetached(path, {});
}

void MessagingController::openLogFile() {
  startCommand(QStringLiteral("xdg-open"), {m_options.m_nsLogFile});
}

void MessagingController::sendEmail() {
  startCommand(QStringLiteral("xdg-email"), sendMailArguments());
}

// The quoting is only for the printed line; the real start passes each argument separately.
void MessagingController::startCommand(const QString& program, const QStringList& arguments) {
  if (m_options.m_bDebugMode) {
    m_out << "Running: " << program;
    for (const QString& argument : arguments) m_out << ' ' << quotedForDisplay(argument);
    m_out << "\n";
    m_out.flush();
    return;
  }
  m_runner.startDetached(program, arguments);
}

}  // namespace tagwr::messaging
