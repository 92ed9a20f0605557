// Records every outcome a start window or its controller announces, and runs
// the event loop until one arrives or a time passes (the auto-close timer
// fires only from the loop).
#pragma once

#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>

#include "app/splash/splash_outcome.h"

namespace tagwr::app::testing {

class SplashOutcomes {
 public:
  template <typename Source>
  explicit SplashOutcomes(Source* source) {
    QObject::connect(source, &Source::finished,
                     [this](const SplashOutcome& outcome) { received.push_back(outcome); });
  }

  // Runs the event loop for `ms` milliseconds.
  static void spin(int ms) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
  }
  // Runs the event loop until an outcome arrived; false after `ms` without.
  bool waitForOne(int ms) {
    const QDeadlineTimer deadline(ms);
    while (received.empty() && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return !received.empty();
  }
  // The one outcome; a failure when there were none or several.
  SplashOutcome only() const {
    EXPECT_EQ(received.size(), 1u);
    return received.size() == 1 ? received.front() : SplashOutcome{};
  }

  std::vector<SplashOutcome> received;
};

}  // namespace tagwr::app::testing
