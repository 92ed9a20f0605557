// The start window at launch and its outcomes carried out.
#include <gtest/gtest.h>

#include "app/editor/id3_tag_controller.h"
#include "app/splash/splash_controller.h"
#include "app/splash/splash_window.h"
#include "tests/app/document_fixture.h"

namespace tagwr::app {
namespace {

using DocumentStartTest = testing::DocumentTest;

TEST_F(DocumentStartTest, OutcomesAreCarriedOut) {
  struct Case {
    const char* name;
    SplashOutcome outcome;
    bool showOpenFile;
    const char* panel;  // the panel shown, "" for none
  };
  // Each case sets the start-up open-file setting and checks which panel is shown, by title. Open
  // file, open group and auto close with the setting on show one; auto close with it off and a
  // plain close show none.
  const Case cases[] = {
      {"open file", {SplashChoice::kOpenFile, {}, true}, true, "Choose an MP3 or AIFF file"},
      {"open group",
       {SplashChoice::kOpenGroup, {}, false},
       true,
       "Choose more than one MP3 or AIFF file"},
      {"auto close", {SplashChoice::kAutoClosed, {}, true}, true, "Choose an MP3 or AIFF file"},
      {"auto close without the open panel", {SplashChoice::kAutoClosed, {}, false}, false, ""},
      {"closed", {SplashChoice::kClosed, {}, true}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The dialogs object lives for the whole loop, so its panels are cleared for each case.
    dialogs_.panels.clear();
    store().setValue("Show open file at start up", c.showOpenFile);
    documents().carryOutSplashOutcome(c.outcome);
    // The outcome's last member is what gets written to the "Show splash" setting.
    EXPECT_EQ(store().value("Show splash").toBool(), c.outcome.showSplashAgain);
    if (QString::fromUtf8(c.panel).isEmpty()) {
      EXPECT_TRUE(dialogs_.panels.empty());
    } else {
      ASSERT_EQ(dialogs_.panels.size(), 1u);
      EXPECT_EQ(dialogs_.panels[0].title, c.panel);
    }
  }
}

TEST_F(DocumentStartTest, ChosenFilesOpenAsTracksOrAsOneGroup) {
  const QString a = track("a.mp3");
  const QString b = track("b.mp3");
  // The file panel is scripted to return both tracks; open file makes each of them a single-track
  // document.
  dialogs_.chooseNextFiles({a, b});
  documents().carryOutSplashOutcome({SplashChoice::kOpenFile, {}, true});
  ASSERT_EQ(documents().documents().size(), 2u);
  EXPECT_NE(documents().documents()[0]->single, nullptr);

  dialogs_.chooseNextFiles({a, b});
  // The same two files chosen through open group become one group, the third document open.
  documents().carryOutSplashOutcome({SplashChoice::kOpenGroup, {}, true});
  waitForGroups();
  ASSERT_EQ(documents().documents().size(), 3u);
  ASSERT_NE(documents().documents()[2]->group, nullptr);
  EXPECT_EQ(documents().documents()[2]->group->trackCountInGroup(), 2);

  // A recent file opens from its stored path as a fourth, single-track document.
  documents().carryOutSplashOutcome({SplashChoice::kRecentFile, a, true});
  ASSERT_EQ(documents().documents().size(), 4u);
  EXPECT_EQ(documents().documents()[3]->single->fileName(), a);
}

TEST_F(DocumentStartTest, TheStartWindowComesOnlyWhenNothingIsOpen) {
  // With nothing open, runOpenFile shows the start window.
  documents().runOpenFile();
  ASSERT_NE(documents().splashWindow(), nullptr);
  // A choice in the window: the recent file opens, the window goes.
  const QString a = track("a.mp3");
  // Ticking do-not-show-again before choosing turns "Show splash" off, which the later runOpenFile
  // relies on to show the open panel instead of the window.
  documents().splashWindow()->controller().setDoNotShowAgain(true);
  documents().splashWindow()->controller().chooseRecentFile(a);
  // The window goes away only once events are processed, after the recent file has opened.
  QApplication::processEvents();
  EXPECT_EQ(documents().splashWindow(), nullptr);
  ASSERT_EQ(documents().documents().size(), 1u);
  EXPECT_FALSE(store().value("Show splash").toBool());

  // With a document open, nothing; with "Show splash" off, the open panel.
  documents().runOpenFile();
  EXPECT_EQ(documents().splashWindow(), nullptr);
  delete documents().documents()[0]->window.data();
  // With the last document closed and "Show splash" off, runOpenFile shows the open panel and no
  // start window.
  documents().runOpenFile();
  EXPECT_EQ(documents().splashWindow(), nullptr);
  ASSERT_EQ(dialogs_.panels.size(), 1u);
  EXPECT_EQ(dialogs_.panels[0].title, "Choose an MP3 or AIFF file");
}

TEST_F(DocumentStartTest, NoWindowLeftEndsTheApplication) {
  const OpenDocument* document =
      documents().createDocumentWithContentsOfFile(track("a.mp3"), false);
  ASSERT_NE(document, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(quits_, 0);
  // Closing the last window and delivering its deferred deletion removes the document and calls
  // the quit service once.
  document->window->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_TRUE(documents().documents().empty());
  EXPECT_EQ(quits_, 1);
}

}  // namespace
}  // namespace tagwr::app
