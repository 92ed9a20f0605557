/*
 * Builds one window per screenshot name, shows it, lets pending events run and grabs it into a
 * PNG. takeScreenshot picks a builder by the name's prefix; each builder makes its window from the
 * shared PreferencesController and returns 0, 1 or 2. Windows that could open links get a
 * NoUrlOpener, so no click reaches the desktop.
 */
#include "app/screenshots.h"

#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "app/document_controller.h"
#include "app/editor/editor_document.h"
#include "app/editor/editor_window.h"
#include "app/multiple_tag_controller.h"
#include "app/preferences_controller.h"
#include "app/preferences_window.h"
#include "app/resources/resource_links.h"
#include "app/splash/recent_documents.h"
#include "app/splash/splash_window.h"

namespace tagwr::app {
namespace {

// processEvents() runs the events queued by show() before grab() renders the widget into a pixmap.
int savePicture(QWidget& window, const QString& output) {
  window.show();
  QApplication::processEvents();
  if (!window.grab().save(output, "PNG")) {
    std::fprintf(stderr, "tagwright: could not write %s\n", qPrintable(output));
    return 1;
  }
  return 0;
}

int editorScreenshot(const QString& track, const QString& output) {
  EditorWindow* window = openEditorWindow(track, PreferencesController::sharedInstance());
  if (window == nullptr) return 1;
  const int status = savePicture(*window, output);
  window->close();
  return status;
}

// A URL opener for a window that is only looked at.
class NoUrlOpener : public UrlOpener {
 public:
  // Reports failure for every URL, so ResourceLinks shows its alert instead of launching anything.
  bool open(const QUrl&) override { return false; }
};

int groupScreenshot(const QString& folder, const QString& output) {
  NoUrlOpener urls;
  DocumentControllerServices services;
  services.quit = [] {};
  DocumentController controller(PreferencesController::sharedInstance(), urls, services);
  const OpenDocument* document = controller.createDocumentWithContentsOfFile(folder, false);
  if (document == nullptr || document->group == nullptr) return 1;
  QWidget* window = document->window;
  MultipleTagController* group = document->group;
  // A local event loop waits for loadingFinished so the picture shows the whole list; when loading
  // already ended the wait is skipped, since a signal sent before connect would never reach the
  // loop.
  if (group->isLoading()) {
    QEventLoop loop;
    QObject::connect(group, &MultipleTagController::loadingFinished, &loop, &QEventLoop::quit);
    loop.exec();
  }
  group->refreshTrackList();
  // The size hint is raised to at least 960 by 720 in each direction, e.g. a hint of 800 by 900
  // becomes 960 by 900.
  window->resize(window->sizeHint().expandedTo(QSize(960, 720)));
  if (auto* list = window->findChild<QTableView*>(QStringLiteral("trackList")))
    list->resizeColumnsToContents();
  const int status = savePicture(*window, output);
  window->close();
  // Runs the deleteLater requests posted while closing, before the controller on this stack frame
  // is destroyed.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return status;
}

int splashScreenshot(const QString& output) {
  NoUrlOpener urls;
  PreferencesController& preferences = PreferencesController::sharedInstance();
  ResourceLinks links(urls, preferences.dialogs());
  RecentDocuments recent(preferences.store());
  SplashWindow window(recent.paths(), 0, links);
  return savePicture(window, output);
}

int preferencesScreenshot(const QString& name, const QString& output) {
  PreferencesWindow window(PreferencesController::sharedInstance());
  if (!window.loadPreferences()) return 1;
  // "preferences-defaults" shows the tab titled "Defaults".
  const QString prefix = QStringLiteral("preferences");
  // Only a name longer than the prefix picks a tab; one character after the prefix is skipped, so
  // "preferences-file-names" looks for "file-names", which a tab titled "File Names" gives after
  // lower-casing and replacing spaces.
  if (name.size() > prefix.size()) {
    const QString tab = name.mid(prefix.size() + 1);
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("mPreferencesTabView"));
    int found = -1;
    // With no tab widget the loop does not run and found stays -1, giving status 2; when several
    // tabs match, the last one wins.
    for (int i = 0; tabs != nullptr && i < tabs->count(); ++i) {
      if (tabs->tabText(i).toLower().replace(QLatin1Char(' '), QLatin1Char('-')) == tab) found = i;
    }
    if (found < 0) {
      std::fprintf(stderr, "tagwright: the preferences have no tab %s\n", qPrintable(tab));
      return 2;
    }
    tabs->setCurrentIndex(found);
  }
  // Fits the window to the chosen tab's contents before the grab.
  window.adjustSize();
  return savePicture(window, output);
}

}  // namespace

// Checks run in order: "editor:" and "group:" pass the rest of the name on as a path, "splash"
// must match whole, and any name starting with "preferences" goes to preferencesScreenshot, which
// checks the tab itself.
int takeScreenshot(const QString& name, const QString& output) {
  const QString editor = QStringLiteral("editor:");
  const QString group = QStringLiteral("group:");
  if (name.startsWith(editor)) return editorScreenshot(name.mid(editor.size()), output);
  if (name.startsWith(group)) return groupScreenshot(name.mid(group.size()), output);
  if (name == QLatin1String("splash")) return splashScreenshot(output);
  if (name.startsWith(QLatin1String("preferences"))) return preferencesScreenshot(name, output);
  std::fprintf(stderr, "tagwright: no window named %s\n", qPrintable(name));
  return 2;
}

}  // namespace tagwr::app
