// Opening paths: the open-failure alert, folders as groups, the group flag
// with Ctrl, the shared window.
#include <gtest/gtest.h>

#include <fstream>

#include "app/editor/id3_tag_controller.h"
#include "app/multiple_tag_controller.h"
#include "app/open_failures.h"
#include "app/splash/recent_documents.h"
#include "tests/app/document_fixture.h"

namespace tagwr::app {
namespace {

// Builds `count` failures at /music/t1.mp3 upward with empty descriptions, so the alert text is
// made of bare file names.
std::vector<OpenFailure> failuresNamed(int count) {
  std::vector<OpenFailure> failures;
  for (int i = 1; i <= count; ++i)
    failures.push_back({QStringLiteral("/music/t%1.mp3").arg(i), QString()});
  return failures;
}

TEST(OpenFailureAlert, OneFailureShowsItsDescription) {
  const Question question = openFailureQuestion(
      {{QStringLiteral("/music/gone.mp3"), QStringLiteral("no such file")}}, false);
  EXPECT_EQ(question.title, "Could not open the file");
  EXPECT_EQ(question.text, "The file 'gone.mp3' could not be opened: no such file.");
  EXPECT_EQ(question.buttons, QStringList{"OK"});
}

TEST(OpenFailureAlert, ListsFiveInFullAndCutsLongerListsAfterThree) {
  struct Case {
    int failures;
    bool someSucceeded;
    const char* title;
    const char* text;
  };
  // Five failures are listed in full, while six or seven are cut to the first three followed by
  // "(And others)". The title says "some" or "any" according to someSucceeded alone, not the
  // count: two failures with nothing opened still read "any".
  const Case cases[] = {
      {5, true, "Could not open some of the specified files",
       "t1.mp3\nt2.mp3\nt3.mp3\nt4.mp3\nt5.mp3"},
      {6, false, "Could not open any of the specified files",
       "t1.mp3\nt2.mp3\nt3.mp3\n(And others)"},
      {7, true, "Could not open some of the specified files",
       "t1.mp3\nt2.mp3\nt3.mp3\n(And others)"},
      {2, false, "Could not open any of the specified files", "t1.mp3\nt2.mp3"},
  };
  for (const Case& c : cases) {
    // Labels each failed expectation with the case's failure count.
    SCOPED_TRACE(c.failures);
    const Question question = openFailureQuestion(failuresNamed(c.failures), c.someSucceeded);
    EXPECT_EQ(question.title, c.title);
    EXPECT_EQ(question.text, c.text);
  }
}

TEST(OpenFailureAlert, NamesTheReasonBesideEachFile) {
  const Question question = openFailureQuestion(
      {{QStringLiteral("/a/x.mp3"), QStringLiteral("why")}, {QStringLiteral("/b/"), QString()}},
      true);
  // A failure with a description shows it in parentheses after the file name. One without shows
  // only its path, and "/b/", which ends in a slash, has no file name and appears whole.
  EXPECT_EQ(question.text, "x.mp3 (why)\n/b/");
}

using DocumentOpenTest = testing::DocumentTest;

TEST_F(DocumentOpenTest, OpenFilesReportsTheFailuresOfTheListInOneAlert) {
  QStringList paths{track("good.mp3")};
  // One good track, six missing paths and the text file below give seven failures and one success.
  for (int i = 1; i <= 6; ++i) paths << path("missing" + std::to_string(i) + ".mp3");
  {
    // Not an MP3 stream at all.
    std::ofstream(scratch_ / "text.mp3") << "just some text, no audio";
  }
  paths << path("text.mp3");
  documents().openFiles(paths);
  // All failures of the list arrive in a single alert. The title says "some" because good.mp3
  // opened, and seven failures are cut to three plus "(And others)".
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, "Could not open some of the specified files");
  EXPECT_EQ(dialogs_.asked[0].text,
            "missing1.mp3 (no such file or folder)\nmissing2.mp3 (no such file or folder)\n"
            "missing3.mp3 (no such file or folder)\n(And others)");
  // Only the good track became a document.
  EXPECT_EQ(documents().documents().size(), 1u);
}

TEST_F(DocumentOpenTest, AnUnreadableFileAloneGetsTheSingleFailureAlert) {
  std::ofstream(scratch_ / "text.mp3") << "just some text, no audio";
  // A lone unreadable file gets the single-failure form, which carries the reader's own reason.
  documents().openFiles({path("text.mp3")});
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, "Could not open the file");
  EXPECT_EQ(dialogs_.asked[0].text,
            "The file 'text.mp3' could not be opened: not a readable MP3 or AIFF track.");
  EXPECT_TRUE(documents().documents().empty());
}

TEST_F(DocumentOpenTest, AFolderOfAiffNamesHasNoTracks) {
  const QString music = folder("aiffs");
  // One-byte files with an .aiff name in either letter case are not valid tracks, so the folder
  // yields none.
  std::ofstream((music + "/one.aiff").toStdString()) << "x";
  std::ofstream((music + "/two.AIFF").toStdString()) << "x";
  documents().openFiles({music});
  EXPECT_EQ(alertTitles(), QStringList{"No tracks found"});
  EXPECT_EQ(dialogs_.asked[0].text, "There are no valid tracks in the folder.");
  // The "No tracks found" alert replaces any document: nothing is left open.
  EXPECT_TRUE(documents().documents().empty());
}

TEST_F(DocumentOpenTest, AFolderBecomesAGroupOfItsOwnTracks) {
  const QString music = folder("album");
  // Two tracks sit directly in the folder, with upper and lower case extensions, plus one track in
  // a subfolder and a picture file.
  makeTrack("album/01.mp3", tagged("One"));
  makeTrack("album/02.MP3", tagged("Two"));
  folder("album/inner");
  makeTrack("album/inner/03.mp3");
  std::ofstream(scratch_ / "album/cover.jpg") << "x";

  const OpenDocument* document = documents().createDocumentWithContentsOfFile(music, false);
  ASSERT_NE(document, nullptr);
  ASSERT_NE(document->group, nullptr);
  waitForGroups();
  ASSERT_EQ(documents().documents().size(), 1u);
  // Only the two direct tracks count: the subfolder's track and the picture are not part of the
  // group.
  EXPECT_EQ(document->group->trackCountInGroup(), 2);
  EXPECT_TRUE(dialogs_.asked.empty());
}

TEST_F(DocumentOpenTest, CtrlInvertsTheGroupFlag) {
  struct Case {
    bool asGroup;
    bool control;
    bool opensGroup;
  };
  const Case cases[] = {
      {false, false, false}, {false, true, true}, {true, false, true}, {true, true, false}};
  const QString file = track("song.mp3");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::make_tuple(c.asGroup, c.control)));
    controlHeld_ = c.control;
    const OpenDocument* document = documents().createDocumentWithContentsOfFile(file, c.asGroup);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->group != nullptr, c.opensGroup);
    EXPECT_EQ(document->single != nullptr, !c.opensGroup);
    waitForGroups();
    // Each case closes its window so the next case starts with no documents.
    delete document->window.data();
    EXPECT_TRUE(documents().documents().empty());
  }
}

TEST_F(DocumentOpenTest, OpenDroppedFilesInGroupDecidesForTheWholeList) {
  // The setting decides for the whole dropped list at once, so both tracks land in one group.
  store().setValue("Open dropped files in group", true);
  documents().openFiles({track("a.mp3"), track("b.mp3")});
  waitForGroups();
  ASSERT_EQ(documents().documents().size(), 1u);
  const OpenDocument* group = documents().documents()[0];
  ASSERT_NE(group->group, nullptr);
  EXPECT_EQ(group->group->trackCountInGroup(), 2);
}

TEST_F(DocumentOpenTest, TheSharedWindowCollectsTracksWhenMultipleWindowsIsOff) {
  const QString a = track("a.mp3");
  const QString b = track("b.mp3");

  // With multiple windows off, the second track opens in the first one's window: the same
  // OpenDocument comes back, now holding two tracks.
  store().setValue("Edit in multiple windows", false);
  const OpenDocument* first = documents().createDocumentWithContentsOfFile(a, false);
  const OpenDocument* second = documents().createDocumentWithContentsOfFile(b, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(documents().documents().size(), 1u);
  EXPECT_EQ(first->single->heldTracks(), 2);
  delete first->window.data();

  // With the setting back on after the shared window closed, each track gets its own document.
  store().setValue("Edit in multiple windows", true);
  const OpenDocument* third = documents().createDocumentWithContentsOfFile(a, false);
  const OpenDocument* fourth = documents().createDocumentWithContentsOfFile(b, false);
  ASSERT_NE(third, nullptr);
  ASSERT_NE(fourth, nullptr);
  EXPECT_NE(third, fourth);
  EXPECT_EQ(documents().documents().size(), 2u);
}

TEST_F(DocumentOpenTest, AFileDroppedOnAGroupJoinsIt) {
  const OpenDocument* group = documents().createDocumentWithContentsOfFile(track("a.mp3"), true);
  ASSERT_NE(group, nullptr);
  waitForGroups();
  // A file dropped on a group's controller joins that group instead of opening a document.
  documents().openDroppedFile(track("b.mp3"), group->controller);
  waitForGroups();
  ASSERT_EQ(documents().documents().size(), 1u);
  EXPECT_EQ(group->group->trackCountInGroup(), 2);

  // Dropped on a single-track editor it opens as a track of its own.
  const OpenDocument* single = documents().createDocumentWithContentsOfFile(track("c.mp3"), false);
  ASSERT_NE(single, nullptr);
  // On a single-track controller the dropped file opens as its own document and becomes the top
  // one: group, c.mp3 and d.mp3 make three.
  documents().openDroppedFile(track("d.mp3"), single->controller);
  EXPECT_EQ(documents().documents().size(), 3u);
  EXPECT_NE(documents().getTopDocument()->single, nullptr);
}

TEST_F(DocumentOpenTest, FilesDroppedOnAGroupWindowJoinTheGroup) {
  const OpenDocument* group = documents().createDocumentWithContentsOfFile(track("a.mp3"), true);
  ASSERT_NE(group, nullptr);
  waitForGroups();
  // The missing path fails on its own and gets the single-file alert, while the good track still
  // joins the group.
  documents().openFilesDroppedOn(group->window, {track("b.mp3"), path("gone.mp3")});
  waitForGroups();
  ASSERT_EQ(documents().documents().size(), 1u);
  EXPECT_EQ(group->group->trackCountInGroup(), 2);
  EXPECT_EQ(alertTitles(), QStringList{"Could not open the file"});
}

TEST_F(DocumentOpenTest, ATrackOpenedAloneIsARecentDocument) {
  const QString a = track("a.mp3");
  ASSERT_NE(documents().createDocumentWithContentsOfFile(a, false), nullptr);
  // Opening a single track records its path in the recent documents kept in the store.
  EXPECT_EQ(RecentDocuments(store()).paths(), QStringList{a});
}

}  // namespace
}  // namespace tagwr::app
