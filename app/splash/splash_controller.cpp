/*
 * Turns the start window's buttons and timer into one SplashOutcome. Every exit goes through
 * finish(), which latches finished_, stops the timer and emits once, so a later click or timeout
 * does nothing.
 */
#include "app/splash/splash_controller.h"

#include "app/resources/resource_links.h"

namespace tagwr::app {

SplashController::SplashController(ResourceLinks& links, int autoCloseMs, QObject* parent)
    : QObject(parent), links_(links), autoCloseMs_(autoCloseMs) {
  // Registering the outcome type lets finished() travel through queued connections. The
  // function-local static runs the registration only on the first construction.
  static const int registered = qRegisterMetaType<SplashOutcome>();
  (void)registered;
  autoClose_.setSingleShot(true);
  connect(&autoClose_, &QTimer::timeout, this, [this] { finish(SplashChoice::kAutoClosed); });
}

void SplashController::start() {
  // A time of zero would take the window away before it could be read.
  if (finished_ || autoCloseMs_ <= 0) return;
  autoClose_.start(autoCloseMs_);
}

void SplashController::chooseOpenFile() { finish(SplashChoice::kOpenFile); }
void SplashController::chooseOpenGroup() { finish(SplashChoice::kOpenGroup); }
void SplashController::chooseRecentFile(const QString& path) {
  finish(SplashChoice::kRecentFile, path);
}
void SplashController::close() { finish(SplashChoice::kClosed); }

void SplashController::openHelp() { links_.openHelp(); }
void SplashController::openHomePage() { links_.openHomePage(); }
void SplashController::openNewFeatures() { links_.openNewFeatures(); }

void SplashController::finish(SplashChoice choice, const QString& recentPath) {
  if (finished_) return;
  finished_ = true;
  autoClose_.stop();
  SplashOutcome outcome;
  outcome.choice = choice;
  outcome.recentPath = recentPath;
  // Read at finish time, so the outcome carries the box's state at the moment the window ended.
  outcome.showSplashAgain = !doNotShowAgain_;
  emit finished(outcome);
}

}  // namespace tagwr::app
