// The editor window end to end, offscreen: a track made in code is opened,
// its title typed into the window's field key by key, saved with the save
// button, and read back from the file by the engine.
#include "app/editor/editor_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "tests/app/editor_fixture.h"

// The cases name only the values they set; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tagwr::app::testing {
namespace {

using namespace tagwr::app::keys;

// Ctrl+A selects the field's text so that the typing that follows replaces it.
void selectAll(QWidget* widget) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
  QApplication::sendEvent(widget, &press);
}

using EditorWindowTest = EditorTest;

// The save button stays disabled until an edit. Typing updates the controller at once and marks
// the title, and a click saves without any dialog, which the read back from disk confirms.
TEST_F(EditorWindowTest, TitleTypedInTheWindowIsSavedToTheFile) {
  const std::string path = makeTrack("song.mp3", {.title = "Before"});
  ASSERT_TRUE(open(path));
  EditorWindow window(editor());
  window.show();

  auto* title = window.findChild<QLineEdit*>("fieldTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Before");
  auto* save = window.findChild<QPushButton*>("saveButton");
  ASSERT_NE(save, nullptr);
  EXPECT_FALSE(save->isEnabled());

  selectAll(title);
  typeText(title, "Typed title");
  EXPECT_EQ(editor().fields()[Field::kTitle], "Typed title");
  EXPECT_TRUE(save->isEnabled());
  EXPECT_EQ(window.windowTitle(), "song.mp3 *");

  save->click();
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_EQ(window.windowTitle(), "song.mp3");
  EXPECT_EQ(toUtf8(readBack(path)->tagdata.title), "Typed title");
}

// With the user tab on, the V2 tabs appear in this order. Text typed into the standard ISRC field
// is copied to its twin on the user tab, and the 13-character value leaves exactly two warning
// labels visible.
TEST_F(EditorWindowTest, TabsTwinsWarningsAndNames) {
  setPreference(kShowUserTab, true);
  ASSERT_TRUE(open(makeTrack("song.mp3")));
  EditorWindow window(editor());
  window.show();

  auto* tabs = window.findChild<QTabWidget*>("v2Tabs");
  ASSERT_NE(tabs, nullptr);
  QStringList names;
  for (int i = 0; i < tabs->count(); ++i) names << tabs->tabText(i);
  EXPECT_EQ(names, (QStringList{"ID3 v2 Standard", "Extended", "Podcast", "User"}));

  // The user tab's ISRC mirrors the standard one and shares its warning.
  auto* isrc = window.findChild<QLineEdit*>("fieldISRC");
  auto* twin = window.findChild<QLineEdit*>("fieldISRCUser");
  ASSERT_NE(isrc, nullptr);
  ASSERT_NE(twin, nullptr);
  typeText(isrc, "ABCDEFGHIJKLM");
  EXPECT_EQ(twin->text(), "ABCDEFGHIJKLM");
  int shown = 0;
  for (QLabel* icon : window.findChildren<QLabel*>()) {
    if (icon->objectName().startsWith("warning") && !icon->isHidden()) ++shown;
  }
  EXPECT_EQ(shown, 2);

  // Every line edit named as a field must also carry an accessible name.
  for (QLineEdit* line : window.findChildren<QLineEdit*>()) {
    if (line->objectName().startsWith("field")) {
      EXPECT_FALSE(line->accessibleName().isEmpty()) << line->objectName().toStdString();
    }
  }
}

// The quick list menu is filled when it is about to show, newest entry first. Choosing the older
// entry fills the artist field and marks V2 as changed, and with the preference off a new window
// has no quick list button.
TEST_F(EditorWindowTest, QuickListButtonsOfferThePreviousEntries) {
  setPreference(kShowQuickLists, true);
  prefs().updateQuickList("V2 artist", "Older band");
  prefs().updateQuickList("V2 artist", "Newer band");
  ASSERT_TRUE(open(makeTrack("song.mp3")));
  EditorWindow window(editor());
  window.show();
  auto* button = window.findChild<QToolButton*>("quickListArtist");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->accessibleName(), "V2 artist quick list");
  QMenu* menu = button->menu();
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), "Newer band");
  menu->actions()[1]->trigger();
  EXPECT_EQ(window.findChild<QLineEdit*>("fieldArtist")->text(), "Older band");
  EXPECT_TRUE(editor().v2Changed());

  setPreference(kShowQuickLists, false);
  EditorWindow plain(editor());
  EXPECT_EQ(plain.findChild<QToolButton*>("quickListArtist"), nullptr);
}

}  // namespace
}  // namespace tagwr::app::testing
