// The application's menu bar, built from one table of commands. Every
// window gets a menu bar of its own, but the actions behind the items are
// shared, so one update of their enabled state serves every window and the
// shortcuts follow the items. Tag data copy and paste use Ctrl+Alt+C,
// Ctrl+Alt+Shift+C and Ctrl+Alt+V: Ctrl+C and Ctrl+V stay with the text
// fields.
//
// Threading: main thread only.
#pragma once

#include <array>
#include <map>

#include <QObject>
#include <QString>

#include "app/menu_validation.h"
#include "app/settings_keys.h"

class QAction;
class QActionGroup;
class QMenuBar;
class QWidget;

namespace tagwr::app {

class ApplicationMenus : public QObject {
  Q_OBJECT

 public:
  explicit ApplicationMenus(QObject* parent = nullptr);

  // A new menu bar (owned by `window`) holding the shared actions.
  QMenuBar* buildMenuBar(QWidget* window);
  QAction* action(MenuCommand command) const;
  QAction* defaultsSetAction(int index) const { return defaultsSets_.at(index); }
  // Every command that has an item, except the defaults-set items.
  std::vector<MenuCommand> commands() const;
  // Checks item `index` of the defaults-set submenu (the others uncheck).
  void markDefaultsSet(int index);
  void setDefaultsSetTitle(int index, const QString& title);

 signals:
  void commandTriggered(tagwr::app::MenuCommand command);
  void defaultsSetChosen(int index);
  // A menu is about to open: its items should be validated now.
  void aboutToShowMenu();

 private:
  std::map<MenuCommand, QAction*> actions_;
  std::array<QAction*, kDefaultsSetCount> defaultsSets_{};
  QActionGroup* defaultsGroup_ = nullptr;
};

}  // namespace tagwr::app
