// "Undo Last Save" on the front single-track editor, through the journal of
// in-place saves.
#include <gtest/gtest.h>

#include <fstream>

#include "app/controls/latin_text.h"
#include "app/editor/id3_tag_controller.h"
#include "tests/app/document_fixture.h"

namespace tagwr::app {
namespace {

class DocumentUndoTest : public testing::DocumentTest {
 protected:
  DocumentUndoTest() {
    previous_ = qgetenv("TAGWR_JOURNAL");
    hadJournal_ = qEnvironmentVariableIsSet("TAGWR_JOURNAL");
    qputenv("TAGWR_JOURNAL", QByteArray::fromStdString(scratch_ / "journal"));
    // A save that sends the original to the trash rewrites the file and
    // keeps no journal record.
    store().setValue("Move original to trash", false);
  }
  ~DocumentUndoTest() override {
    if (hadJournal_) {
      qputenv("TAGWR_JOURNAL", previous_);
    } else {
      qunsetenv("TAGWR_JOURNAL");
    }
  }
  // Opens `file` and saves the titles "Bravo" and "Delta" into it, each
  // keeping the tag's length, so both go in place behind the journal.
  const OpenDocument* openAndSaveTwice(const QString& file) {
    const OpenDocument* document = documents().createDocumentWithContentsOfFile(file, false);
    EXPECT_NE(document, nullptr);
    if (document == nullptr) return nullptr;
    for (const char* title : {"Bravo", "Delta"}) {
      document->single->setField(Field::kTitle, QString::fromLatin1(title));
      documents().runCommand(MenuCommand::kUpdate);
      EXPECT_EQ(titleOf(file), title);
    }
    return document;
  }
  std::string titleOf(const QString& file) {
    return LatinText::fromTagText(readBack(file.toStdString())->tagdata.title).toStdString();
  }

  QByteArray previous_;
  bool hadJournal_ = false;
};

TEST_F(DocumentUndoTest, PutsBackTheTagOfTheLastSaveAndReloads) {
  const QString file = track("a.mp3", tagged("Alpha"));
  ASSERT_NE(documents().createDocumentWithContentsOfFile(file, false), nullptr);
  EXPECT_FALSE(documents().validateMenuCommand(MenuCommand::kUndoLastSave));
  delete documents().getTopDocument()->window.data();

  const OpenDocument* document = openAndSaveTwice(file);
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(documents().validateMenuCommand(MenuCommand::kUndoLastSave));

  documents().runCommand(MenuCommand::kUndoLastSave);
  EXPECT_EQ(titleOf(file), "Bravo");
  EXPECT_EQ(document->single->fields()[Field::kTitle], "Bravo");
  EXPECT_FALSE(document->controller->isChanged());
  EXPECT_TRUE(dialogs_.asked.empty());
}

TEST_F(DocumentUndoTest, RefusesWhenAnotherProgramChangedTheFile) {
  const QString file = track("a.mp3", tagged("Alpha"));
  ASSERT_NE(openAndSaveTwice(file), nullptr);
  std::ofstream(file.toStdString(), std::ios::app) << "appended by another program";

  documents().runCommand(MenuCommand::kUndoLastSave);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, "Could not undo the last save");
  EXPECT_FALSE(dialogs_.asked[0].text.isEmpty());
  EXPECT_EQ(titleOf(file), "Delta");
}

}  // namespace
}  // namespace tagwr::app
