// A PreferencesController on a settings file and a picture folder of its own
// in a scratch folder, with scripted dialogs; `restart()` makes a new
// controller on the same files, as the next run of the application would.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <QString>

#include "app/preferences_controller.h"
#include "app/scripted_dialogs.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr::app::testing {

class PreferencesTest : public ::testing::Test {
 protected:
  PreferencesTest() { restart(); }

  void restart() {
    controller_.reset();
    controller_ = std::make_unique<PreferencesController>(dialogs_, location());
  }
  PreferencesLocation location() const {
    return {settingsFile(), QString::fromStdString(scratch_ / "config")};
  }
  QString settingsFile() const { return QString::fromStdString(scratch_ / "Tagwright.conf"); }

  PreferencesController& prefs() { return *controller_; }
  QSettings& store() { return controller_->store(); }

  tagwr::testing::ScratchFolder scratch_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<PreferencesController> controller_;
};

}  // namespace tagwr::app::testing
