/*
 * Drives a PreferencesWindow over the fixture's controller and reaches each control by its object
 * name. It checks that opening shows what the store holds, that switches enable and disable the
 * controls that hang on them, and that closing saves the controls so a restarted controller on the
 * same files reads them back. ScriptedDialogs scripts file choices and records each panel they
 * open.
 */
#include "app/preferences_window.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "app/controls/drag_image_view.h"
#include "app/preferences_fixture.h"

namespace tagwr::app::testing {
namespace {

class PreferencesWindowTest : public PreferencesTest {
 protected:
  // Searches every descendant of the window. A missing name records a failure that carries the
  // name, so a renamed control shows up by that name.
  template <typename T>
  T* find(const char* name) {
    T* widget = window_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Each call builds a fresh window on the current controller, so a test can close it and open it
  // again, or restart first, to see what was saved.
  void open() {
    window_ = std::make_unique<PreferencesWindow>(prefs());
    ASSERT_TRUE(window_->loadPreferences());
    window_->show();
  }
  std::unique_ptr<PreferencesWindow> window_;
};

TEST_F(PreferencesWindowTest, OpensWithNamedWidgetsShowingTheStore) {
  // These values are stored before the window exists, so the checks below test what opening reads.
  // Version 3 shows as "Version 2.3", and defaults index 4 selects "Default 4" with set four's
  // artist in the field.
  store().setValue("Tag 2 version", 3);
  store().setValue("Copy track", true);
  store().setValue("Defaults index", 4);
  store().setValue("Default artist4", "Set four");
  open();
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(find<QComboBox>("mVersionPopUpButton")->currentText(), "Version 2.3");
  EXPECT_TRUE(find<QCheckBox>("mCopyTrackCheckBox")->isChecked());
  EXPECT_EQ(find<QComboBox>("mDefaultsSetPopUpButton")->currentText(), "Default 4");
  EXPECT_EQ(find<QLineEdit>("mDefaultArtistTextField")->text(), "Set four");
  EXPECT_EQ(find<QComboBox>("mDefaultGenreComboBox")->count(), 80);
  EXPECT_EQ(find<QTableView>("mGenreTableView")->model()->rowCount(), 80);
  EXPECT_EQ(find<QTableView>("mUserGenreTableView")->model()->rowCount(), 25);
  find<DragImageView>("mDefaultPictureImageView");
  // Every control of the window can be found by its name (the parts Qt
  // builds inside a combo box, a table or the tab bar are not controls).
  const QStringList controls{"QCheckBox",      "QRadioButton", "QLineEdit",
                             "QPlainTextEdit", "QComboBox",    "QPushButton",
                             "QToolButton",    "QTableView",   "QGroupBox",
                             "QLabel",         "QTabWidget",   "tagwr::app::DragImageView"};
  // Each descendant whose exact class is in the list, and which sits outside a composite control,
  // must have an object name. A failure reports its class and its parent's name.
  for (QWidget* widget : window_->findChildren<QWidget*>()) {
    const QString type = QString::fromLatin1(widget->metaObject()->className());
    QWidget* parent = widget->parentWidget();
    // A widget counts as inside when its parent is a combo box or a scroll area, when its parent's
    // parent is a scroll area (a table's viewport children), or when its parent's class name
    // starts with QTab.
    const bool inside = qobject_cast<QComboBox*>(parent) ||
                        qobject_cast<QAbstractScrollArea*>(parent) ||
                        (parent && parent->parentWidget() &&
                         qobject_cast<QAbstractScrollArea*>(parent->parentWidget())) ||
                        QString::fromLatin1(parent->metaObject()->className()).startsWith("QTab");
    if (controls.contains(type) && !inside) {
      EXPECT_FALSE(widget->objectName().isEmpty())
          << type.toStdString() << " in " << parent->objectName().toStdString();
    }
  }
}

TEST_F(PreferencesWindowTest, DependentControlsFollowTheirSwitches) {
  // Each stored switch puts its dependent controls in one state, and the toggles below move them
  // to the other, so both states of each dependency are checked.
  store().setValue("Rename updated file", false);
  store().setValue("Replace tag information", true);
  store().setValue("Replace tag data in group", false);
  store().setValue("Remove all data", true);
  store().setValue("To file name format type", 1);
  open();
  auto* rename = find<QCheckBox>("mRenameUpdatedFileCheckBox");
  auto* addTrack = find<QCheckBox>("mAddTrackNumberCheckBox");
  auto* dates = find<QCheckBox>("mDateTracksCheckBox");
  auto* utf8 = find<QCheckBox>("mUtf8TrackNamesCheckBox");
  EXPECT_FALSE(addTrack->isEnabled());
  EXPECT_FALSE(dates->isEnabled());
  EXPECT_FALSE(utf8->isEnabled());
  rename->setChecked(true);
  EXPECT_TRUE(addTrack->isEnabled() && dates->isEnabled() && utf8->isEnabled());

  auto* keepValid = find<QCheckBox>("mKeepValidFieldsCheckBox");
  EXPECT_FALSE(keepValid->isEnabled());
  find<QCheckBox>("mReplaceTagCheckBox")->setChecked(false);
  EXPECT_TRUE(keepValid->isEnabled());
  EXPECT_TRUE(find<QCheckBox>("mGroupKeepValidFieldsCheckBox")->isEnabled());

  EXPECT_TRUE(find<QCheckBox>("mKeepImagesCheckBox")->isEnabled());
  find<QCheckBox>("mRemoveAllDataCheckBox")->setChecked(false);
  EXPECT_FALSE(find<QCheckBox>("mKeepImagesCheckBox")->isEnabled());
  EXPECT_FALSE(find<QCheckBox>("mUseFileNameCheckBox")->isEnabled());

  EXPECT_TRUE(find<QLineEdit>("mToFileNameFormatTextField")->isEnabled());
  EXPECT_FALSE(find<QLineEdit>("mFromFileNameFormatTextField")->isEnabled());
  find<QRadioButton>("mFromFileNameCustomRadio")->setChecked(true);
  EXPECT_TRUE(find<QLineEdit>("mFromFileNameFormatTextField")->isEnabled());
}

TEST_F(PreferencesWindowTest, ClosingSavesWhatTheControlsShow) {
  open();
  // Index 1 is saved as tag 2 save version 3, which the first check after the restart reads.
  find<QComboBox>("mVersionPopUpButton")->setCurrentIndex(1);
  find<QCheckBox>("mShowPlayControlsCheckBox")->setChecked(false);
  find<QLineEdit>("mDefaultTitleTextField")->setText("Typed");
  find<QCheckBox>("mUseDefaultTitleCheckBox")->setChecked(true);
  find<QRadioButton>("mEditorStyleRadio1")->setChecked(true);
  window_->close();
  EXPECT_FALSE(window_->isVisible());
  // A new controller on the same settings file must read what closing saved, as the next run of
  // the application would.
  restart();
  EXPECT_EQ(prefs().getTag2SaveVersion(), 3);
  EXPECT_FALSE(prefs().isShowPlayControlsSet());
  EXPECT_EQ(prefs().getDefaultT2Title(0), std::optional<QString>("Typed"));
  EXPECT_EQ(prefs().getWindowStyle(), 1);
}

TEST_F(PreferencesWindowTest, TheDefaultPictureIsAddedFromAFileAndRemoved) {
  // A real encoded PNG lets the holder's data and the saved picture file be compared byte for
  // byte.
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(image.save(&buffer, "PNG"));
  const std::string path = scratch_ / "red.png";
  tagwr::testing::writeBytes(path, png.toStdString());

  open();
  // The scripted panel answers the add button with this one path. The panel list then records the
  // single request the button made.
  dialogs_.chooseNextFiles({QString::fromStdString(path)});
  find<QPushButton>("mAddDefaultPictureButton")->click();
  ASSERT_EQ(dialogs_.panels.size(), 1u);
  EXPECT_EQ(dialogs_.panels[0].title, "Choose a picture file");
  EXPECT_EQ(find<DragImageView>("mDefaultPictureImageView")->getImageData(), png);
  window_->close();
  EXPECT_EQ(tagwr::testing::readBytes(prefs().defaultPicturePath(0).toStdString()),
            png.toStdString());

  open();  // the set's picture file comes back into the holder
  EXPECT_EQ(find<DragImageView>("mDefaultPictureImageView")->getImageData(), png);
  find<QPushButton>("mRemoveDefaultPictureButton")->click();
  window_->close();
  EXPECT_FALSE(tagwr::testing::exists(prefs().defaultPicturePath(0).toStdString()));
}

TEST_F(PreferencesWindowTest, SwitchingSetsKeepsWhatWasTypedForTheFirst) {
  open();
  find<QLineEdit>("mDefaultAlbumTextField")->setText("Album of set 0");
  auto* sets = find<QComboBox>("mDefaultsSetPopUpButton");
  sets->setCurrentIndex(2);
  // Qt emits activated only for user choices, not for setCurrentIndex, so the signal is emitted
  // here to run the window's set switch.
  emit sets->activated(2);
  EXPECT_EQ(find<QLineEdit>("mDefaultAlbumTextField")->text(), "");
  EXPECT_EQ(prefs().getDefaultTypeIndex(), 2);
  // Set 0's album is read through the controller while the window shows set 2 and has not been
  // closed, so the switch itself must have stored what was typed.
  store().setValue("Use default album", true);
  EXPECT_EQ(prefs().getDefaultT2Album(0), std::optional<QString>("Album of set 0"));
}

}  // namespace
}  // namespace tagwr::app::testing
