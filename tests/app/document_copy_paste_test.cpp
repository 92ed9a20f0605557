// Copy and paste of tag data between single-track editors and groups.
#include <gtest/gtest.h>

#include "app/controls/latin_text.h"
#include "app/editor/id3_tag_controller.h"
#include "app/multiple_tag_controller.h"
#include "tests/app/document_fixture.h"

namespace tagwr::app {
namespace {

using DocumentCopyPasteTest = testing::DocumentTest;

TEST_F(DocumentCopyPasteTest, CopyTakesTheTypedValuesAndPasteFollowsTheCopySettings) {
  const OpenDocument* source = documents().createDocumentWithContentsOfFile(
      track("a.mp3", tagged("Alpha", "Band", "Writer")), false);
  ASSERT_NE(source, nullptr);
  // The album is typed in the editor but not saved, so the copy below must take the editor's value
  // rather than the one on disk.
  source->single->setField(Field::kAlbum, QStringLiteral("Typed album"));
  documents().runCommand(MenuCommand::kCopyTagData);
  ASSERT_NE(documents().copiedTag(), nullptr);
  // A plain copy leaves the paste-all flag off, so the later paste goes through the copy settings
  // instead of taking every field.
  EXPECT_FALSE(documents().pasteAllTagData());

  const OpenDocument* target = documents().createDocumentWithContentsOfFile(
      track("b.mp3", tagged("Beta", "Solo", "Other")), false);
  ASSERT_NE(target, nullptr);
  documents().runCommand(MenuCommand::kPasteTagData);
  const TrackFields& pasted = target->single->fields();
  // "Copy title" and "Copy composer" are off by default.
  EXPECT_EQ(pasted[Field::kTitle], "Beta");
  EXPECT_EQ(pasted[Field::kComposer], "Other");
  // Artist is copied by default, so the target's artist Solo becomes Band.
  EXPECT_EQ(pasted[Field::kArtist], "Band");
  EXPECT_EQ(pasted[Field::kAlbum], "Typed album");
  // The paste counts as an edit, so the target document now has unsaved changes.
  EXPECT_TRUE(target->controller->isChanged());
}

TEST_F(DocumentCopyPasteTest, CopyAllPastesEveryField) {
  const OpenDocument* source = documents().createDocumentWithContentsOfFile(
      track("a.mp3", tagged("Alpha", "", "Writer")), false);
  ASSERT_NE(source, nullptr);
  documents().runCommand(MenuCommand::kCopyAllTagData);
  // Copy-all turns on the flag that makes the paste take every field, title and composer included,
  // which plain copy skipped above.
  EXPECT_TRUE(documents().pasteAllTagData());
  const OpenDocument* target = documents().createDocumentWithContentsOfFile(
      track("b.mp3", tagged("Beta", "", "Other")), false);
  documents().runCommand(MenuCommand::kPasteTagData);
  EXPECT_EQ(target->single->fields()[Field::kTitle], "Alpha");
  EXPECT_EQ(target->single->fields()[Field::kComposer], "Writer");

  // The copy outlives the document it came from.
  delete source->window.data();
  delete target->window.data();
  ASSERT_NE(documents().copiedTag(), nullptr);
  // The copied title is held as tag text and turned back into a QString with LatinText before
  // comparing.
  EXPECT_EQ(LatinText::fromTagText(documents().copiedTag()->tagdata.title), "Alpha");
}

TEST_F(DocumentCopyPasteTest, ASingleTracksCopyFillsAGroupsFields) {
  const OpenDocument* source =
      documents().createDocumentWithContentsOfFile(track("a.mp3", tagged("Alpha", "Band")), false);
  ASSERT_NE(source, nullptr);
  documents().runCommand(MenuCommand::kCopyTagData);

  controlHeld_ = true;  // opens the folder's tracks as a group
  const OpenDocument* group =
      documents().createDocumentWithContentsOfFile(track("g1.mp3", tagged("One", "Other")), false);
  controlHeld_ = false;
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->group, nullptr);
  // The paste has to wait until the group's tracks have loaded on their pool; the group is then
  // activated so that the paste command lands in it and not in the source document.
  waitForGroups();
  documents().activateDocument(group->window);
  documents().runCommand(MenuCommand::kPasteTagData);
  // A single track's artist and title fill the group's version 2 fields.
  EXPECT_EQ(group->group->fields()[GroupField::kV2Artist], "Band");
  EXPECT_EQ(group->group->fields()[GroupField::kV2Title], "Alpha");
}

TEST_F(DocumentCopyPasteTest, AGroupsSharedValuesPasteIntoASingleTrack) {
  // With this setting on, a list of opened files becomes one group, so only one document exists
  // afterwards.
  store().setValue("Open dropped files in group", true);
  documents().openFiles(
      {track("g1.mp3", tagged("One", "Band")), track("g2.mp3", tagged("Two", "Band"))});
  waitForGroups();
  ASSERT_EQ(documents().documents().size(), 1u);
  // Copying from a group takes the values its tracks share: both tracks have the artist Band but
  // differ in title (One and Two), so the single track receives Band as its artist.
  documents().runCommand(MenuCommand::kCopyAllTagData);

  const OpenDocument* target =
      documents().createDocumentWithContentsOfFile(track("b.mp3", tagged("Beta", "Solo")), false);
  ASSERT_NE(target, nullptr);
  documents().runCommand(MenuCommand::kPasteTagData);
  EXPECT_EQ(target->single->fields()[Field::kArtist], "Band");
}

}  // namespace
}  // namespace tagwr::app
