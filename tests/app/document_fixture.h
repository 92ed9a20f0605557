// A DocumentController on scratch preferences and scripted dialogs, with a
// recording URL opener, a Ctrl key the test holds or not, and a quit that
// only counts. Tracks are made in the scratch folder as the editor tests
// make them. The documents' windows are real (offscreen) and closed after
// each test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <memory>
#include <vector>

#include "app/document_controller.h"
#include "app/multiple_tag_controller.h"
#include "tests/app/editor_fixture.h"
#include "tests/app/fake_url_opener.h"

namespace tagwr::app::testing {

class DocumentTest : public EditorTest {
 protected:
  DocumentTest() {
    DocumentControllerServices services;
    services.controlHeld = [this] { return controlHeld_; };
    services.quit = [this] { ++quits_; };
    services.logPath = scratch_ / "tagwr.log";
    documents_ = std::make_unique<DocumentController>(prefs(), urls_, std::move(services));
  }
  ~DocumentTest() override {
    for (const OpenDocument* document : documents_->documents()) delete document->window.data();
    documents_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  DocumentController& documents() { return *documents_; }
  static TrackValues tagged(const std::string& title, const std::string& artist = {},
                            const std::string& composer = {}) {
    TrackValues values;
    values.title = title;
    values.artist = artist;
    values.composer = composer;
    return values;
  }
  QString path(const std::string& name) { return QString::fromStdString(scratch_ / name); }
  QString track(const std::string& name, const TrackValues& values = {}) {
    return QString::fromStdString(makeTrack(name, values));
  }
  QString folder(const std::string& name) {
    const QString made = path(name);
    QDir().mkpath(made);
    return made;
  }

  // Lets the group editors finish loading (each load runs on a pool).
  void waitForGroups() {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      QApplication::processEvents();
      bool loading = false;
      for (const OpenDocument* document : documents_->documents())
        loading = loading || (document->group != nullptr && document->group->isLoading());
      if (!loading || clock.elapsed() > 10000) break;
    }
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Every alert title asked so far.
  QStringList alertTitles() const {
    QStringList titles;
    for (const Question& question : dialogs_.asked) titles << question.title;
    return titles;
  }

  FakeUrlOpener urls_;
  bool controlHeld_ = false;
  int quits_ = 0;
  std::unique_ptr<DocumentController> documents_;
};

}  // namespace tagwr::app::testing
