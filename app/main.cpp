// The desktop application's entry: everything it does lives in tagwr_app.
//
//   tagwright [files]                 the application
//   tagwright --version               prints the version
//   tagwright --preferences           ... with the preferences window open
//   tagwright --screenshot NAME PNG   renders window NAME into PNG and ends:
//                                     "preferences", or "preferences-<tab>" for
//                                     another tab ("preferences-defaults"), or
//                                     "editor:TRACK" for the editor on TRACK;
//                                     tools/screenshots runs it offscreen on an
//                                     empty settings folder
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>

#include "app/editor/editor_document.h"
#include "app/editor/editor_window.h"
#include "app/preferences_controller.h"
#include "app/preferences_window.h"
#include "support/save_journal.h"

namespace {

int takeEditorScreenshot(const QString& track, const QString& output) {
  tagwr::app::EditorWindow* window =
      tagwr::app::openEditorWindow(track, tagwr::app::PreferencesController::sharedInstance());
  if (window == nullptr) return 1;
  window->show();
  QApplication::processEvents();
  const bool saved = window->grab().save(output, "PNG");
  window->close();
  if (!saved) {
    std::fprintf(stderr, "tagwright: could not write %s\n", qPrintable(output));
    return 1;
  }
  return 0;
}

int takeScreenshot(const QString& name, const QString& output) {
  // An in-place save that a crash interrupted is rolled back or completed
  // before any track is opened.
  tagwr::recoverInterruptedWrites();

  using tagwr::app::PreferencesController;
  using tagwr::app::PreferencesWindow;
  const QString editor = QStringLiteral("editor:");
  if (name.startsWith(editor)) return takeEditorScreenshot(name.mid(editor.size()), output);
  const QString prefix = QStringLiteral("preferences");
  if (!name.startsWith(prefix)) {
    std::fprintf(stderr, "tagwright: no window named %s\n", qPrintable(name));
    return 2;
  }
  PreferencesWindow window(PreferencesController::sharedInstance());
  if (!window.loadPreferences()) return 1;
  // "preferences-defaults" shows the tab titled "Defaults".
  if (name.size() > prefix.size()) {
    const QString tab = name.mid(prefix.size() + 1);
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("mPreferencesTabView"));
    int found = -1;
    for (int i = 0; tabs != nullptr && i < tabs->count(); ++i) {
      if (tabs->tabText(i).toLower().replace(QLatin1Char(' '), QLatin1Char('-')) == tab) found = i;
    }
    if (found < 0) {
      std::fprintf(stderr, "tagwright: the preferences have no tab %s\n", qPrintable(tab));
      return 2;
    }
    tabs->setCurrentIndex(found);
  }
  window.adjustSize();
  window.show();
  QApplication::processEvents();
  if (!window.grab().save(output, "PNG")) {
    std::fprintf(stderr, "tagwright: could not write %s\n", qPrintable(output));
    return 1;
  }
  return 0;
}

}  // namespace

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

  const QStringList arguments = QApplication::arguments().mid(1);
  if (arguments.value(0) == QLatin1String("--screenshot")) {
    if (arguments.size() != 3) {
      std::fprintf(stderr, "usage: tagwright --screenshot preferences FILE.png\n");
      return 2;
    }
    return takeScreenshot(arguments[1], arguments[2]);
  }

  // An in-place save that a crash interrupted is rolled back or completed
  // before any track is opened.
  tagwr::recoverInterruptedWrites();

  using tagwr::app::PreferencesController;
  using tagwr::app::PreferencesWindow;
  PreferencesController& preferences = PreferencesController::sharedInstance();

  QWidget window;
  window.setObjectName(QStringLiteral("startWindow"));
  window.setWindowTitle(QStringLiteral("Tagwright"));
  auto* title = new QLabel(QStringLiteral("<h2>Tagwright</h2>ID3 tag editor for MP3 and AIFF"));
  title->setObjectName(QStringLiteral("startTitleLabel"));
  auto* showPreferences = new QPushButton(QStringLiteral("Preferences..."));
  showPreferences->setObjectName(QStringLiteral("startPreferencesButton"));
  QObject::connect(showPreferences, &QPushButton::clicked,
                   [&preferences] { PreferencesWindow::showWindow(preferences); });
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(title);
  layout->addWidget(showPreferences);
  window.show();

  if (arguments.contains(QLatin1String("--preferences"))) {
    PreferencesWindow::showWindow(preferences);
  }
  // Each track named on the command line opens in its own editor window.
  for (const QString& argument : arguments) {
    if (argument.startsWith(QLatin1String("--"))) continue;
    if (auto* editor = tagwr::app::openEditorWindow(argument, preferences)) editor->show();
  }
  return QApplication::exec();
}
