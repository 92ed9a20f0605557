// DocumentController is the application-wide controller of the desktop
// application (one shared instance): it sets up the log and the crash
// reporter at start, shows the start window, opens files, folders and groups
// into single-track editors (ID3TagController in an EditorWindow) or group
// editors (MultipleTagController in a GroupWindow), routes the menu commands
// to the front document, keeps the copied tag data for paste, decides which
// menu items are enabled and reviews the unsaved documents when the user
// quits.
//
// It owns no window: each document window owns its editor and deletes
// itself when it closes, and the controller forgets it then. It keeps its
// own order of activation (the window system's stacking order is not
// reliable across platforms), so getTopDocument is the document whose
// window was activated last, or opened last when none was activated since.
//
// Every question goes through the preferences controller's Dialogs and
// every page or file shown through a UrlOpener, so the whole controller can
// be driven headless.
//
// Threading: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "app/menu_validation.h"
#include "app/open_failures.h"
#include "app/splash/splash_outcome.h"
#include "app/splash/splash_window.h"
#include "app/tag_controller.h"

namespace tagwr {
class ID3Tag;
}

namespace tagwr::app {

class ApplicationMenus;
class ID3TagController;
class MediaPlayer;
class MultipleTagController;
class PreferencesController;
class RecentDocuments;
class ResourceLinks;
class UrlOpener;

// One open document: its window and the editor behind it (the window owns
// the editor). Exactly one of `single` and `group` is set.
struct OpenDocument {
  QPointer<QWidget> window;
  TagController* controller = nullptr;
  ID3TagController* single = nullptr;
  MultipleTagController* group = nullptr;
  std::uint64_t activation = 0;  // larger: activated more recently
  // Group: tracks that arrived while the group was loading or updating,
  // added when it is done.
  QStringList waiting;
};

// The services the controller borrows from its surroundings; each empty
// member means the real one.
struct DocumentControllerServices {
  // The player of a new single-track editor's play controls (the Qt
  // player when "Show play controls" is set).
  std::function<std::unique_ptr<MediaPlayer>()> makePlayer;
  // Whether the Ctrl key is held now; it inverts the choice between a
  // single track and a group.
  std::function<bool()> controlHeld;
  // Ends the application once quitting is settled (QCoreApplication::exit).
  std::function<void()> quit;
  // The log file that "Show log" opens and whose size is limited
  // (defaultLogPath()).
  std::string logPath;
};

// The version as the crash reports name it, four numbers: "1.4.2" becomes
// "1.4.2.0"; a part that is not a number counts as 0.
QString fourPartVersion(const QString& version);

// What start-up reads from the preferences.
struct StartupSettings {
  int logLevel = 2;
  int maxLogSize = 102400;
  int splashTimer = 60000;  // milliseconds
};

class DocumentController : public QObject {
  Q_OBJECT

 public:
  // Borrows `preferences` (and its Dialogs) and `urls`; both must outlive
  // the controller. The first controller made becomes the shared instance.
  DocumentController(PreferencesController& preferences, UrlOpener& urls,
                     DocumentControllerServices services = {}, QObject* parent = nullptr);
  ~DocumentController() override;
  DocumentController(const DocumentController&) = delete;
  DocumentController& operator=(const DocumentController&) = delete;

  // The application's controller, or null before it is made.
  static DocumentController* sharedInstance();

  // ---- Start-up ----------------------------------------------------------------
  // Reads the start-up settings, sets the log's level limit and logs
  // "Log level: %d".
  StartupSettings readStartupSettings();
  // Opens the log, applies readStartupSettings and installs the crash
  // reporter (every kind, watchdog every 120 seconds) with `version` made
  // four numbers long. Once, from main.
  void init(const QString& version);
  // The start window half a second after launch (runOpenFile).
  void applicationDidFinishLaunching();
  // Nothing when a document is open or "Show open file at start up" is off;
  // the open panel when "Show splash" is off; otherwise the start window.
  void runOpenFile();
  // The start window while it is up, else null.
  SplashWindow* splashWindow() const { return splash_; }
  // What the start window ended with, carried out: "Show splash" written,
  // then the open panel, the group panel or the recent file.
  void carryOutSplashOutcome(const SplashOutcome& outcome);

  // ---- Documents ------------------------------------------------------------------
  const OpenDocument* getTopDocument() const;
  // In the order they were opened.
  std::vector<const OpenDocument*> documents() const;
  // The window came to the front.
  void activateDocument(const QWidget* window);
  // Opens one path: a folder becomes a new group, a file a single track or
  // a member of a group (`asGroup`, inverted while Ctrl is held). Returns
  // the document that took it, or null; `showError()` then says whether the
  // caller still has to report the failure.
  const OpenDocument* createDocumentWithContentsOfFile(const QString& path, bool asGroup);
  bool showError() const { return m_bShowError; }
  // The reason the last createDocumentWithContentsOfFile failed.
  const QString& lastOpenFailure() const { return lastFailure_; }
  // A new group editor on `paths`; "No tracks found" when the list is empty.
  const OpenDocument* createGroupDocument(const QStringList& paths);
  // Opens each path (as a group when "Open dropped files in group" is set)
  // and reports the failures in one alert.
  void openFiles(const QStringList& paths);
  // A file dropped on an editor window whose editor is `sender`: into a
  // group when the sender is a group editor, else as a single track.
  void openDroppedFile(const QString& path, const TagController* sender);
  // Files dropped on a document window (where no field took them), as
  // openDroppedFile opens each, with one alert for their failures.
  void openFilesDroppedOn(const QWidget* window, const QStringList& files);
  void displayOpenFailures(const std::vector<OpenFailure>& failures, bool someSucceeded);
  const QStringList& getPictureTypes() const { return m_PictureTypes; }
  // After the preferences were saved: the open editors take them up and
  // the defaults-set menu is marked again.
  void changePreferences();

  // ---- Menus ------------------------------------------------------------------------
  FrontDocumentState frontDocumentState() const;
  bool validateMenuCommand(MenuCommand command) const;
  void runCommand(MenuCommand command);
  // Item `index` of the defaults-set submenu.
  void chooseDefaultsSet(int index);
  ApplicationMenus& menus() { return *menus_; }
  // Gives `window` the application's menu bar.
  void attachMenuBar(QWidget* window);
  // Enables the menu items by the front document (also done whenever a
  // menu opens and whenever the front document or its state changes).
  void updateMenus();

  // ---- Copy and paste of tag data --------------------------------------------------
  void copyTagData(bool all);
  void pasteTagData();
  const ID3Tag* copiedTag() const { return m_pCopiedTag.get(); }
  bool pasteAllTagData() const { return m_bPasteAllTagData; }

  // ---- Undo of the last save ---------------------------------------------------------
  // The front single track's last save undone through the journal, the
  // editor reloaded; a refusal is shown in an alert.
  void undoLastSave();

  // ---- Quitting -----------------------------------------------------------------------
  // Quit with the review of unsaved documents (see the alert texts in the
  // source). Returns when the review asked its first question or ended.
  void applicationShouldTerminate();
  // One step of the review: "go on" asks the next changed document, from
  // the last opened to the first, and quits when none is left; "stop"
  // cancels the quit.
  void reviewChangesAndQuitEnumeration(bool goOn);
  bool isReviewing() const { return reviewing_; }

 signals:
  void documentsChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  OpenDocument* findDocument(const QWidget* window);
  OpenDocument* topDocumentOfKind(DocumentKind kind);
  OpenDocument& addDocument(QWidget* window, TagController* controller, ID3TagController* single,
                            MultipleTagController* group);
  void forgetDocument(QObject* window);
  OpenDocument* newSingleTrackDocument(const QString& path);
  OpenDocument* newGroupDocument();
  void addToGroup(OpenDocument& document, const QString& path);
  void addWaitingTracks(OpenDocument& document);
  const OpenDocument* createGroupFromFolder(const QString& path);
  const OpenDocument* openAsSingleTrack(const QString& path);
  const OpenDocument* openAsGroupMember(const QString& path);
  bool controlHeld() const;
  void runOpenPanel();
  void runGroupPanel();
  void openAndReport(const QStringList& paths, bool asGroup);
  void closeAllAndQuit();
  // Ends the application when no window is left to reach the menus from.
  void quitWhenNothingIsOpen();
  void endApplication();
  void addLyrics(ID3TagController& editor);
  void saveAs(ID3TagController& editor);
  void showEditorTab(const OpenDocument& document, const QString& tab);
  void hideWindows();
  void showAbout();
  QString defaultPath() const;

  PreferencesController& preferences_;
  Dialogs& dialogs_;
  UrlOpener& urls_;
  DocumentControllerServices services_;
  std::unique_ptr<ResourceLinks> links_;
  std::unique_ptr<RecentDocuments> recent_;
  std::unique_ptr<ApplicationMenus> menus_;
  std::vector<std::unique_ptr<OpenDocument>> documents_;
  std::uint64_t activations_ = 0;
  QPointer<SplashWindow> splash_;
  QString version_;

  std::unique_ptr<ID3Tag> m_pCopiedTag;
  bool m_bPasteAllTagData = false;
  bool m_bShowError = false;
  QStringList m_PictureTypes;
  int m_iMaxLogSize = 102400;
  int m_iDefaultSplashTimer = 60000;
  QString lastFailure_;

  bool reviewing_ = false;
  std::set<const TagController*> reviewed_;
};

}  // namespace tagwr::app
