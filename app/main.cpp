// The desktop application's entry: everything it does lives in tagwr_app.
//
//   tagwright [files or folders]      the application; each file opens as
//                                     a track, each folder as a group
//   tagwright --version               prints the version
//   tagwright --preferences           ... with the preferences window open
//   tagwright --screenshot NAME PNG   renders window NAME into PNG and ends
//                                     (the names: app/screenshots.h)
#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>

#include "app/document_controller.h"
#include "app/fault/application_fault_reporter.h"
#include "app/preferences_controller.h"
#include "app/preferences_window.h"
#include "app/resources/resource_links.h"
#include "app/screenshots.h"
#include "support/save_journal.h"

int main(int argc, char** argv) {
  // Answered before Qt looks for a display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("Tagwright %s\n", TAGWR_VERSION);
    return 0;
  }
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Tagwright"));
  QApplication::setApplicationName(QStringLiteral("Tagwright"));
  QApplication::setApplicationVersion(QStringLiteral(TAGWR_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("tagwright"));

  // An in-place save that a crash interrupted is rolled back or completed
  // before any track is opened.
  tagwr::recoverInterruptedWrites();

  const QStringList arguments = QApplication::arguments().mid(1);
  if (arguments.value(0) == QLatin1String("--screenshot")) {
    if (arguments.size() != 3) {
      std::fprintf(stderr, "usage: tagwright --screenshot NAME FILE.png\n");
      return 2;
    }
    return tagwr::app::takeScreenshot(arguments[1], arguments[2]);
  }

  // The application keeps running between documents; the controller ends it
  // (Quit, or the last window closed on a desktop without a global menu).
  QApplication::setQuitOnLastWindowClosed(false);
  using tagwr::app::PreferencesController;
  PreferencesController& preferences = PreferencesController::sharedInstance();
  tagwr::app::DesktopUrlOpener urls;
  tagwr::app::DocumentController controller(preferences, urls);
  controller.init(QStringLiteral(TAGWR_VERSION));

  if (arguments.contains(QLatin1String("--preferences"))) {
    tagwr::app::PreferencesWindow::showWindow(preferences);
  }
  QStringList paths;
  for (const QString& argument : arguments)
    if (!argument.startsWith(QLatin1String("--"))) paths << argument;
  if (!paths.isEmpty()) controller.openFiles(paths);
  controller.applicationDidFinishLaunching();

  const int status = QApplication::exec();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  tagwr::app::fault::removeApplicationFaultReporter();
  return status;
}
