// The editors' shared base: the save-before-close question and the progress
// panel's state, through a minimal editor.
#include "app/tag_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/app/preferences_fixture.h"

namespace tagwr::app::testing {
namespace {

// The overrides do nothing or return false, so these tests run only the base class's own code. The
// using-declarations make the protected setChanged and setPosition callable from the test and
// inherit the base constructors.
class BareEditor : public TagController {
 public:
  using TagController::setChanged;
  using TagController::setPosition;
  using TagController::TagController;
  void initialise() override {}
  bool updateTag() override { return false; }
  bool loadTag(ID3Tag&, const QString&, const LoadOptions&) override { return false; }
  void revert() override {}
  bool addFile(const QString&) override { return false; }
  void closeTrack() override {}
  void nextTrack() override {}
  void previousTrack() override {}
  bool addPicture(const QByteArray&, bool) override { return false; }
  void updateTagData(ID3Tag&) override {}
  void setTagFromPosition(int) override {}
  void askToUpdate(Continuation) override {}
};

using TagControllerTest = PreferencesTest;

// Each answer is queued on the dialog fixture before the question is asked, so the three calls see
// Save, Don't save and Cancel in turn. Only the first recorded question's title, text and default
// button are checked, and the fixture must count no unexpected dialog.
TEST_F(TagControllerTest, SaveQuestionOffersSaveDontSaveCancel) {
  BareEditor editor(dialogs_, prefs());
  const struct {
    const char* button;
    TagController::SaveAnswer answer;
  } cases[] = {{"Save", TagController::SaveAnswer::kSave},
               {"Don't save", TagController::SaveAnswer::kDontSave},
               {"Cancel", TagController::SaveAnswer::kCancel}};
  for (const auto& c : cases) {
    dialogs_.answerNext(QString::fromLatin1(c.button));
    EXPECT_EQ(editor.askToSaveChanges(), c.answer) << c.button;
  }
  ASSERT_EQ(dialogs_.asked.size(), 3u);
  EXPECT_EQ(dialogs_.asked[0].title, "Do you want to save changes?");
  EXPECT_EQ(dialogs_.asked[0].text, "If you do not save, your changes will be lost.");
  EXPECT_EQ(dialogs_.asked[0].defaultButton, 0);
  EXPECT_EQ(dialogs_.unexpected, 0);
}

TEST_F(TagControllerTest, ProgressPanelAndChangedStateAreAnnounced) {
  BareEditor editor(dialogs_, prefs());
  std::vector<ProgressPanel> panels;
  std::vector<bool> changes;
  QObject::connect(&editor, &TagController::progressChanged,
                   [&](const ProgressPanel& panel) { panels.push_back(panel); });
  QObject::connect(&editor, &TagController::changedStateChanged,
                   [&](bool changed) { changes.push_back(changed); });

  // Three panels are announced: showing one that animates, a progress step (value 1 of 3) that
  // stops the animation, and hiding, which sends a panel that is not visible.
  editor.showProgress("Updating...");
  EXPECT_TRUE(editor.progress().animating);
  editor.setProgress("Updating track 1", 1, 3);
  editor.hideProgress();
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(panels[1].value, 1);
  EXPECT_FALSE(panels[1].animating);
  EXPECT_FALSE(panels[2].visible);

  // Setting the same state twice announces it once, so the signal fires only when the state
  // actually changes.
  editor.setChanged(true);
  editor.setChanged(true);
  editor.setChanged(false);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));

  // The position is zero-based and shown one-based: index 1 of 3 reads "2 of 3". A single track
  // gives an empty text.
  editor.setPosition(1, 3);
  EXPECT_EQ(editor.positionText(), "2 of 3");
  editor.setPosition(0, 1);
  EXPECT_EQ(editor.positionText(), "");
}

}  // namespace
}  // namespace tagwr::app::testing
