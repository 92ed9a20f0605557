/*
 * Implements the editors' shared, window-free state. Each setter stores its value and announces it
 * with a signal, so a window or a test can follow the progress, the position and the changed flag.
 */
#include "app/tag_controller.h"

#include "app/dialogs.h"

namespace tagwr::app {

TagController::TagController(Dialogs& dialogs, PreferencesController& preferences, QObject* parent)
    : QObject(parent), dialogs_(dialogs), preferences_(preferences) {}

TagController::~TagController() = default;

QString TagController::positionText() const {
  // With three tracks at index 1 this gives "2 of 3". A single track or an empty editor shows no
  // counter.
  if (trackCount_ <= 1) return {};
  return QStringLiteral("%1 of %2").arg(tagPos_ + 1).arg(trackCount_);
}

TagController::SaveAnswer TagController::askToSaveChanges(QWidget* window) {
  const int answer = dialogs_.ask(
      Question{QStringLiteral("Do you want to save changes?"),
               QStringLiteral("If you do not save, your changes will be lost."),
               {QStringLiteral("Save"), QStringLiteral("Don't save"), QStringLiteral("Cancel")},
               0,
               window});
  // The indices follow the button order given above. Index 2 and any other value map to Cancel.
  switch (answer) {
    case 0:
      return SaveAnswer::kSave;
    case 1:
      return SaveAnswer::kDontSave;
    default:
      return SaveAnswer::kCancel;
  }
}

void TagController::showProgress(const QString& text, int maximum) {
  // Replaces the whole panel, so a value left over from an earlier run restarts at zero.
  progress_ = ProgressPanel{true, text, 0, maximum, maximum == 0};
  emit progressChanged(progress_);
}

void TagController::setProgress(const QString& text, int value, int maximum) {
  progress_.visible = true;
  progress_.text = text;
  progress_.value = value;
  progress_.maximum = maximum;
  progress_.animating = maximum == 0;
  emit progressChanged(progress_);
}

void TagController::setProgressText(const QString& text) {
  progress_.text = text;
  emit progressChanged(progress_);
}

void TagController::hideProgress() {
  // Resetting to the default struct clears the text and the value as well as the visibility.
  progress_ = ProgressPanel{};
  emit progressChanged(progress_);
}

void TagController::setPosition(int position, int count) {
  tagPos_ = position;
  trackCount_ = count;
  emit positionChanged(position, count);
}

void TagController::setChanged(bool changed) {
  if (changed_ == changed) return;
  changed_ = changed;
  emit changedStateChanged(changed);
}

}  // namespace tagwr::app
