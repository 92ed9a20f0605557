// The alert as a QMessageBox kept above other windows. While it is up, a
// 250 ms poll closes it when its closing time has passed and, when asked,
// raises it again 5 seconds after it appeared and every 10 seconds after.
#pragma once

#include "messaging/alert_panel.h"

namespace tagwr::messaging {

class WidgetAlertPanel : public AlertPanel {
 public:
  int run(const Alert& alert) override;
};

class DetachedCommandRunner : public CommandRunner {
 public:
  bool startDetached(const QString& program, const QStringList& arguments) override;
};

}  // namespace tagwr::messaging
