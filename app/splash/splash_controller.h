// The start window's rules, without a window: the choices it offers, the
// resources it opens, its do-not-show-again box and its auto-close timer.
// It ends exactly once, with the first of a choice, a close or the timer,
// and announces the outcome with finished(); anything after that is ignored.
//
// Threading: main thread only (the timer fires there).
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "app/splash/splash_outcome.h"

namespace tagwr::app {

class ResourceLinks;

class SplashController : public QObject {
  Q_OBJECT

 public:
  // Borrows `links`. A positive `autoCloseMs` closes the window that long
  // after start(); zero or less keeps it open until the user acts.
  SplashController(ResourceLinks& links, int autoCloseMs, QObject* parent = nullptr);

  // Starts the auto-close time. Calling it again restarts the time.
  void start();

  void chooseOpenFile();
  void chooseOpenGroup();
  void chooseRecentFile(const QString& path);
  // The close button, or the window closed by other means.
  void close();

  // The resources leave the window open.
  void openHelp();
  void openHomePage();
  void openNewFeatures();

  void setDoNotShowAgain(bool doNotShow) { doNotShowAgain_ = doNotShow; }
  bool doNotShowAgain() const { return doNotShowAgain_; }
  bool isFinished() const { return finished_; }
  int autoCloseMs() const { return autoCloseMs_; }

 signals:
  void finished(tagwr::app::SplashOutcome outcome);

 private:
  void finish(SplashChoice choice, const QString& recentPath = {});

  ResourceLinks& links_;
  int autoCloseMs_;
  QTimer autoClose_;
  bool doNotShowAgain_ = false;
  bool finished_ = false;
};

}  // namespace tagwr::app
