/*
 * Checks SplashController without a window. Each way out (a file, a group, a recent file, closing
 * or the auto-close timer) emits one finished outcome with the choice and whether the start window
 * shows again. Resource links open pages and leave it running. SplashOutcomes collects the
 * outcomes and runs the event loop the timer needs.
 */
#include "app/splash/splash_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/fake_url_opener.h"
#include "app/resources/resource_links.h"
#include "app/scripted_dialogs.h"
#include "app/splash_outcomes.h"

namespace tagwr::app {
namespace {

using testing::FakeUrlOpener;
using testing::ScriptedDialogs;
using testing::SplashOutcomes;

class SplashControllerTest : public ::testing::Test {
 protected:
  FakeUrlOpener opener_;
  ScriptedDialogs dialogs_;
  ResourceLinks links_{opener_, dialogs_, ResourceFiles::forRunningProgram()};
};

TEST_F(SplashControllerTest, EachWayOutGivesItsChoiceAndTheBoxDecidesShowingAgain) {
  const QString recent = QStringLiteral("/music/song.mp3");
  struct Case {
    const char* name;
    std::function<void(SplashController&)> act;
    SplashChoice choice;
    QString recentPath;
  };
  const Case cases[] = {
      {"open file", [](SplashController& c) { c.chooseOpenFile(); }, SplashChoice::kOpenFile, {}},
      {"open group",
       [](SplashController& c) { c.chooseOpenGroup(); },
       SplashChoice::kOpenGroup,
       {}},
      {"recent file", [&](SplashController& c) { c.chooseRecentFile(recent); },
       SplashChoice::kRecentFile, recent},
      {"close", [](SplashController& c) { c.close(); }, SplashChoice::kClosed, {}},
  };
  for (const Case& test : cases) {
    for (bool doNotShow : {false, true}) {
      SCOPED_TRACE(std::string(test.name) + (doNotShow ? ", do not show again" : ""));
      // 60 seconds keeps auto-close out of these cases.
      SplashController controller(links_, 60000);
      SplashOutcomes outcomes(&controller);
      controller.start();
      // The box is set after start, and showSplashAgain must be its opposite.
      controller.setDoNotShowAgain(doNotShow);
      test.act(controller);
      const SplashOutcome outcome = outcomes.only();
      EXPECT_EQ(outcome.choice, test.choice);
      EXPECT_EQ(outcome.recentPath, test.recentPath);
      EXPECT_EQ(outcome.showSplashAgain, !doNotShow);
      EXPECT_TRUE(controller.isFinished());
    }
  }
}

TEST_F(SplashControllerTest, OnlyTheFirstWayOutCounts) {
  // The 30 ms timer comes due during the 80 ms spin after the first choice, yet only kOpenGroup is
  // reported.
  SplashController controller(links_, 30);
  SplashOutcomes outcomes(&controller);
  controller.start();
  controller.chooseOpenGroup();
  controller.chooseOpenFile();
  controller.chooseRecentFile(QStringLiteral("/music/song.mp3"));
  controller.close();
  SplashOutcomes::spin(80);  // the auto-close time passes too
  EXPECT_EQ(outcomes.only().choice, SplashChoice::kOpenGroup);
}

TEST_F(SplashControllerTest, AutoCloseFiresOnceAfterItsTime) {
  SplashController controller(links_, 20);
  SplashOutcomes outcomes(&controller);
  controller.setDoNotShowAgain(true);
  // The box still counts when set before start. Nothing is emitted inside start, since the timeout
  // comes from the event loop. The later 60 ms spin checks that it fires only once.
  controller.start();
  EXPECT_TRUE(outcomes.received.empty());
  ASSERT_TRUE(outcomes.waitForOne(2000));
  SplashOutcomes::spin(60);
  const SplashOutcome outcome = outcomes.only();
  EXPECT_EQ(outcome.choice, SplashChoice::kAutoClosed);
  EXPECT_FALSE(outcome.showSplashAgain);
}

TEST_F(SplashControllerTest, NoAutoCloseWithoutAPositiveTimeOrBeforeStart) {
  // Zero and negative times give no auto-close. A controller never started stays silent even after
  // its 10 ms.
  for (int ms : {0, -5}) {
    SplashController controller(links_, ms);
    SplashOutcomes outcomes(&controller);
    controller.start();
    SplashOutcomes::spin(30);
    EXPECT_TRUE(outcomes.received.empty()) << ms;
  }
  SplashController notStarted(links_, 10);
  SplashOutcomes outcomes(&notStarted);
  SplashOutcomes::spin(30);
  EXPECT_TRUE(outcomes.received.empty());
}

TEST_F(SplashControllerTest, ResourcesOpenWithoutEndingTheWindow) {
  SplashController controller(links_, 60000);
  SplashOutcomes outcomes(&controller);
  controller.start();
  controller.openHelp();
  controller.openHomePage();
  controller.openNewFeatures();
  EXPECT_TRUE(outcomes.received.empty());
  // Three links opened and no outcome was emitted.
  ASSERT_EQ(opener_.opened.size(), 3u);
  EXPECT_EQ(opener_.opened[0], QUrl::fromLocalFile(links_.files().helpPage));
  EXPECT_EQ(opener_.opened[2], QUrl::fromLocalFile(links_.files().releaseNotes));
}

}  // namespace
}  // namespace tagwr::app
