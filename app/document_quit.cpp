// Quitting: the review of the documents with unsaved changes. One changed
// document is asked its own save question at once; several first get the
// count alert. The review walks the documents from the last opened to the
// first, each answer calling reviewChangesAndQuitEnumeration again, and
// quits when none is left; "Cancel" (or a failed save) stops the quit.
#include <QWidget>

#include "app/dialogs.h"
#include "app/document_controller.h"
#include "app/tag_controller.h"

namespace tagwr::app {

void DocumentController::applicationShouldTerminate() {
  if (reviewing_) return;
  int changed = 0;
  for (const OpenDocument* document : documents())
    if (document->controller->isChanged()) ++changed;
  if (changed == 0) {
    closeAllAndQuit();
    return;
  }
  if (changed > 1) {
    const int answer = dialogs_.ask(Question{
        QStringLiteral("You have %1 tracks with unsaved changes. Do you want to review these "
                       "changes before quitting?")
            .arg(changed),
        QStringLiteral("If you don't review your tracks, all your changes will be lost."),
        {QStringLiteral("Review Changes..."), QStringLiteral("Discard Changes"),
         QStringLiteral("Cancel")},
        0});
    if (answer == 1) {
      closeAllAndQuit();
      return;
    }
    if (answer != 0) return;
  }
  reviewing_ = true;
  reviewed_.clear();
  reviewChangesAndQuitEnumeration(true);
}

void DocumentController::reviewChangesAndQuitEnumeration(bool goOn) {
  if (!goOn) {
    reviewing_ = false;
    reviewed_.clear();
    return;
  }
  const std::vector<const OpenDocument*> open = documents();
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    TagController* controller = (*it)->controller;
    // A document answered once is not asked again: "Don't save" leaves a
    // group changed until its window has gone.
    if (!controller->isChanged() || reviewed_.count(controller) != 0) continue;
    reviewed_.insert(controller);
    if ((*it)->window != nullptr) (*it)->window->raise();
    controller->askToUpdate([this](bool next) { reviewChangesAndQuitEnumeration(next); });
    return;
  }
  reviewed_.clear();
  closeAllAndQuit();
}

void DocumentController::closeAllAndQuit() {
  // The answers are in: the windows go without asking again. They are
  // deleted later, as an editor whose question led here is still on the
  // stack.
  for (const OpenDocument* document : documents()) {
    disconnect(document->window, nullptr, this, nullptr);
    document->window->removeEventFilter(this);
    document->window->hide();
    document->window->deleteLater();
  }
  documents_.clear();
  if (splash_ != nullptr) {
    splash_->hide();
    splash_->deleteLater();
    splash_ = nullptr;
  }
  reviewing_ = false;
  reviewed_.clear();
  emit documentsChanged();
  endApplication();
}

}  // namespace tagwr::app
