// The editor window's layouts and its panels, offscreen: every "Editor
// style" holds the same fields under the same names, the progress panel
// draws the controller's state, the window steps aside for the failed V2
// verification alert, pictures dropped on the picture view go into the tag,
// a path typed into the file name field loads that file, and new
// preferences rebuild the window.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QUndoStack>
#include <QUrl>

#include "app/controls/drag_image_view.h"
#include "app/controls/rating_button.h"
#include "app/editor/editor_window.h"
#include "tests/app/editor_fixture.h"
#include "tests/app/picture_samples.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace tagwr::app::testing {
namespace {

using namespace tagwr::app::keys;

// Only a press is sent, with no text, so the key acts as a command and types nothing.
void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(widget, &press);
}

// "Original artist" -> "fieldOriginalArtist": how the window names the
// widget of a field.
QString fieldObjectName(Field field) {
  // Each space-separated word has its first letter raised and the rest kept as is, so a name such
  // as "V1 title" gives "fieldV1Title"; repeated spaces add nothing.
  QString name = QStringLiteral("field");
  for (const QString& word :
       QString::fromLatin1(fieldName(field)).split(QLatin1Char(' '), Qt::SkipEmptyParts))
    name += word.left(1).toUpper() + word.mid(1);
  return name;
}

// findChildren searches all descendants. Unnamed widgets are skipped and the set keeps each name
// once, however many widgets share it.
std::set<QString> namedWidgets(const QWidget& window) {
  std::set<QString> names;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->objectName().isEmpty()) names.insert(widget->objectName());
  }
  return names;
}

class EditorLayoutTest : public EditorTest {
 protected:
  // A failed open is recorded but the window is still built. It is shown so that visibility checks
  // reflect real layout.
  std::unique_ptr<EditorWindow> openWindow(const std::string& path) {
    EXPECT_TRUE(open(path));
    auto window = std::make_unique<EditorWindow>(editor());
    window->show();
    return window;
  }
};

// Pairs the kEditorStyle value with the object name of the ancestor expected to hold the picture
// page.
struct StyleCase {
  int style;
  const char* picturesHolder;  // where the picture page sits
};

class EditorStyleTest : public EditorLayoutTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(EditorStyleTest, HoldsEveryFieldAndEditsMarkTheTrack) {
  setPreference(kEditorStyle, GetParam().style);
  setPreference(kShowUserTab, true);
  auto window = openWindow(makeTrack("song.mp3", {.title = "Before"}));
  EXPECT_EQ(window->windowType(), GetParam().style);

  // Each field from 0 to kFieldCount - 1 needs a widget under its derived object name, and its
  // accessible name must equal the field's name.
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const QString name = fieldObjectName(static_cast<Field>(i));
    const QWidget* widget = window->findChild<QWidget*>(name);
    ASSERT_NE(widget, nullptr) << name.toStdString();
    EXPECT_EQ(widget->accessibleName(), QString::fromLatin1(fieldName(static_cast<Field>(i))))
        << name.toStdString();
  }
  for (const char* name :
       {"mPictureImageView",   "pictureScroller",  "pictureText",   "addPictureButton",
        "removePictureButton", "fieldFileName",    "progressPanel", "progressBar",
        "progressText",        "saveButton",       "revertButton",  "nextButton",
        "previousButton",      "closeTrackButton", "trackCounter",  "v1EnableBox",
        "v2EnableBox",         "fieldRating",      "fieldAdvisory", "fieldPodcast",
        "fieldCompilation",    "fieldISRCUser",    "infoLocation"}) {
    EXPECT_NE(window->findChild<QWidget*>(name), nullptr) << name;
  }
  // The picture page sits where the style puts it.
  const QWidget* page = window->findChild<QWidget*>("picturePage");
  ASSERT_NE(page, nullptr);
  // The walk starts at the page itself and climbs to the top-level window, so a page that is
  // itself the holder also counts.
  bool inHolder = false;
  for (const QWidget* up = page; up != nullptr; up = up->parentWidget())
    inHolder = inHolder || up->objectName() == GetParam().picturesHolder;
  EXPECT_TRUE(inHolder) << GetParam().picturesHolder;

  // Fields wherever they sit edit the track.
  typeText(window->findChild<QPlainTextEdit*>("fieldLyrics"), "La la");
  EXPECT_EQ(editor().fields()[Field::kLyrics], "La la");
  EXPECT_TRUE(editor().v2Changed());
  EXPECT_FALSE(editor().v1Changed());
  typeText(window->findChild<QLineEdit*>("fieldV1Title"), "One");
  EXPECT_TRUE(editor().v1Changed());
  EXPECT_TRUE(editor().isChanged());
  EXPECT_EQ(window->windowTitle(), "song.mp3 *");

  // Clicking the fourth star writes 4 to the controller's rating.
  window->findChild<RatingButton*>("fieldRating")->clickStar(4);
  EXPECT_EQ(editor().fields().rating, 4);

  // "Always show picture" and the like bring the picture page forward.
  emit editor().showPicturesRequested();
  EXPECT_TRUE(page->isVisible());
}

// Style 0 places pictures in a drawer, style 1 in a tab beside the lyrics, and style 2 among the
// V2 tabs.
INSTANTIATE_TEST_SUITE_P(Styles, EditorStyleTest,
                         ::testing::Values(StyleCase{0, "picturesDrawer"},
                                           StyleCase{1, "pictureLyricsTabs"},
                                           StyleCase{2, "v2Tabs"}));

// Collects every "field" and "warning" name per style and requires the three sets to be equal.
// Because the sets collapse duplicates, twin widgets sharing a name count once.
TEST_F(EditorLayoutTest, EveryStyleNamesTheSameFields) {
  std::set<QString> fieldsOf[3];
  for (int style = 0; style < 3; ++style) {
    setPreference(kEditorStyle, style);
    auto window = openWindow(makeTrack("song" + std::to_string(style) + ".mp3"));
    for (const QString& name : namedWidgets(*window)) {
      if (name.startsWith("field") || name.startsWith("warning")) fieldsOf[style].insert(name);
    }
  }
  EXPECT_EQ(fieldsOf[0], fieldsOf[1]);
  EXPECT_EQ(fieldsOf[2], fieldsOf[1]);
}

// Both drawers start hidden and each button toggles only its own drawer. Closing a drawer directly
// must also uncheck its button, or the two would disagree.
TEST_F(EditorLayoutTest, DrawerButtonsOpenAndCloseTheDrawers) {
  setPreference(kEditorStyle, 0);
  auto window = openWindow(makeTrack("song.mp3"));
  auto* pictures = window->findChild<QDockWidget*>("picturesDrawer");
  auto* lyrics = window->findChild<QDockWidget*>("lyricsDrawer");
  auto* picturesButton = window->findChild<QPushButton*>("picturesButton");
  auto* lyricsButton = window->findChild<QPushButton*>("lyricsButton");
  ASSERT_TRUE(pictures && lyrics && picturesButton && lyricsButton);
  EXPECT_TRUE(pictures->isHidden());
  EXPECT_TRUE(lyrics->isHidden());
  picturesButton->click();
  EXPECT_FALSE(pictures->isHidden());
  EXPECT_TRUE(lyrics->isHidden());
  lyricsButton->click();
  EXPECT_FALSE(lyrics->isHidden());
  picturesButton->click();
  EXPECT_TRUE(pictures->isHidden());
  // Closing the drawer itself releases its button.
  lyrics->close();
  EXPECT_FALSE(lyricsButton->isChecked());
}

// The panel follows the controller: showProgress shows it with a maximum of 0; setProgress("Step
// 3", 3, 10) sets a 0 to 10 range at 3; hideProgress hides it again.
TEST_F(EditorLayoutTest, ProgressPanelDrawsTheControllersState) {
  auto window = openWindow(makeTrack("song.mp3"));
  auto* panel = window->findChild<QWidget*>("progressPanel");
  auto* text = window->findChild<QLabel*>("progressText");
  auto* bar = window->findChild<QProgressBar*>("progressBar");
  ASSERT_TRUE(panel && text && bar);
  EXPECT_FALSE(panel->isVisible());

  editor().showProgress("Opening: /x/song.mp3");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(text->text(), "Opening: /x/song.mp3");
  EXPECT_EQ(bar->maximum(), 0);  // busy indicator
  editor().setProgress("Step 3", 3, 10);
  EXPECT_EQ(text->text(), "Step 3");
  EXPECT_EQ(bar->maximum(), 10);
  EXPECT_EQ(bar->value(), 3);
  editor().hideProgress();
  EXPECT_FALSE(panel->isVisible());

  // A window opened while the panel shows draws it at once.
  editor().showProgress("Updating: song.mp3");
  EditorWindow second(editor());
  second.show();
  EXPECT_TRUE(second.findChild<QWidget*>("progressPanel")->isVisible());
  editor().hideProgress();
}

// Records, for every alert, whether the window was on screen.
class WindowWatchingDialogs : public ScriptedDialogs {
 public:
  // Visibility is recorded before delegating, so windowShown[i] describes the window at the time
  // of asked[i].
  int ask(const Question& question) override {
    windowShown.push_back(window != nullptr && window->isVisible());
    return ScriptedDialogs::ask(question);
  }
  QWidget* window = nullptr;
  std::vector<bool> windowShown;
};

// The window must be off screen while the verification alert is up and afterwards return to the
// state it was in before the save; the track stays changed because the save did not verify.
TEST_F(EditorLayoutTest, WindowIsHiddenWhileTheFailedV2VerificationIsReported) {
  WindowWatchingDialogs dialogs;
  ID3TagController controller(dialogs, prefs());
  const std::string path = makeTrack("song.mp3", {.title = "Before"});
  ASSERT_TRUE(controller.openTrack(QString::fromStdString(path)));
  EditorWindow window(controller);
  window.show();
  dialogs.window = &window;
  // Bytes that are no picture do not read back, so the verification fails.
  const std::uint8_t junk[] = {1, 2, 3, 4, 5};
  // The final false is passed through as given; the bytes claim to be JPEG but decode as no
  // picture.
  ASSERT_TRUE(controller.currentTrack()->addPicture(junk, 5, "jpeg", false));
  controller.setField(Field::kTitle, "After");
  controller.updateTag();

  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].title, "Verification of the updated V2 tag failed");
  EXPECT_FALSE(dialogs.windowShown[0]);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(controller.isChanged());

  // A window that was not on screen is not brought up by it.
  window.hide();
  controller.updateTag();
  ASSERT_EQ(dialogs.asked.size(), 2u);
  EXPECT_EQ(dialogs.asked[1].title, "Verification of the updated V2 tag failed");
  EXPECT_FALSE(window.isVisible());
}

// The answer to the PNG question, the picture count expected afterwards and the type the view
// should then show.
struct DropCase {
  const char* answer;
  int pictures;
  const char* type;
};

class PictureDropTest : public EditorLayoutTest, public ::testing::WithParamInterface<DropCase> {};

// A GIF file dropped on the view raises exactly one question. "Yes" stores it as PNG, "No" keeps
// the GIF, and "Cancel" adds nothing, leaves V2 unchanged and leaves the view with an empty type.
TEST_P(PictureDropTest, DroppedGifGoesIntoTheTagAsAnswered) {
  auto window = openWindow(makeTrack("song.mp3"));
  const std::string gif = scratch_ / "red.gif";
  const QByteArray bytes = redPixelGif();
  std::ofstream(gif, std::ios::binary).write(bytes.constData(), bytes.size());
  auto* view = window->findChild<DragImageView*>("mPictureImageView");
  ASSERT_NE(view, nullptr);

  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(gif))});
  dialogs_.answerNext(GetParam().answer);
  view->takeDrop(mime);

  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, "Would you like to convert the image to PNG?");
  EXPECT_EQ(dialogs_.unexpected, 0);
  EXPECT_EQ(editor().pictureCount(), GetParam().pictures);
  EXPECT_EQ(editor().v2Changed(), GetParam().pictures > 0);
  EXPECT_EQ(view->getImageType(), GetParam().type);
  // The label names the shown picture's type in capitals, for example "Type: PNG".
  if (GetParam().pictures > 0) {
    EXPECT_EQ(editor().shownPicture(), view->getImageData());
    EXPECT_TRUE(window->findChild<QLabel*>("pictureText")
                    ->text()
                    .startsWith("Type: " + QString::fromLatin1(GetParam().type).toUpper()));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, PictureDropTest,
                         ::testing::Values(DropCase{"Yes", 1, "png"}, DropCase{"No", 1, "gif"},
                                           DropCase{"Cancel", 0, ""}));

// With one picture already in the tag, the dropped picture goes to index 1 when kAddPictureToEnd
// is set and to index 0 otherwise. Either way it becomes the shown picture in the controller and
// the view.
TEST_F(EditorLayoutTest, DroppedPictureGoesFirstUnlessAddedToTheEnd) {
  const QByteArray png = encoded(patternImage(3, 2), "PNG");
  const QByteArray jpeg = encoded(patternImage(2, 2), "JPG");
  for (const bool toEnd : {true, false}) {
    setPreference(kAddPictureToEnd, toEnd);
    auto window = openWindow(makeTrack(toEnd ? "end.mp3" : "front.mp3"));
    auto* view = window->findChild<DragImageView*>("mPictureImageView");
    ASSERT_TRUE(editor().addPicture(png, true));
    // Another picture holder's picture, dragged over.
    QMimeData mime;
    mime.setData(DragImageView::kPictureMimeType, jpeg);
    ASSERT_TRUE(view->takeDrop(mime));
    EXPECT_EQ(editor().pictureCount(), 2);
    EXPECT_EQ(editor().pictureIndex(), toEnd ? 1 : 0);
    EXPECT_EQ(editor().shownPicture(), jpeg);
    EXPECT_EQ(view->getImageData(), jpeg);
  }
}

// Return in the file name field loads the typed name. "second.mp3" ends up as the file of that
// name in the scratch folder, where the open track also lives.
TEST_F(EditorLayoutTest, PathTypedIntoTheFileNameFieldLoadsThatFile) {
  const std::string first = makeTrack("first.mp3", {.title = "First"});
  makeTrack("second.mp3", {.title = "Second"});
  auto window = openWindow(first);
  auto* name = window->findChild<QLineEdit*>("fieldFileName");
  auto* title = window->findChild<QLineEdit*>("fieldTitle");
  ASSERT_TRUE(name && title);
  EXPECT_EQ(name->text(), "first.mp3");

  // A name that reads no track: alerted, and the field shows the track again.
  name->selectAll();
  typeText(name, "missing.mp3");
  pressKey(name, Qt::Key_Return);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, "Open failed");
  EXPECT_EQ(name->text(), "first.mp3");
  EXPECT_EQ(title->text(), "First");

  // Unsaved edits are asked about first; "Cancel" keeps the track.
  typeText(title, " edited");
  name->selectAll();
  typeText(name, "second.mp3");
  dialogs_.answerNext("Cancel");
  pressKey(name, Qt::Key_Return);
  ASSERT_EQ(dialogs_.asked.size(), 2u);
  EXPECT_EQ(dialogs_.asked[1].title, "Do you want to save changes?");
  EXPECT_EQ(title->text(), "First edited");
  EXPECT_EQ(name->text(), "first.mp3");

  // "Don't save" drops the edits: the second track loads, the first file keeps "First" on disk,
  // and only one track stays held.
  name->selectAll();
  typeText(name, "second.mp3");
  dialogs_.answerNext("Don't save");
  pressKey(name, Qt::Key_Return);
  EXPECT_EQ(editor().fileName(), QString::fromStdString(scratch_ / "second.mp3"));
  EXPECT_EQ(title->text(), "Second");
  EXPECT_EQ(window->windowTitle(), "second.mp3");
  EXPECT_FALSE(editor().isChanged());
  EXPECT_EQ(editor().heldTracks(), 1);
  EXPECT_EQ(toUtf8(readBack(first)->tagdata.title), "First");
}

// Style 1 shows three V2 tabs. Switching to style 0 with the user tab on and tag version 3 must
// rebuild in place: drawers instead of tabs, four V2 tabs, one title field and the release time
// field disabled.
TEST_F(EditorLayoutTest, NewPreferencesRebuildTheWindow) {
  setPreference(kEditorStyle, 1);
  auto window = openWindow(makeTrack("song.mp3", {.title = "Kept"}));
  EXPECT_EQ(window->findChild<QTabWidget*>("v2Tabs")->count(), 3);
  typeText(window->findChild<QLineEdit*>("fieldArtist"), "Typed");

  setPreference(kEditorStyle, 0);
  setPreference(kShowUserTab, true);
  setPreference(kTag2Version, 3);
  editor().preferencesChanged();

  EXPECT_EQ(window->windowType(), 0);
  EXPECT_NE(window->findChild<QDockWidget*>("picturesDrawer"), nullptr);
  EXPECT_EQ(window->findChild<QTabWidget*>("pictureLyricsTabs"), nullptr);
  EXPECT_EQ(window->findChild<QTabWidget*>("v2Tabs")->count(), 4);
  EXPECT_EQ(window->findChildren<QLineEdit*>("fieldTitle").size(), 1);
  EXPECT_FALSE(window->findChild<QLineEdit*>("fieldReleaseTime")->isEnabled());
  // What was typed and the track's values survive the rebuild.
  EXPECT_EQ(window->findChild<QLineEdit*>("fieldTitle")->text(), "Kept");
  EXPECT_EQ(window->findChild<QLineEdit*>("fieldArtist")->text(), "Typed");
  // The save button stays enabled because the typed artist is still an unsaved change.
  EXPECT_TRUE(window->findChild<QPushButton*>("saveButton")->isEnabled());
  typeText(window->findChild<QLineEdit*>("fieldTitle"), " again");
  EXPECT_EQ(editor().fields()[Field::kTitle], "Kept again");
}

// Return ends the title edit, so typing "After" becomes one undo step. Undo must restore both the
// line edit and the controller's field, and redo must restore the controller's field.
TEST_F(EditorLayoutTest, UndoPutsTheFieldAndTheTrackBack) {
  auto window = openWindow(makeTrack("song.mp3", {.title = "Before"}));
  auto* title = window->findChild<QLineEdit*>("fieldTitle");
  title->selectAll();
  typeText(title, "After");
  pressKey(title, Qt::Key_Return);  // ends the title's edit
  ASSERT_TRUE(window->undoStack()->canUndo());
  window->undoStack()->undo();
  EXPECT_EQ(title->text(), "Before");
  EXPECT_EQ(editor().fields()[Field::kTitle], "Before");
  window->undoStack()->redo();
  EXPECT_EQ(editor().fields()[Field::kTitle], "After");

  // Another track brings none of the steps along.
  makeTrack("other.mp3");
  // Answers the save question that loading another track raises over the unsaved title; the load
  // then clears the undo stack.
  dialogs_.answerNext("Don't save");
  ASSERT_TRUE(editor().loadFileInPlace("other.mp3"));
  EXPECT_FALSE(window->undoStack()->canUndo());
}

}  // namespace
}  // namespace tagwr::app::testing
