// What the start window ended with: the choice the user made (or that the
// window closed by itself) and the state of its do-not-show-again box. The
// caller carries the choice out after the window has gone.
#pragma once

#include <QMetaType>
#include <QString>

namespace tagwr::app {

enum class SplashChoice {
  kClosed,      // the close button, or the window closed by the user
  kOpenFile,    // show the open panel
  kOpenGroup,   // show the group panel
  kRecentFile,  // open `recentPath` as a single track
  kAutoClosed,  // the auto-close time ran out
};

struct SplashOutcome {
  SplashChoice choice = SplashChoice::kClosed;
  QString recentPath;  // set only with kRecentFile
  // The opposite of the do-not-show-again box; the caller stores it as
  // "Show splash".
  bool showSplashAgain = true;
};

}  // namespace tagwr::app

Q_DECLARE_METATYPE(tagwr::app::SplashOutcome)
