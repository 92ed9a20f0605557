// The fault alert program: started by the desktop application's crash
// reporter, detached, after it wrote a crash report.
#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <optional>

#include "messaging/messaging_controller.h"
#include "messaging/widget_alert_panel.h"

using namespace tagwr::messaging;

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // Version mode and the missing-name message need no window system.
  MessagingOptions probe;
  const bool mayShow =
      readMessagingArguments(arguments, probe) == StartMode::kRun && !probe.m_nsName.isEmpty();
  std::optional<QApplication> application;
  if (mayShow) application.emplace(argc, argv);

  QTextStream out(stdout);
  WidgetAlertPanel panel;
  DetachedCommandRunner runner;
  MessagingController controller(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                                 panel, runner, out);
  const int status = controller.run(arguments);
  // Give the mail program a moment to take the request before this ends.
  if (controller.alertCloseCode() == kAlertOther) QThread::sleep(2);
  return status;
}
