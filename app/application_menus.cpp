/*
 * Builds each menu action once from a static table and hands out menu bars that share them. The
 * constructor turns every row into a QAction that this object owns, keyed by its command, whose
 * trigger emits commandTriggered. It then makes an exclusive group of defaults-set actions that
 * emit defaultsSetChosen. buildMenuBar can run once per window; since every bar holds the same
 * actions, enabling or checking one shows in all of them.
 */
#include "app/application_menus.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace tagwr::app {
namespace {

enum class MenuName { kFile, kEdit, kTag, kWindow, kHelp };

struct MenuItem {
  MenuCommand command;
  MenuName menu;
  const char* label;
  QKeySequence shortcut;
  const char* objectName;
  bool separatorBefore = false;
  // Only kAlwaysApplyDefaultTagData sets this in the table, so it is the one toggle among the
  // commands.
  bool checkable = false;
};

// The order of the table is the order of the items.
const std::vector<MenuItem>& menuTable() {
  using C = MenuCommand;
  using M = MenuName;
  // Built once on first use and kept for the program's life, so the const char* labels and names
  // in it stay valid for every caller.
  static const std::vector<MenuItem> table{
      {C::kOpen, M::kFile, "&Open...", QKeySequence::Open, "openMenuItem"},
      {C::kOpenGroup, M::kFile, "Open &Group...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
       "openGroupMenuItem"},
      {C::kUpdate, M::kFile, "&Save", QKeySequence::Save, "updateMenuItem", true},
      {C::kSaveAs, M::kFile, "Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
       "saveAsMenuItem"},
      {C::kRevert, M::kFile, "&Revert", QKeySequence(), "revertMenuItem"},
      {C::kUndoLastSave, M::kFile, "&Undo Last Save", QKeySequence(), "undoLastSaveMenuItem"},
      {C::kLoadTagData, M::kFile, "&Load Tag Data...", QKeySequence(), "loadTagDataMenuItem", true},
      {C::kSaveTagData, M::kFile, "Save &Tag Data...", QKeySequence(), "saveTagDataMenuItem"},
      {C::kExportCsv, M::kFile, "Export as &CSV...", QKeySequence(), "exportCsvMenuItem"},
      {C::kExportXml, M::kFile, "Export as &XML...", QKeySequence(), "exportXmlMenuItem"},
      {C::kShowLog, M::kFile, "Show &Log", QKeySequence(), "showLogMenuItem", true},
      {C::kQuit, M::kFile, "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q), "quitMenuItem", true},
      {C::kCopyTagData, M::kEdit, "&Copy Tag Data", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C),
       "copyTagDataMenuItem"},
      {C::kCopyAllTagData, M::kEdit, "Copy &All Tag Data",
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_C), "copyAllTagDataMenuItem"},
      {C::kPasteTagData, M::kEdit, "&Paste Tag Data", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V),
       "pasteTagDataMenuItem"},
      {C::kClearTagData, M::kEdit, "C&lear Tag Data", QKeySequence(), "clearTagDataMenuItem"},
      {C::kPreferences, M::kEdit, "P&references...", QKeySequence(Qt::CTRL | Qt::Key_Comma),
       "preferencesMenuItem", true},
      {C::kCopyV1ToV2, M::kTag, "Copy V&1 to V2", QKeySequence(), "copyV1ToV2MenuItem"},
      {C::kCopyV2ToV1, M::kTag, "Copy V&2 to V1", QKeySequence(), "copyV2ToV1MenuItem"},
      {C::kAddLyrics, M::kTag, "Add &Lyrics...", QKeySequence(), "addLyricsMenuItem", true},
      {C::kAddImage, M::kTag, "Add &Image...", QKeySequence(), "addImageMenuItem"},
      {C::kShowLyrics, M::kTag, "Show L&yrics", QKeySequence(), "showLyricsMenuItem"},
      {C::kShowPicture, M::kTag, "Show &Picture", QKeySequence(), "showPictureMenuItem"},
      {C::kApplyDefaultTagData, M::kTag, "Apply &Default Tag Data",
       QKeySequence(Qt::CTRL | Qt::Key_D), "applyDefaultTagDataMenuItem", true},
      {C::kAlwaysApplyDefaultTagData, M::kTag, "Al&ways Apply Default Tag Data", QKeySequence(),
       "alwaysApplyDefaultTagDataMenuItem", false, true},
      {C::kHide, M::kWindow, "&Hide Tagwright", QKeySequence(Qt::CTRL | Qt::Key_H), "hideMenuItem"},
      {C::kHelp, M::kHelp, "Tagwright &Help", QKeySequence::HelpContents, "helpMenuItem"},
      {C::kHomePage, M::kHelp, "Home &Page", QKeySequence(), "homePageMenuItem"},
      {C::kNewFeatures, M::kHelp, "&New Features", QKeySequence(), "newFeaturesMenuItem"},
      {C::kCheckForUpdates, M::kHelp, "Check for &Updates", QKeySequence(),
       "checkForUpdatesMenuItem"},
      {C::kAbout, M::kHelp, "&About Tagwright", QKeySequence(), "aboutMenuItem", true},
  };
  return table;
}

struct MenuTitle {
  MenuName menu;
  const char* title;
  const char* objectName;
};
// The order of this array is the order of the menus in the bar; a MenuName with no entry here
// would leave its items out of every bar.
constexpr MenuTitle kMenuTitles[] = {
    {MenuName::kFile, "&File", "fileMenu"}, {MenuName::kEdit, "&Edit", "editMenu"},
    {MenuName::kTag, "&Tag", "tagMenu"},    {MenuName::kWindow, "&Window", "windowMenu"},
    {MenuName::kHelp, "&Help", "helpMenu"},
};

}  // namespace

ApplicationMenus::ApplicationMenus(QObject* parent) : QObject(parent) {
  // Each action is parented to this object, not to a menu, so it outlives and is shared by every
  // menu bar built later.
  for (const MenuItem& item : menuTable()) {
    auto* action = new QAction(QString::fromUtf8(item.label), this);
    action->setObjectName(QString::fromUtf8(item.objectName));
    action->setShortcut(item.shortcut);
    action->setCheckable(item.checkable);
    // Qt may move an action with QuitRole into the platform's application menu, so Quit still
    // appears where that platform expects it.
    if (item.command == MenuCommand::kQuit) action->setMenuRole(QAction::QuitRole);
    const MenuCommand command = item.command;
    connect(action, &QAction::triggered, this, [this, command] { emit commandTriggered(command); });
    actions_[item.command] = action;
  }
  defaultsGroup_ = new QActionGroup(this);
  // Exclusive: checking one defaults-set action unchecks the one checked before, whether the user
  // or markDefaultsSet checked it.
  defaultsGroup_->setExclusive(true);
  for (int i = 0; i < kDefaultsSetCount; ++i) {
    // Labels count from 1 while names, indexes and signals count from 0: i = 0 gives "Defaults 1",
    // "defaultsSetMenuItem0" and defaultsSetChosen(0).
    auto* action = new QAction(QStringLiteral("Defaults %1").arg(i + 1), defaultsGroup_);
    action->setObjectName(QStringLiteral("defaultsSetMenuItem%1").arg(i));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, i] { emit defaultsSetChosen(i); });
    defaultsSets_.at(static_cast<std::size_t>(i)) = action;
  }
}

QAction* ApplicationMenus::action(MenuCommand command) const {
  const auto found = actions_.find(command);
  return found == actions_.end() ? nullptr : found->second;
}

std::vector<MenuCommand> ApplicationMenus::commands() const {
  std::vector<MenuCommand> all;
  // Table order, so the list matches the menu order; the defaults-set actions are not table rows
  // and so never appear.
  for (const MenuItem& item : menuTable()) all.push_back(item.command);
  return all;
}

void ApplicationMenus::markDefaultsSet(int index) {
  // An out-of-range index falls back to the first set: -1 or kDefaultsSetCount both check
  // "Defaults 1". setChecked does not emit triggered, so defaultsSetChosen is not sent.
  if (index < 0 || index >= kDefaultsSetCount) index = 0;
  defaultsSets_.at(static_cast<std::size_t>(index))->setChecked(true);
}

void ApplicationMenus::setDefaultsSetTitle(int index, const QString& title) {
  // Unlike markDefaultsSet there is no clamping: std::array::at throws std::out_of_range for an
  // index outside 0 to kDefaultsSetCount - 1.
  defaultsSets_.at(static_cast<std::size_t>(index))->setText(title);
}

QMenuBar* ApplicationMenus::buildMenuBar(QWidget* window) {
  auto* bar = new QMenuBar(window);
  bar->setObjectName(QStringLiteral("applicationMenuBar"));
  for (const MenuTitle& title : kMenuTitles) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(title.title));
    menu->setObjectName(QString::fromUtf8(title.objectName));
    // Every menu of every bar forwards aboutToShow through aboutToShowMenu, so listeners can
    // validate items just before any menu opens.
    connect(menu, &QMenu::aboutToShow, this, &ApplicationMenus::aboutToShowMenu);
    for (const MenuItem& item : menuTable()) {
      if (item.menu != title.menu) continue;
      if (item.separatorBefore) menu->addSeparator();
      // at() throws instead of inserting a null entry; every row got an action in the constructor,
      // so it finds one.
      menu->addAction(actions_.at(item.command));
      if (item.command == MenuCommand::kAlwaysApplyDefaultTagData) {
        // The defaults-set submenu goes right after the Always Apply item, which is the last Tag
        // row; its checkable actions are shared like the others.
        QMenu* sets = menu->addMenu(QStringLiteral("Defaults &Set"));
        sets->setObjectName(QStringLiteral("defaultsSetMenu"));
        for (QAction* set : defaultsSets_) sets->addAction(set);
      }
    }
  }
  return bar;
}

}  // namespace tagwr::app
