// The group editor headless: groups of MP3 files made in the scratch folder,
// loaded on the pool, updated on the worker with the questions answered by
// script on this (the main) thread while the test waits in the event loop.
#include "app/multiple_tag_controller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <optional>

#include "app/controls/drag_image_view.h"
#include "app/controls/latin_text.h"
#include "app/controls/undo_combo_box.h"
#include "app/group_window.h"
#include "app/preferences_form.h"
#include "app/settings_keys.h"
#include "support/unicode_text.h"
#include "tests/app/picture_samples.h"
#include "tests/app/preferences_fixture.h"
#include "tests/testing/data_home.h"
#include "tests/testing/read_only_path.h"
#include "tests/update/update_fixture.h"

namespace tagwr::app::testing {
namespace {

using tagwr::testing::mp3Track;
using tagwr::testing::openedTrack;
using tagwr::testing::ReadOnlyPath;

// Dialogs whose first alert acts before it is answered: `first` runs once,
// with the alert, before the scripted answer is taken.
class ActingDialogs : public ScriptedDialogs {
 public:
  std::function<void(const Question&)> first;
  int ask(const Question& question) override {
    if (first) {
      const auto hook = std::move(first);
      first = {};
      hook(question);
    }
    return ScriptedDialogs::ask(question);
  }
};

// Runs the event loop until `done` holds or 30 s have passed.
bool runUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  return done();
}

// The flag of the next signal `signal` of `editor` that carries one bool.
template <typename Signal>
class NextFlag {
 public:
  NextFlag(MultipleTagController& editor, Signal signal)
      : connection_(
            QObject::connect(&editor, signal, &editor, [this](bool value) { value_ = value; })) {}
  ~NextFlag() { QObject::disconnect(connection_); }
  NextFlag(const NextFlag&) = delete;
  NextFlag& operator=(const NextFlag&) = delete;
  bool wait() {
    return runUntil([this] { return value_.has_value(); });
  }
  bool value() const { return value_.value_or(false); }

 private:
  QMetaObject::Connection connection_;
  std::optional<bool> value_;
};

class GroupEditorTest : public PreferencesTest {
 protected:
  // "Move original to trash" is on by default: the originals go to a trash
  // in the scratch folder, not the user's. Set before any worker starts and
  // put back after the editors have gone.
  tagwr::testing::ScopedDataHome dataHome_{scratch_ / "data"};

  // `count` MP3 tracks titled "Song <n>" named by `name(i)`.
  QStringList makeGroup(int count, const std::function<std::string(int)>& name = {}) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
      const std::string file = name ? name(i) : "track" + std::to_string(i) + ".mp3";
      const std::string path = scratch_ / file;
      tagwr::testing::writeBytes(path, mp3Track("Song " + std::to_string(i)));
      paths << QString::fromStdString(path);
    }
    return paths;
  }

  std::unique_ptr<MultipleTagController> loaded(const QStringList& paths, Dialogs& dialogs) {
    auto editor = std::make_unique<MultipleTagController>(dialogs, prefs());
    NextFlag finished(*editor, &MultipleTagController::loadingFinished);
    editor->addTracks(paths);
    EXPECT_TRUE(finished.wait());
    return editor;
  }

  // Runs the update to its end; the failure flag it ended with.
  static bool update(MultipleTagController& editor) {
    NextFlag finished(editor, &MultipleTagController::updateFinished);
    editor.updateTracks();
    EXPECT_TRUE(finished.wait());
    return finished.value();
  }

  static std::string v2Title(const QString& path) {
    return toUtf8(openedTrack(path.toStdString())->tagdata.title);
  }
  static std::string isrcOf(const QString& path) {
    auto track = openedTrack(path.toStdString());
    return track->tagdata.isrc ? track->tagdata.isrc.get() : "";
  }
  static std::vector<QString> titlesAsked(const ScriptedDialogs& dialogs) {
    std::vector<QString> titles;
    for (const Question& q : dialogs.asked) titles.push_back(q.title);
    return titles;
  }
};

TEST_F(GroupEditorTest, LoadingCountsTheGroupAndAlertsOncePerFailedPath) {
  QStringList paths = makeGroup(2);
  const QString missing = QString::fromStdString(scratch_ / "missing.mp3");
  paths.insert(1, missing);
  auto editor = loaded(paths, dialogs_);
  EXPECT_EQ(editor->trackCountInGroup(), 2);
  EXPECT_EQ(editor->trackCountText(), "2");
  EXPECT_EQ(editor->totalSize(), editor->track(0).filesize + editor->track(1).filesize);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, "Open failed");
  EXPECT_EQ(dialogs_.asked[0].text,
            "Could not read the tag information from the file '" + missing + "'.");
  // The tracks keep the order of the paths.
  EXPECT_EQ(editor->trackList().row(1).fileName, "track1.mp3");
  // A path already held (in another case) is not loaded again.
  EXPECT_TRUE(editor->addTrack(paths[0].toUpper()));
  EXPECT_FALSE(editor->isLoading());

  // A group of one unreadable track is no group.
  MultipleTagController lone(dialogs_, prefs());
  NextFlag finished(lone, &MultipleTagController::loadingFinished);
  lone.addTracks({missing});
  ASSERT_TRUE(finished.wait());
  EXPECT_FALSE(finished.value());
}

TEST_F(GroupEditorTest, SharedValuesLeaveReadOnlyTracksOut) {
  const QStringList paths = makeGroup(3);
  ReadOnlyPath readOnly(paths[2].toStdString());
  if (!readOnly.effective()) GTEST_SKIP() << "cannot make a read-only file here";
  auto editor = loaded(paths, dialogs_);
  // "Song 0" and "Song 1" differ; the V1 year and track the same.
  EXPECT_EQ(editor->fields()[GroupField::kV2Title], "");
  EXPECT_TRUE(editor->fields().v2Present);

  auto pair = loaded({paths[0], paths[2]}, dialogs_);
  EXPECT_EQ(pair->fields()[GroupField::kV2Title], "Song 0");
}

TEST_F(GroupEditorTest, IsrcIsNumberedPerTrackOnlyWhenLongerThanSeven) {
  const struct {
    const char* isrc;
    std::vector<std::string> expected;
  } cases[] = {
      {"CCXXX1500729", {"CCXXX1500729", "CCXXX1500730", "CCXXX1500731"}},
      {"CCXXX15", {"CCXXX15", "CCXXX15", "CCXXX15"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.isrc);
    const QStringList paths = makeGroup(3);
    auto editor = loaded(paths, dialogs_);
    editor->editField(GroupField::kV2Isrc, QString::fromLatin1(c.isrc));
    editor->setNumberIsrc(true);
    EXPECT_TRUE(editor->isChanged());
    EXPECT_FALSE(update(*editor));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(isrcOf(paths[i]), c.expected[i]) << i;
    EXPECT_FALSE(editor->isChanged());
    EXPECT_EQ(editor->trackList().row(2).result, "Updated");
  }
  EXPECT_TRUE(dialogs_.asked.empty());
}

TEST_F(GroupEditorTest, ReadOnlyTrackIsSkippedAndCountedAsDone) {
  const QStringList paths = makeGroup(3);
  ReadOnlyPath readOnly(paths[1].toStdString());
  if (!readOnly.effective()) GTEST_SKIP() << "cannot make a read-only file here";
  auto editor = loaded(paths, dialogs_);
  std::vector<int> progress;
  QObject::connect(editor.get(), &TagController::progressChanged,
                   [&](const ProgressPanel& panel) { progress.push_back(panel.value); });
  editor->editField(GroupField::kV2Title, "New");
  EXPECT_FALSE(update(*editor));
  EXPECT_EQ(v2Title(paths[0]), "New");
  EXPECT_EQ(v2Title(paths[1]), "Song 1");
  EXPECT_EQ(v2Title(paths[2]), "New");
  EXPECT_EQ(editor->trackList().row(1).result, "Skipped");
  // "Updating track 1" at the start, then one step per track, the skipped
  // one included (steps that arrive together are shown together).
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(*std::max_element(progress.begin(), progress.end()), 1 + 3);
  EXPECT_FALSE(editor->isChanged());
}

TEST_F(GroupEditorTest, TitleAndTrackFromFileNameGiveTheGroupSizeAsNumberOfTracks) {
  const QStringList paths = makeGroup(3, [](int i) {
    return "0" + std::to_string(i + 1) + " Artist - Album - Title " + std::to_string(i) + ".mp3";
  });
  auto editor = loaded(paths, dialogs_);
  editor->setTitleTrackFromFile(true);
  EXPECT_FALSE(update(*editor));
  for (int i = 0; i < 3; ++i) {
    auto track = openedTrack(paths[i].toStdString());
    EXPECT_EQ(toUtf8(track->tagdata.title), "Title " + std::to_string(i));
    EXPECT_EQ(track->tagdata.track, i + 1);
    EXPECT_EQ(track->tagdata.tracks, 3);
    EXPECT_EQ(std::string(track->v1data.title), "Title " + std::to_string(i));
  }
}

// A picture whose bytes are no picture does not read back: the verification
// of the V2 tag fails on every track.
void setUnreadablePicture(MultipleTagController& editor) {
  editor.setPicture(QByteArray("\x01\x02\x03\x04\x05", 5), "jpeg");
}

TEST_F(GroupEditorTest, FailedVerificationAnsweredYesFinishesNormally) {
  const QStringList paths = makeGroup(2);
  auto editor = loaded(paths, dialogs_);
  setUnreadablePicture(*editor);
  dialogs_.answerNext("Yes");
  dialogs_.answerNext("Yes");
  EXPECT_FALSE(update(*editor));
  ASSERT_EQ(dialogs_.asked.size(), 2u);
  EXPECT_EQ(dialogs_.asked[0].title, "Verification of the updated V2 tag failed");
  EXPECT_TRUE(dialogs_.asked[0].text.endsWith("Would you like to continue?"));
  // The last track of the group is asked whether to ignore it.
  EXPECT_TRUE(dialogs_.asked[1].text.endsWith("Would you like to ignore this?"));
  EXPECT_EQ(dialogs_.unexpected, 0);
  EXPECT_FALSE(editor->isChanged());
}

TEST_F(GroupEditorTest, FailedVerificationAnsweredNoStopsAndKeepsTheGroupChanged) {
  const QStringList paths = makeGroup(2);
  auto editor = loaded(paths, dialogs_);
  editor->editField(GroupField::kV2Title, "New");
  setUnreadablePicture(*editor);
  dialogs_.answerNext("No");
  EXPECT_TRUE(update(*editor));
  EXPECT_EQ(titlesAsked(dialogs_),
            (std::vector<QString>{"Verification of the updated V2 tag failed"}));
  EXPECT_EQ(v2Title(paths[1]), "Song 1");
  EXPECT_TRUE(editor->isChanged());
  EXPECT_TRUE(editor->track(1).v2changed);
  EXPECT_EQ(editor->trackList().row(0).result, "Failed");
}

TEST_F(GroupEditorTest, FailingTrackStopsTheUpdateAndIsReported) {
  const QStringList paths = makeGroup(3);
  auto editor = loaded(paths, dialogs_);
  editor->editField(GroupField::kV2Title, "New");
  // The second file goes away behind the editor's back.
  std::remove(paths[1].toStdString().c_str());
  EXPECT_TRUE(update(*editor));
  EXPECT_EQ(v2Title(paths[0]), "New");
  EXPECT_EQ(v2Title(paths[2]), "Song 2");
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, "Failed to update the version 2 tag");
  EXPECT_TRUE(editor->isChanged());
}

TEST_F(GroupEditorTest, CancelAfterTheFirstTrackFinishesItAndWritesNoMore) {
  const QStringList paths = makeGroup(3);
  ActingDialogs dialogs;
  auto editor = loaded(paths, dialogs);
  editor->editField(GroupField::kV2Title, "New");
  setUnreadablePicture(*editor);
  // While the first track's question is up the user asks to close and
  // answers "Yes" to "Do you want to cancel?".
  dialogs.first = [&](const Question& q) {
    EXPECT_EQ(q.title, "Verification of the updated V2 tag failed");
    dialogs.answerNext("Yes");  // to the cancel sheet
    dialogs.answerNext("Yes");  // then to this verification
    editor->askToUpdate({});
  };
  NextFlag finished(*editor, &MultipleTagController::updateFinished);
  editor->updateTracks();
  ASSERT_TRUE(finished.wait());
  EXPECT_EQ(titlesAsked(dialogs),
            (std::vector<QString>{"Do you want to cancel?",
                                  "Verification of the updated V2 tag failed"}));
  EXPECT_EQ(v2Title(paths[0]), "New");
  EXPECT_EQ(v2Title(paths[1]), "Song 1");
  EXPECT_EQ(v2Title(paths[2]), "Song 2");
  // The tracks not written keep their changes.
  EXPECT_TRUE(editor->isChanged());
  EXPECT_FALSE(editor->track(0).v2changed);
  EXPECT_TRUE(editor->track(1).v2changed);
}

TEST_F(GroupEditorTest, CloseQuestionSavesWithTheContinuation) {
  const QStringList paths = makeGroup(2);
  auto editor = loaded(paths, dialogs_);
  EXPECT_TRUE(editor->canCloseDocument());
  editor->editField(GroupField::kV2Album, "Album");
  dialogs_.answerNext("Cancel");
  std::vector<bool> answers;
  editor->askToUpdate([&](bool goOn) { answers.push_back(goOn); });
  EXPECT_EQ(answers, (std::vector<bool>{false}));

  NextFlag finished(*editor, &MultipleTagController::updateFinished);
  dialogs_.answerNext("Save");
  editor->askToUpdate([&](bool goOn) { answers.push_back(goOn); });
  ASSERT_TRUE(finished.wait());
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  auto track = openedTrack(paths[1].toStdString());
  EXPECT_EQ(toUtf8(track->tagdata.album), "Album");
  EXPECT_EQ(dialogs_.asked[0].title, "Do you want to save changes?");
}

TEST_F(GroupEditorTest, ClosingAChangedGroupWindowAsksFirst) {
  const QStringList paths = makeGroup(2);
  auto editor = loaded(paths, dialogs_);
  GroupWindow window(*editor);
  window.show();
  // Unchanged: closes without a question.
  EXPECT_TRUE(window.close());
  EXPECT_TRUE(dialogs_.asked.empty());

  window.show();
  editor->editField(GroupField::kV2Album, "Album");
  dialogs_.answerNext("Cancel");
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, "Do you want to save changes?");

  dialogs_.answerNext("Don't save");
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(dialogs_.asked.size(), 2u);
  EXPECT_EQ(v2Title(paths[0]), "Song 0");  // nothing was written
}

TEST_F(GroupEditorTest, RemovingTheSharedPictureAsksOnceToReplaceExistingOnes) {
  const QStringList paths = makeGroup(2);
  // The window stays open after the update and shows the group again.
  store().setValue(QString::fromLatin1(keys::kCloseWindow), false);
  auto editor = loaded(paths, dialogs_);
  // Shared once the group is read again with it.
  editor->setPicture(encoded(patternImage(4, 4), "PNG"), "png");
  EXPECT_FALSE(update(*editor));
  EXPECT_TRUE(dialogs_.asked.empty());
  dialogs_.asked.clear();
  ASSERT_TRUE(editor->fields().imagesExist);
  dialogs_.answerNext("Yes");
  editor->removePicture();
  editor->removePicture();
  EXPECT_EQ(titlesAsked(dialogs_), (std::vector<QString>{"Remove existing images"}));
  EXPECT_TRUE(editor->fields().replacePictures);
  EXPECT_TRUE(editor->fields().changePicture);
}

TEST(GroupFieldsIsrc, NumberingKeepsTextThatIsNoNumber) {
  EXPECT_EQ(numberedIsrc("CCXXX1500729", 2), "CCXXX1500731");
  EXPECT_EQ(numberedIsrc("CCXXX15", 5), "CCXXX15");
  EXPECT_EQ(numberedIsrc("CCXXX15ABCDE", 1), "CCXXX15ABCDE");
  EXPECT_EQ(numberedIsrc("CCXXX1500000", 1), "CCXXX1500000");
  EXPECT_EQ(numberedIsrc("CCXXX1599999", 1), "CCXXX1510000");  // cut to 12
  EXPECT_EQ(numberedIsrc("CCXXX1500001", 3), "CCXXX1500004");
}

}  // namespace
}  // namespace tagwr::app::testing

namespace tagwr::app::testing {
namespace {

TEST_F(GroupEditorTest, TrackListShowsTheNamesARenameWouldGive) {
  const QStringList paths = makeGroup(2);
  store().setValue(QString::fromLatin1(keys::kRenameUpdatedFile), true);
  store().setValue(QString::fromLatin1(keys::kAddTrackNumber), false);
  auto editor = loaded(paths, dialogs_);
  GroupTrackModel& list = editor->trackList();
  ASSERT_EQ(list.rowCount(), 2);
  EXPECT_TRUE(list.showsNewNames());
  EXPECT_EQ(list.columnCount(), GroupTrackModel::kColumnCount);
  EXPECT_EQ(list.data(list.index(1, GroupTrackModel::kTitle), Qt::DisplayRole).toString(),
            "Song 1");
  EXPECT_EQ(list.row(1).newName, "Song 1.mp3");
  // A title typed for the group is the name every track will get.
  editor->editField(GroupField::kV2Title, "Same");
  editor->refreshTrackList();
  EXPECT_EQ(list.row(0).newName, "Same.mp3");
}

TEST_F(GroupEditorTest, WindowSendsTypingToTheController) {
  const QStringList paths = makeGroup(2);
  auto editor = loaded(paths, dialogs_);
  GroupWindow window(*editor);
  auto* title = window.findChild<QLineEdit*>("v2TitleField");
  auto* change = window.findChild<QCheckBox*>("v2TitleChange");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(change, nullptr);
  ASSERT_NE(window.findChild<QTableView*>("trackList"), nullptr);
  EXPECT_EQ(window.findChild<QLabel*>("trackCount")->text(), "2");
  // What the line edit announces when the user types.
  emit title->textEdited(QStringLiteral("Typed"));
  EXPECT_EQ(editor->fields()[GroupField::kV2Title], "Typed");
  EXPECT_TRUE(change->isChecked());
  EXPECT_TRUE(editor->isChanged());
}

}  // namespace
}  // namespace tagwr::app::testing

namespace tagwr::app::testing {
namespace {

TEST_F(GroupEditorTest, PasteTicksTheBoxesOfDifferingFieldsOnlyWhenAsked) {
  for (const bool setChecks : {true, false}) {
    SCOPED_TRACE(setChecks);
    store().setValue(QString::fromLatin1(keys::kSetGroupChecks), setChecks);
    auto editor = loaded(makeGroup(2), dialogs_);
    GroupFields pasted = editor->fields();
    pasted[GroupField::kV2Album] = "Pasted album";
    editor->pasteFields(pasted);
    EXPECT_EQ(editor->fields()[GroupField::kV2Album], "Pasted album");
    EXPECT_EQ(editor->fields().changed(GroupField::kV2Album), setChecks);
    EXPECT_FALSE(editor->fields().changed(GroupField::kV2Artist));
    EXPECT_EQ(editor->isChanged(), setChecks);
  }
}

}  // namespace
}  // namespace tagwr::app::testing

namespace tagwr::app::testing {
namespace {

// Counts the signals of `sender` that carry no value.
class SignalCount {
 public:
  template <typename Sender, typename Signal>
  SignalCount(Sender& sender, Signal signal)
      : connection_(QObject::connect(&sender, signal, &sender, [this] { ++count_; })) {}
  ~SignalCount() { QObject::disconnect(connection_); }
  SignalCount(const SignalCount&) = delete;
  SignalCount& operator=(const SignalCount&) = delete;
  int count() const { return count_; }

 private:
  QMetaObject::Connection connection_;
  int count_ = 0;
};

TEST_F(GroupEditorTest, DefaultsButtonFillsTheFieldsInUseAndTheUpdateWritesThem) {
  DefaultsSet set;
  set.text(DefaultField::kArtist) = {true, "Default artist"};
  set.text(DefaultField::kAlbum) = {false, "Unused album"};
  set.text(DefaultField::kComposer) = {true, "Default composer"};
  prefs().saveDefaultsWithIndex(0, set);
  store().setValue(QString::fromLatin1(keys::kShowDefaultsButton), true);
  store().setValue(QString::fromLatin1(keys::kApplyDefaultsToV1), true);
  const QStringList paths = makeGroup(2);
  auto editor = loaded(paths, dialogs_);
  GroupWindow window(*editor);
  auto* button = window.findChild<QPushButton*>("defaultsButton");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isHidden());
  button->click();

  const GroupFields& f = editor->fields();
  EXPECT_EQ(f[GroupField::kV2Artist], "Default artist");
  EXPECT_TRUE(f.changed(GroupField::kV2Artist));
  EXPECT_EQ(f[GroupField::kV2Composer], "Default composer");
  EXPECT_FALSE(f.changed(GroupField::kV2Album));
  // "Apply defaults to V1": the V1 artist follows, the V1 album does not.
  EXPECT_EQ(f[GroupField::kV1Artist], "Default artist");
  EXPECT_TRUE(f.changed(GroupField::kV1Artist));
  EXPECT_FALSE(f.changed(GroupField::kV1Album));
  EXPECT_EQ(window.findChild<QLineEdit*>("v2ArtistField")->text(), "Default artist");
  EXPECT_TRUE(editor->isChanged());

  EXPECT_FALSE(update(*editor));
  for (const QString& path : paths) {
    auto track = openedTrack(path.toStdString());
    EXPECT_EQ(toUtf8(track->tagdata.artist), "Default artist");
    EXPECT_EQ(toUtf8(track->tagdata.composer), "Default composer");
    EXPECT_EQ(toUtf8(track->tagdata.album), "");
    EXPECT_EQ(std::string(track->v1data.artist), "Default artist");
  }
}

TEST_F(GroupEditorTest, CopyV2ToV1DisablesTheV1FieldsAndWritesTheV2DetailsToV1) {
  const QStringList paths = makeGroup(2);
  auto editor = loaded(paths, dialogs_);
  GroupWindow window(*editor);
  auto* copy = window.findChild<QCheckBox*>("copyV2ToV1");
  auto* v1Title = window.findChild<QLineEdit*>("v1TitleField");
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(v1Title, nullptr);
  editor->editField(GroupField::kV2Artist, "Both artist");
  // Typed into the V1 side before: the copy wins over it.
  editor->editField(GroupField::kV1Title, "Typed V1 title");

  copy->setChecked(true);
  EXPECT_TRUE(editor->fields().copyV2ToV1);
  EXPECT_FALSE(v1Title->isEnabled());
  EXPECT_FALSE(window.findChild<QCheckBox*>("v1TitleChange")->isEnabled());
  EXPECT_TRUE(editor->track(0).v1changed);
  copy->setChecked(false);
  EXPECT_TRUE(v1Title->isEnabled());
  copy->setChecked(true);

  EXPECT_FALSE(update(*editor));
  for (int i = 0; i < 2; ++i) {
    auto track = openedTrack(paths[i].toStdString());
    EXPECT_EQ(std::string(track->v1data.title), "Song " + std::to_string(i)) << i;
    EXPECT_EQ(std::string(track->v1data.artist), "Both artist") << i;
    EXPECT_EQ(toUtf8(track->tagdata.artist), "Both artist") << i;
  }
  // The copy ticks the V1 enable box; the V1 fields stay disabled while the
  // copy box is on, also after the update enabled the controls again.
  EXPECT_TRUE(editor->fields().v1Present);
  EXPECT_FALSE(v1Title->isEnabled());
  EXPECT_TRUE(window.findChild<QLineEdit*>("v2ArtistField")->isEnabled());
}

TEST_F(GroupEditorTest, CloseWindowAfterUpdateClosesOnlyWhenSetAndOnlyOnSuccess) {
  const struct {
    bool closeSet;
    bool failing;
    int closes;
  } cases[] = {{true, false, 1}, {false, false, 0}, {true, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "close " << c.closeSet << " failing " << c.failing);
    store().setValue(QString::fromLatin1(keys::kCloseWindow), c.closeSet);
    const QStringList paths = makeGroup(2);
    auto editor = loaded(paths, dialogs_);
    GroupWindow window(*editor);
    window.show();
    SignalCount closes(*editor, &TagController::closeRequested);
    editor->editField(GroupField::kV2Title, "Same title");
    if (c.failing) std::remove(paths[0].toStdString().c_str());
    EXPECT_EQ(update(*editor), c.failing);
    EXPECT_EQ(closes.count(), c.closes);
    EXPECT_EQ(window.isVisible(), c.closes == 0);
    if (!c.failing && !c.closeSet) {
      // Refilled from the tracks as read again: the title they now share,
      // and every change box cleared.
      EXPECT_EQ(window.findChild<QLineEdit*>("v2TitleField")->text(), "Same title");
      EXPECT_FALSE(window.findChild<QCheckBox*>("v2TitleChange")->isChecked());
      EXPECT_FALSE(editor->isChanged());
    }
    dialogs_.asked.clear();
  }
}

TEST_F(GroupEditorTest, TracksAddedDuringALoadAreLoadedWhenItEnds) {
  const QStringList paths = makeGroup(4);
  MultipleTagController editor(dialogs_, prefs());
  std::vector<int> sizes;  // the group's size at each loadingFinished
  QObject::connect(&editor, &MultipleTagController::loadingFinished, &editor,
                   [&] { sizes.push_back(editor.trackCountInGroup()); });
  editor.addTracks({paths[0], paths[1]});
  ASSERT_TRUE(editor.isLoading());
  // A dropped file and a second drop of a file being loaded (other case).
  EXPECT_TRUE(editor.addTrack(paths[2]));
  EXPECT_TRUE(editor.addTrack(paths[0].toUpper()));
  editor.addTracks({paths[3]});
  ASSERT_TRUE(runUntil([&] { return sizes.size() == 2 && !editor.isLoading(); }));
  EXPECT_EQ(sizes, (std::vector<int>{2, 4}));
  ASSERT_EQ(editor.trackCountInGroup(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(editor.trackList().row(i).fileName, QStringLiteral("track%1.mp3").arg(i));
  }
  EXPECT_TRUE(dialogs_.asked.empty());

  // Track files dropped on the window join the group; other files do not.
  GroupWindow window(editor);
  const QStringList more = makeGroup(6);
  const std::string text = scratch_ / "notes.txt";
  tagwr::testing::writeBytes(text, "notes");
  QMimeData drop;
  drop.setUrls({QUrl::fromLocalFile(more[4]), QUrl::fromLocalFile(QString::fromStdString(text)),
                QUrl::fromLocalFile(more[5]), QUrl::fromLocalFile(paths[1])});
  EXPECT_EQ(window.takeDrop(drop), 3);
  ASSERT_TRUE(runUntil([&] { return editor.trackCountInGroup() == 6 && !editor.isLoading(); }));
  EXPECT_EQ(window.findChild<QLabel*>("trackCount")->text(), "6");
}

TEST_F(GroupEditorTest, TrackAddedDuringAnUpdateJoinsTheGroupAfterIt) {
  const QStringList paths = makeGroup(3);
  ActingDialogs dialogs;
  auto editor = loaded({paths[0], paths[1]}, dialogs);
  editor->editField(GroupField::kV2Title, "New");
  setUnreadablePicture(*editor);
  // While the first track's question is up a file is dropped on the group.
  dialogs.first = [&](const Question&) { EXPECT_TRUE(editor->addTrack(paths[2])); };
  dialogs.answerNext("Yes");
  dialogs.answerNext("Yes");
  NextFlag loadedAgain(*editor, &MultipleTagController::loadingFinished);
  EXPECT_FALSE(update(*editor));
  ASSERT_TRUE(loadedAgain.wait());
  EXPECT_EQ(editor->trackCountInGroup(), 3);
  // The update wrote only the tracks it started with.
  EXPECT_EQ(v2Title(paths[2]), "Song 2");
}

TEST_F(GroupEditorTest, WindowShowsGenresAsMenusMultiLineTextsAndTakesDroppedPictures) {
  const QStringList paths = makeGroup(2);
  auto editor = loaded(paths, dialogs_);
  GroupWindow window(*editor);
  EXPECT_EQ(window.windowTitle(), editor->windowTitle());
  EXPECT_FALSE(window.windowTitle().isEmpty());

  auto* v1Genre = window.findChild<QComboBox*>("v1GenreField");
  auto* v2Genre = window.findChild<UndoComboBox*>("v2GenreField");
  ASSERT_NE(v1Genre, nullptr);
  ASSERT_NE(v2Genre, nullptr);
  EXPECT_FALSE(v1Genre->isEditable());
  EXPECT_EQ(v1Genre->count(), 1 + prefs().v1GenreChoices().size());
  EXPECT_TRUE(v2Genre->isEditable());
  EXPECT_EQ(v2Genre->count(), prefs().v2GenreChoices().size());
  // The tracks share V1 genre 7 ("Hip-Hop").
  EXPECT_EQ(v1Genre->currentText(), editor->fields()[GroupField::kV1Genre]);
  EXPECT_FALSE(v1Genre->currentText().isEmpty());
  emit v1Genre->textActivated(QStringLiteral("Jazz"));
  EXPECT_EQ(editor->fields()[GroupField::kV1Genre], "Jazz");
  EXPECT_TRUE(editor->fields().changed(GroupField::kV1Genre));
  // A one-letter V2 genre is capitalised as it is typed.
  v2Genre->setEditText(QStringLiteral("r"));
  EXPECT_EQ(editor->fields()[GroupField::kV2Genre], "R");
  EXPECT_EQ(v2Genre->currentText(), "R");

  for (const char* name : {"v2CommentField", "v2SubtitleField", "v2PodcastDescField"}) {
    EXPECT_NE(window.findChild<QPlainTextEdit*>(name), nullptr) << name;
  }
  window.findChild<QPlainTextEdit*>("v2CommentField")->setPlainText("Line one\nLine two");
  EXPECT_EQ(editor->fields()[GroupField::kV2Comment], "Line one\nLine two");
  EXPECT_TRUE(editor->fields().changed(GroupField::kV2Comment));

  // A picture file dropped on the holder becomes the group's picture.
  const QByteArray png = encoded(patternImage(4, 4), "PNG");
  const std::string file = scratch_ / "cover.png";
  tagwr::testing::writeBytes(file, std::string(png.constData(), png.size()));
  QMimeData drop;
  drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
  auto* view = window.findChild<DragImageView*>("pictureView");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->takeDrop(drop));
  EXPECT_EQ(editor->fields().picture, png);
  EXPECT_EQ(editor->fields().pictureFormat, "png");
  EXPECT_TRUE(window.findChild<QCheckBox*>("pictureChange")->isChecked());
  EXPECT_FALSE(update(*editor));
  auto track = openedTrack(paths[1].toStdString());
  ASSERT_EQ(track->pictureCount(), 1);
  EXPECT_EQ(track->picture(0)->size, png.size());
  EXPECT_EQ(toUtf8(track->tagdata.comment), "Line one\nLine two");
}

}  // namespace
}  // namespace tagwr::app::testing
