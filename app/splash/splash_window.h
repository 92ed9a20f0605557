// The start window: open a file, open a group, the recent files, the
// resources, a do-not-show-again box and a close button. The widget only
// shows and forwards; its rules are SplashController's.
//
// finished() is emitted exactly once, whichever way the window ends (a
// choice, the close button, the window's own close, or the auto-close
// timer), and the window then closes itself. It is not deleted on close; the
// owner decides its lifetime (deleteLater() from the finished() slot is
// safe).
//
// Threading: main thread only.
#pragma once

#include <QStringList>
#include <QWidget>

#include "app/splash/splash_outcome.h"

namespace tagwr::app {

class ResourceLinks;
class SplashController;

class SplashWindow : public QWidget {
  Q_OBJECT

 public:
  // Shows at most seven of `recentPaths`, newest first as given. The
  // auto-close time starts when the window is shown.
  SplashWindow(const QStringList& recentPaths, int autoCloseMs, ResourceLinks& links,
               QWidget* parent = nullptr);
  ~SplashWindow() override;

  SplashController& controller() { return *controller_; }

 signals:
  void finished(tagwr::app::SplashOutcome outcome);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildLayout(const QStringList& recentPaths);
  void onControllerFinished(const SplashOutcome& outcome);

  SplashController* controller_;  // a child of this window
  bool started_ = false;
  bool closing_ = false;
};

}  // namespace tagwr::app
