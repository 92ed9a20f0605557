/*
 * Shows an Alert as a modal QMessageBox and maps the button pressed back to an AlertCloseCode. The
 * default button takes AcceptRole, and the other two take ActionRole when they have labels. A
 * QTimer that lives only for one run call drives both the self-closing and the repeated raising,
 * so no state carries over to the next alert. DetachedCommandRunner passes the program and its
 * argument list straight to QProcess::startDetached, which starts the program directly rather than
 * through a shell.
 */
#include "messaging/widget_alert_panel.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace tagwr::messaging {
namespace {

constexpr int kPollMs = 250;
constexpr qint64 kFirstRaiseMs = 5000;
constexpr qint64 kRaiseEveryMs = 10000;

}  // namespace

int WidgetAlertPanel::run(const Alert& alert) {
  QMessageBox box;
  box.setObjectName(QStringLiteral("faultAlert"));
  box.setWindowTitle(alert.windowTitle.isEmpty() ? alert.title : alert.windowTitle);
  box.setText(alert.title);
  box.setInformativeText(alert.message);
  box.setIcon(QMessageBox::Warning);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  QPushButton* defaultButton = box.addButton(alert.defaultButton, QMessageBox::AcceptRole);
  defaultButton->setObjectName(QStringLiteral("defaultButton"));
  box.setDefaultButton(defaultButton);
  QPushButton* alternativeButton = nullptr;
  QPushButton* otherButton = nullptr;
  if (!alert.alternativeButton.isEmpty()) {
    alternativeButton = box.addButton(alert.alternativeButton, QMessageBox::ActionRole);
    alternativeButton->setObjectName(QStringLiteral("alternativeButton"));
  }
  if (!alert.otherButton.isEmpty()) {
    otherButton = box.addButton(alert.otherButton, QMessageBox::ActionRole);
    otherButton->setObjectName(QStringLiteral("otherButton"));
  }

  const qint64 start = QDateTime::currentMSecsSinceEpoch();
  // 0 means no closing time; with timerSeconds 30, the box closes on the first poll at least 30000
  // ms after start, up to 250 ms late.
  const qint64 closeAt = alert.timerSeconds >= 1 ? start + alert.timerSeconds * 1000LL : 0;
  qint64 nextRaise = start + kFirstRaiseMs;
  QTimer poll;
  poll.setInterval(kPollMs);
  QObject::connect(&poll, &QTimer::timeout, &box, [&] {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (closeAt != 0 && now >= closeAt) {
      // done(0) leaves no clicked button, so a timed close returns kAlertDefault.
      box.done(0);
      return;
    }
    if (alert.forceToTop && now >= nextRaise) {
      box.raise();
      box.activateWindow();
      // The next raise is counted from this poll, not from the planned time.
      nextRaise = now + kRaiseEveryMs;
    }
  });
  poll.start();
  box.show();
  box.raise();
  box.activateWindow();
  box.exec();

  QAbstractButton* clicked = box.clickedButton();
  // The null check matters because hidden buttons are null: a box closed without a click would
  // otherwise match a hidden button.
  if (clicked != nullptr && clicked == alternativeButton) return kAlertAlternative;
  if (clicked != nullptr && clicked == otherButton) return kAlertOther;
  return kAlertDefault;
}

bool DetachedCommandRunner::startDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

}  // namespace tagwr::messaging
