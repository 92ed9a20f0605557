// Quitting with unsaved documents: none, one and two, and each answer.
#include <gtest/gtest.h>

#include "app/controls/latin_text.h"
#include "app/editor/id3_tag_controller.h"
#include "app/multiple_tag_controller.h"
#include "tests/app/document_fixture.h"

namespace tagwr::app {
namespace {

// Opens single-track documents with unsaved title edits and reads titles back from disk, so each
// test can check what a quit answer actually wrote.
class DocumentQuitTest : public testing::DocumentTest {
 protected:
  // A single-track document on a new track titled `title`, retitled
  // `edit` in its window (not saved) when `edit` is not empty.
  const OpenDocument* openEdited(const std::string& name, const std::string& title,
                                 const QString& edit) {
    const OpenDocument* document =
        documents().createDocumentWithContentsOfFile(track(name, tagged(title)), false);
    EXPECT_NE(document, nullptr);
    // The edit lives only in the editor; the file keeps `title` until a save.
    if (document != nullptr && !edit.isEmpty()) document->single->setField(Field::kTitle, edit);
    return document;
  }
  std::string titleOf(const std::string& name) {
    // Reads the file from disk, so the title shows only what was saved.
    const std::unique_ptr<ID3Tag> track = readBack(scratch_ / name);
    return LatinText::fromTagText(track->tagdata.title).toStdString();
  }
  const QString kSaveQuestion = QStringLiteral("Do you want to save changes?");
  // The count question names exactly 2 tracks, matching the tests below that leave two documents
  // changed.
  const QString kCountQuestion = QStringLiteral(
      "You have 2 tracks with unsaved changes. Do you want to review these changes before "
      "quitting?");
};

TEST_F(DocumentQuitTest, NothingChangedQuitsWithoutAQuestion) {
  openEdited("a.mp3", "A", {});
  // With no unsaved changes the quit goes ahead at once: no dialog, one quit and no documents
  // left.
  documents().applicationShouldTerminate();
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_EQ(quits_, 1);
  EXPECT_TRUE(documents().documents().empty());
}

TEST_F(DocumentQuitTest, OneChangedTrackIsAskedItsOwnQuestion) {
  struct Case {
    const char* answer;
    bool quits;
    const char* titleAfter;
  };
  const Case cases[] = {
      {"Save", true, "Edited"}, {"Don't save", true, "Original"}, {"Cancel", false, "Original"}};
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each case uses its own file, so an edit left by an earlier case cannot show up in this one.
    const std::string name = "one" + std::to_string(run++) + ".mp3";
    quits_ = 0;
    dialogs_.asked.clear();
    openEdited(name, "Original", QStringLiteral("Edited"));
    // Scripts the button chosen for the next question asked.
    dialogs_.answerNext(QString::fromUtf8(c.answer));
    documents().applicationShouldTerminate();
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(dialogs_.asked[0].title, kSaveQuestion);
    EXPECT_EQ(quits_, c.quits ? 1 : 0);
    EXPECT_EQ(titleOf(name), c.titleAfter);
    EXPECT_EQ(documents().documents().empty(), c.quits);
    EXPECT_FALSE(documents().isReviewing());
    // The cancelled case leaves its document open, so it is closed here to let the next case start
    // empty.
    for (const OpenDocument* document : documents().documents()) delete document->window.data();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(dialogs_.unexpected, 0);
}

TEST_F(DocumentQuitTest, TwoChangedTracksFirstGetTheCountAlert) {
  openEdited("a.mp3", "A", QStringLiteral("A2"));
  openEdited("b.mp3", "B", QStringLiteral("B2"));

  // With two changed documents, the first question is the count alert rather than a save question
  // per file.
  dialogs_.answerNext(QStringLiteral("Cancel"));
  documents().applicationShouldTerminate();
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, kCountQuestion);
  EXPECT_EQ(dialogs_.asked[0].text,
            "If you don't review your tracks, all your changes will be lost.");
  EXPECT_EQ(dialogs_.asked[0].buttons,
            (QStringList{"Review Changes...", "Discard Changes", "Cancel"}));
  EXPECT_EQ(dialogs_.asked[0].defaultButton, 0);
  EXPECT_EQ(quits_, 0);
  EXPECT_EQ(documents().documents().size(), 2u);

  // Discard Changes quits without asking each document, so both files keep their original titles;
  // this adds only one more question.
  dialogs_.answerNext(QStringLiteral("Discard Changes"));
  documents().applicationShouldTerminate();
  EXPECT_EQ(dialogs_.asked.size(), 2u);
  EXPECT_EQ(quits_, 1);
  EXPECT_EQ(titleOf("a.mp3"), "A");
  EXPECT_EQ(titleOf("b.mp3"), "B");
}

TEST_F(DocumentQuitTest, TheReviewAsksFromTheLastDocumentToTheFirst) {
  openEdited("a.mp3", "A", QStringLiteral("A2"));
  openEdited("b.mp3", "B", QStringLiteral("B2"));
  dialogs_.answerNext(QStringLiteral("Review Changes..."));
  dialogs_.answerNext(QStringLiteral("Save"));        // b.mp3, opened last
  dialogs_.answerNext(QStringLiteral("Don't save"));  // a.mp3
  documents().applicationShouldTerminate();
  // One count alert, then one save question for each changed document.
  ASSERT_EQ(dialogs_.asked.size(), 3u);
  EXPECT_EQ(dialogs_.asked[1].title, kSaveQuestion);
  EXPECT_EQ(dialogs_.asked[2].title, kSaveQuestion);
  EXPECT_EQ(titleOf("b.mp3"), "B2");
  EXPECT_EQ(titleOf("a.mp3"), "A");
  EXPECT_EQ(quits_, 1);
  EXPECT_EQ(dialogs_.unexpected, 0);
}

TEST_F(DocumentQuitTest, CancelInTheReviewStopsTheQuit) {
  openEdited("a.mp3", "A", QStringLiteral("A2"));
  openEdited("b.mp3", "B", QStringLiteral("B2"));
  dialogs_.answerNext(QStringLiteral("Review Changes..."));
  dialogs_.answerNext(QStringLiteral("Save"));
  // Cancel on the second question, which is about a.mp3, ends the review: b.mp3 is already saved,
  // and a.mp3 keeps its edit and stays open.
  dialogs_.answerNext(QStringLiteral("Cancel"));
  documents().applicationShouldTerminate();
  EXPECT_EQ(dialogs_.asked.size(), 3u);
  EXPECT_EQ(quits_, 0);
  EXPECT_FALSE(documents().isReviewing());
  EXPECT_EQ(titleOf("b.mp3"), "B2");
  ASSERT_EQ(documents().documents().size(), 2u);
  EXPECT_TRUE(documents().documents()[0]->controller->isChanged());

  // Quitting again asks only the one still changed.
  dialogs_.answerNext(QStringLiteral("Don't save"));
  documents().applicationShouldTerminate();
  // Only one changed document is left, so the save question comes directly, with no count alert.
  EXPECT_EQ(dialogs_.asked.size(), 4u);
  EXPECT_EQ(dialogs_.asked[3].title, kSaveQuestion);
  EXPECT_EQ(quits_, 1);
}

TEST_F(DocumentQuitTest, AChangedGroupIsReviewedLikeATrack) {
  const OpenDocument* group = documents().createDocumentWithContentsOfFile(track("g.mp3"), true);
  ASSERT_NE(group, nullptr);
  waitForGroups();
  // Editing a group field marks the group document changed, so it counts among the unsaved
  // documents like a track.
  group->group->editField(GroupField::kV2Artist, QStringLiteral("Band"));
  ASSERT_TRUE(group->controller->isChanged());
  openEdited("a.mp3", "A", QStringLiteral("A2"));

  dialogs_.answerNext(QStringLiteral("Review Changes..."));
  dialogs_.answerNext(QStringLiteral("Don't save"));  // a.mp3
  dialogs_.answerNext(QStringLiteral("Don't save"));  // the group
  documents().applicationShouldTerminate();
  QApplication::processEvents();
  // The count alert plus two save questions: the single track is asked first because it was opened
  // last.
  EXPECT_EQ(dialogs_.asked.size(), 3u);
  EXPECT_EQ(quits_, 1);
}

TEST_F(DocumentQuitTest, AGroupSavedInTheReviewQuitsWhenItsUpdateEnds) {
  const OpenDocument* group =
      documents().createDocumentWithContentsOfFile(track("g.mp3", tagged("Song")), true);
  ASSERT_NE(group, nullptr);
  waitForGroups();
  group->group->editField(GroupField::kV2Artist, QStringLiteral("Band"));

  dialogs_.answerNext(QStringLiteral("Save"));
  // The group is the only changed document, so it gets the save question directly.
  documents().applicationShouldTerminate();
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, kSaveQuestion);
  // The update runs on its worker; the quit waits for its end.
  QElapsedTimer clock;
  clock.start();
  while (quits_ == 0 && clock.elapsed() < 10000) QApplication::processEvents();
  EXPECT_EQ(quits_, 1);
  // The saved artist is now on disk in the group's track.
  EXPECT_EQ(LatinText::fromTagText(readBack(scratch_ / "g.mp3")->tagdata.artist), "Band");
}

}  // namespace
}  // namespace tagwr::app
