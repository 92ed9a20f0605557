/*
 * Drives a shown SplashWindow through its named child widgets and synthetic mouse clicks. Each way
 * out hides the window and emits one outcome through SplashOutcomes. The recent list shows seven
 * entries by file name, the window's own close counts once, and the auto-close time starts from
 * show.
 */
#include "app/splash/splash_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "app/fake_url_opener.h"
#include "app/resources/resource_links.h"
#include "app/scripted_dialogs.h"
#include "app/splash_outcomes.h"

namespace tagwr::app {
namespace {

using testing::FakeUrlOpener;
using testing::ScriptedDialogs;
using testing::SplashOutcomes;

class SplashWindowTest : public ::testing::Test {
 protected:
  // A press with the left button held, then a release with none, both sent straight to the widget,
  // make a full click without a real pointer.
  static void clickAt(QWidget* widget, const QPoint& point) {
    const QPointF local(point);
    const QPointF global(widget->mapToGlobal(point));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, {}, {});
    QApplication::sendEvent(widget, &release);
  }
  template <typename T>
  T* find(SplashWindow& window, const char* name) {
    T* child = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  FakeUrlOpener opener_;
  ScriptedDialogs dialogs_;
  ResourceLinks links_{opener_, dialogs_, ResourceFiles::forRunningProgram()};
};

TEST_F(SplashWindowTest, ButtonsEndTheWindowWithTheirChoice) {
  const std::pair<const char*, SplashChoice> cases[] = {
      {"openFileButton", SplashChoice::kOpenFile},
      {"openGroupButton", SplashChoice::kOpenGroup},
      {"closeButton", SplashChoice::kClosed},
  };
  for (const auto& [button, choice] : cases) {
    SCOPED_TRACE(button);
    // No recent files and a 60 second timer, so only the button ends the window.
    SplashWindow window({}, 60000, links_);
    SplashOutcomes outcomes(&window);
    window.show();
    find<QPushButton>(window, button)->click();
    EXPECT_EQ(outcomes.only().choice, choice);
    EXPECT_FALSE(window.isVisible());
  }
}

TEST_F(SplashWindowTest, ListsSevenRecentFilesByNameAndOpensTheOneClicked) {
  QStringList paths;
  for (int i = 0; i < 9; ++i) paths.append(QStringLiteral("/music/album/track%1.mp3").arg(i));
  SplashWindow window(paths, 60000, links_);
  SplashOutcomes outcomes(&window);
  window.show();
  auto* list = find<QListWidget>(window, "recentFilesList");
  // Of nine paths, only the first seven are listed, each shown by file name with the full path as
  // its tooltip, and the empty-list label is hidden.
  ASSERT_EQ(list->count(), 7);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("track0.mp3"));
  EXPECT_EQ(list->item(6)->toolTip(), QStringLiteral("/music/album/track6.mp3"));
  EXPECT_FALSE(find<QWidget>(window, "noRecentFilesLabel")->isVisible());

  const QRect row = list->visualItemRect(list->item(2));
  // Item views take mouse input on their viewport, so the click lands there at the centre of the
  // third row, which names track2.
  clickAt(list->viewport(), row.center());
  const SplashOutcome outcome = outcomes.only();
  EXPECT_EQ(outcome.choice, SplashChoice::kRecentFile);
  EXPECT_EQ(outcome.recentPath, QStringLiteral("/music/album/track2.mp3"));
}

TEST_F(SplashWindowTest, WithoutRecentFilesSaysSo) {
  SplashWindow window({}, 60000, links_);
  window.show();
  EXPECT_FALSE(find<QWidget>(window, "recentFilesList")->isVisible());
  EXPECT_TRUE(find<QWidget>(window, "noRecentFilesLabel")->isVisible());
}

TEST_F(SplashWindowTest, DoNotShowAgainBoxAndClosingTheWindowItself) {
  SplashWindow window({}, 60000, links_);
  SplashOutcomes outcomes(&window);
  window.show();
  find<QCheckBox>(window, "doNotShowAgainBox")->setChecked(true);
  // The second close must add no outcome. The box checked before makes showSplashAgain false.
  window.close();  // as the window manager's close button does
  window.close();
  const SplashOutcome outcome = outcomes.only();
  EXPECT_EQ(outcome.choice, SplashChoice::kClosed);
  EXPECT_FALSE(outcome.showSplashAgain);
}

TEST_F(SplashWindowTest, ClosesItselfWhenTheTimeRunsOutCountingFromShowing) {
  SplashWindow window({}, 20, links_);
  SplashOutcomes outcomes(&window);
  // The 20 ms limit passes while the window is unshown and nothing is emitted, so the time counts
  // from show.
  SplashOutcomes::spin(50);
  EXPECT_TRUE(outcomes.received.empty());  // not shown yet
  window.show();
  ASSERT_TRUE(outcomes.waitForOne(2000));
  // A further spin checks that the timer fires only once.
  SplashOutcomes::spin(50);
  EXPECT_EQ(outcomes.only().choice, SplashChoice::kAutoClosed);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(SplashWindowTest, ResourceButtonsOpenAndLeaveTheWindowOpen) {
  SplashWindow window({}, 60000, links_);
  SplashOutcomes outcomes(&window);
  window.show();
  for (const char* name : {"helpButton", "homePageButton", "newFeaturesButton"}) {
    find<QPushButton>(window, name)->click();
  }
  // All three open their link, none ends the window, and it stays visible.
  EXPECT_EQ(opener_.opened.size(), 3u);
  EXPECT_TRUE(outcomes.received.empty());
  EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace tagwr::app
