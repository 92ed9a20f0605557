// The menu rules for each kind of front document, and the menu bar's items
// following the front document.
#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include "app/application_menus.h"
#include "app/editor/id3_tag_controller.h"
#include "app/menu_validation.h"
#include "tests/app/document_fixture.h"

namespace tagwr::app {
namespace {

using C = MenuCommand;
using K = DocumentKind;

// One front-document state, with the commands that must be enabled and those that must be disabled
// in it; commands in neither list are not checked for that state, so a row can spot-check only
// what its state changes.
struct RuleCase {
  const char* name;
  FrontDocumentState front;
  std::vector<C> enabled;
  std::vector<C> disabled;
};

// A value-initialised state stands for having no document in front; the first row of the rule
// table checks that only the application-wide commands are on then.
const FrontDocumentState kNoDocument{};
FrontDocumentState group(bool changed) { return {K::kGroup, changed}; }
// The flags follow the kind in the aggregate's member order: changed, then mp3, V1 tag and V2 tag;
// the last member is always given false here.
FrontDocumentState single(bool mp3, bool v1, bool v2, bool changed) {
  return {K::kSingleTrack, changed, mp3, v1, v2, false};
}

TEST(MenuValidation, FollowsTheFrontDocument) {
  // Rows after the first check only what their state changes. "changed group" turns update on, but
  // save-as and export stay off for any group. "aif with both tags" has mp3 false, so both copy
  // commands are off even though both tags exist.
  const std::vector<RuleCase> cases{
      {"no document",
       kNoDocument,
       {C::kOpen, C::kOpenGroup, C::kQuit, C::kPreferences, C::kShowLog, C::kAbout,
        C::kAlwaysApplyDefaultTagData, C::kHelp, C::kExportCsv, C::kExportXml},
       {C::kCopyTagData, C::kCopyAllTagData, C::kPasteTagData, C::kRevert, C::kShowLyrics,
        C::kShowPicture, C::kUpdate, C::kAddLyrics, C::kClearTagData, C::kApplyDefaultTagData,
        C::kLoadTagData, C::kSaveTagData, C::kSaveAs, C::kCopyV1ToV2, C::kCopyV2ToV1, C::kAddImage,
        C::kUndoLastSave}},
      {"unchanged group",
       group(false),
       {C::kOpenGroup, C::kCopyTagData, C::kCopyAllTagData, C::kPasteTagData, C::kClearTagData,
        C::kApplyDefaultTagData},
       {C::kUpdate, C::kRevert, C::kShowLyrics, C::kShowPicture, C::kAddLyrics, C::kLoadTagData,
        C::kSaveTagData, C::kSaveAs, C::kAlwaysApplyDefaultTagData, C::kCopyV1ToV2, C::kCopyV2ToV1,
        C::kAddImage, C::kExportCsv, C::kExportXml, C::kUndoLastSave}},
      {"changed group", group(true), {C::kUpdate, C::kCopyTagData}, {C::kSaveAs, C::kExportXml}},
      {"unchanged mp3 with both tags",
       single(true, true, true, false),
       {C::kCopyV1ToV2, C::kCopyV2ToV1, C::kRevert, C::kSaveAs, C::kExportCsv, C::kShowLyrics,
        C::kAddImage, C::kAlwaysApplyDefaultTagData},
       {C::kUpdate, C::kUndoLastSave}},
      {"changed mp3 with both tags", single(true, true, true, true), {C::kUpdate}, {}},
      {"mp3 without a V1 tag",
       single(true, false, true, false),
       {C::kCopyV2ToV1},
       {C::kCopyV1ToV2}},
      {"mp3 without a V2 tag",
       single(true, true, false, false),
       {C::kCopyV1ToV2},
       {C::kCopyV2ToV1}},
      {"mp3 without tags",
       single(true, false, false, true),
       {C::kUpdate},
       {C::kCopyV1ToV2, C::kCopyV2ToV1}},
      {"aif with both tags",
       single(false, true, true, false),
       {C::kSaveAs, C::kRevert},
       {C::kCopyV1ToV2, C::kCopyV2ToV1, C::kUpdate}},
  };
  for (const RuleCase& rule : cases) {
    // Names the row in every failure below it, and the streamed integer names the command, so a
    // failure shows both the state and the command.
    SCOPED_TRACE(rule.name);
    for (C command : rule.enabled)
      EXPECT_TRUE(isMenuCommandEnabled(command, rule.front)) << static_cast<int>(command);
    for (C command : rule.disabled)
      EXPECT_FALSE(isMenuCommandEnabled(command, rule.front)) << static_cast<int>(command);
  }
}

// Undo-last-save depends on the journal flag alone: the same unchanged mp3 state flips from
// disabled to enabled when only canUndoSave is set.
TEST(MenuValidation, UndoLastSaveOnlyWhenTheJournalHoldsOne) {
  FrontDocumentState front = single(true, true, true, false);
  EXPECT_FALSE(isMenuCommandEnabled(C::kUndoLastSave, front));
  front.canUndoSave = true;
  EXPECT_TRUE(isMenuCommandEnabled(C::kUndoLastSave, front));
}

using MenuBarTest = testing::DocumentTest;

TEST_F(MenuBarTest, ItemsFollowTheFrontDocumentAndItsChanges) {
  ApplicationMenus& menus = documents().menus();
  QAction* save = menus.action(C::kUpdate);
  QAction* copyV1 = menus.action(C::kCopyV1ToV2);
  EXPECT_FALSE(save->isEnabled());

  const OpenDocument* document =
      documents().createDocumentWithContentsOfFile(track("a.mp3", tagged("Alpha")), false);
  ASSERT_NE(document, nullptr);
  ASSERT_NE(document->single, nullptr);
  EXPECT_FALSE(save->isEnabled());
  EXPECT_FALSE(copyV1->isEnabled());  // no V1 tag
  EXPECT_TRUE(menus.action(C::kCopyV2ToV1)->isEnabled());

  // No refresh call follows: the edit alone must mark the document changed and enable the shared
  // save item.
  document->single->setField(Field::kTitle, QStringLiteral("Beta"));
  EXPECT_TRUE(save->isEnabled());

  // Every editor window carries the menu bar with the shared items.
  auto* window = qobject_cast<QMainWindow*>(document->window.data());
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->menuBar(), nullptr);
  // findChildren counts every QMenu under the bar, submenus included, so this only bounds the
  // count from below.
  EXPECT_TRUE(window->menuBar()->findChildren<QMenu*>().size() >= 5);
}

TEST_F(MenuBarTest, TheFrontDocumentIsTheOneActivatedLast) {
  const OpenDocument* first = documents().createDocumentWithContentsOfFile(track("a.mp3"), false);
  const OpenDocument* second = documents().createDocumentWithContentsOfFile(track("b.mp3"), false);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The document created last is in front until another one is activated.
  EXPECT_EQ(documents().getTopDocument(), second);
  documents().activateDocument(first->window);
  EXPECT_EQ(documents().getTopDocument(), first);
  // Deleting the window directly, without a close request, must still remove its document and
  // bring the remaining one to the front.
  delete first->window.data();
  EXPECT_EQ(documents().getTopDocument(), second);
}

TEST_F(MenuBarTest, DefaultsSetItemsAndAlwaysApplyWriteTheirKeys) {
  ApplicationMenus& menus = documents().menus();
  // Choosing a set writes its index under "Defaults index" and leaves exactly one set item
  // checked.
  documents().chooseDefaultsSet(3);
  EXPECT_EQ(store().value("Defaults index").toInt(), 3);
  for (int i = 0; i < kDefaultsSetCount; ++i)
    EXPECT_EQ(menus.defaultsSetAction(i)->isChecked(), i == 3) << i;

  // The preferences window saved another index: the mark follows.
  store().setValue("Defaults index", 5);
  // Written straight to the store to stand for the preferences window; changePreferences must read
  // the index again for the check mark to move.
  documents().changePreferences();
  EXPECT_TRUE(menus.defaultsSetAction(5)->isChecked());
  EXPECT_FALSE(menus.defaultsSetAction(3)->isChecked());

  documents().runCommand(C::kAlwaysApplyDefaultTagData);
  EXPECT_TRUE(store().value("Always apply default tag data").toBool());
  EXPECT_TRUE(menus.action(C::kAlwaysApplyDefaultTagData)->isChecked());
  // The command toggles, so the second run turns the stored key off again.
  documents().runCommand(C::kAlwaysApplyDefaultTagData);
  EXPECT_FALSE(store().value("Always apply default tag data").toBool());
}

TEST_F(MenuBarTest, ShowLogAndCheckForUpdatesOpenTheirPages) {
  documents().runCommand(C::kShowLog);
  documents().runCommand(C::kCheckForUpdates);
  // The fixture records the addresses instead of opening them, in the order the commands ran: the
  // log file in this run's private folder, then the updates page.
  ASSERT_EQ(urls_.opened.size(), 2u);
  EXPECT_EQ(urls_.opened[0], QUrl::fromLocalFile(path("tagwr.log")));
  EXPECT_EQ(urls_.opened[1], QUrl(QString::fromLatin1(kUpdatesPageAddress)));
}

TEST_F(MenuBarTest, TheStartWindowHasTheMenusToo) {
  // With no document open, asking to open a file shows the start window, which must carry its own
  // menu bar.
  documents().runOpenFile();
  ASSERT_NE(documents().splashWindow(), nullptr);
  EXPECT_NE(documents().splashWindow()->findChild<QMenuBar*>(), nullptr);
}

}  // namespace
}  // namespace tagwr::app
