// MessagingController: the whole of the fault alert program. It reads the
// command line, tells the user that an application failed and offers to
// open the crash log (xdg-open) or to mail it (xdg-email), or starts an
// application again. Other programs are always started with an argument
// vector; in debug mode their command lines are printed instead.
//
// Threading: main thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "messaging/alert_panel.h"
#include "messaging/messaging_options.h"

namespace tagwr::messaging {

class MessagingController {
 public:
  // `programPath` is the program's own path (for the enclosing application);
  // `out` is standard output.
  MessagingController(QString programPath, AlertPanel& panel, CommandRunner& runner,
                      QTextStream& out);

  // Runs the program for `arguments` (without the program's path) and
  // returns its exit status.
  int run(const QStringList& arguments);

  // The alert's message unless -m gave one.
  QString builtMessage() const;
  // The xdg-email arguments for the crash log.
  QStringList sendMailArguments() const;
  // The application started again by -i: the tagwright program beside this
  // one's installation ("bin/tagwright" for "libexec/tagwright/Messaging")
  // or in the same folder (a build tree).
  QString enclosingApplication() const;

  // Returns -1 without showing anything when the message or title is empty.
  int showAlert(const QString& message, const QString& title, const QString& defaultButton,
                const QString& alternativeButton, const QString& otherButton, int timerSeconds);

  const MessagingOptions& options() const { return m_options; }
  int alertCloseCode() const { return m_nAlertCloseCode; }

 private:
  void runApplicationAndQuit(QString path, bool askUser);
  void openLogFile();
  void sendEmail();
  void startCommand(const QString& program, const QStringList& arguments);

  QString m_programPath;
  AlertPanel& m_panel;
  CommandRunner& m_runner;
  QTextStream& m_out;
  MessagingOptions m_options;
  int m_nAlertCloseCode = 0;
};

// "Messaging version: <short> (<build>)" and an empty line.
QString messagingVersionText();

}  // namespace tagwr::messaging
