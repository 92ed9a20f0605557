// The command line of the fault alert program, read in order. An option
// letter is compared without regard to case; an option that needs a value is
// ignored when no value follows it.
#pragma once

#include <QString>
#include <QStringList>

namespace tagwr::messaging {

inline constexpr const char* kDefaultSupportAddress = "support@tagwright.org";

enum class StartMode {
  kVersion,  // print the version line and end
  kQuit,     // "-psn" first: end at once
  kRun,
};

// What -is, -r and -i ask for.
enum class RunRequest { kNone, kAskThenRun, kRunWithoutAsking };

struct MessagingOptions {
  QString m_nsEmail = QString::fromLatin1(kDefaultSupportAddress);
  QString m_nsTitle;                                             // -t, -n
  QString m_nsFaultTitle = QStringLiteral("Application Fault");  // -t, -n
  QString m_nsMessage;                                           // -m; empty: built
  QString m_nsLogFile;                                           // -f, -fs (tilde expanded)
  bool offerLogButtons = false;                                  // -fs
  bool m_bForceToTop = false;                                    // -w
  QString m_nsName;                                              // -n or a last bare word
  QString m_nsApplication;                                       // -a: the alert's window title
  bool m_bDebugMode = false;                                     // -d
  RunRequest runRequest = RunRequest::kNone;
  QString runPath;  // empty: the enclosing application
};

// No argument, only "-h" or "/h", or a last argument starting with "-".
bool isVersionRequest(const QStringList& arguments);

// `arguments` without the program's own path.
StartMode readMessagingArguments(const QStringList& arguments, MessagingOptions& options);

// "~" and "~/..." become the home folder.
QString expandTilde(const QString& path);

}  // namespace tagwr::messaging
