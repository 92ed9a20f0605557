// The fault alert as the controller asks for it, and the seam that shows it:
// the program uses WidgetAlertPanel, tests a scripted panel.
#pragma once

#include <QString>

namespace tagwr::messaging {

// Which button closed an alert.
enum AlertCloseCode : int {
  kAlertDefault = 1,
  kAlertAlternative = 0,
  kAlertOther = -1,
};

struct Alert {
  QString windowTitle;  // empty: the title
  QString title;
  QString message;
  QString defaultButton = QStringLiteral("OK");
  QString alternativeButton;  // empty: hidden
  QString otherButton;        // empty: hidden
  bool forceToTop = false;    // bring the program to the front again and again
  int timerSeconds = 0;       // 1 or more: close by itself after that long
};

class AlertPanel {
 public:
  virtual ~AlertPanel() = default;
  // Shows the alert modally; returns the AlertCloseCode of the button
  // pressed (kAlertDefault when the panel closes without one).
  virtual int run(const Alert& alert) = 0;
};

// Starts other programs with an argument vector, detached; never a shell.
class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

}  // namespace tagwr::messaging
