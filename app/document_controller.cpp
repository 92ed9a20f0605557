// The controller's life, start-up and the register of open documents. The
// opening of paths, the menu commands, copy and paste and the quit review
// live in the document_*.cpp files beside this one.
#include "app/document_controller.h"

#include <algorithm>

#include <QApplication>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTimer>

#include "app/application_menus.h"
#include "app/controls/dropped_files.h"
#include "app/dialogs.h"
#include "app/editor/id3_tag_controller.h"
#include "app/fault/application_fault_reporter.h"
#include "app/multiple_tag_controller.h"
#include "app/preferences_controller.h"
#include "app/resources/resource_links.h"
#include "app/save_undo.h"
#include "app/splash/recent_documents.h"
#include "support/log.h"
#include "tag/id3_tag.h"

namespace tagwr::app {
namespace {

// Set by the first controller constructed and cleared only by that controller's destructor.
DocumentController* sharedController = nullptr;

// The start window comes up a moment after launch, once the files named on
// the command line had their chance to open a document.
constexpr int kOpenFileDelayMs = 500;

}  // namespace

QString fourPartVersion(const QString& version) {
  QStringList parts = version.split(QLatin1Char('.'));
  std::vector<int> numbers;
  for (const QString& part : parts) {
    bool ok = false;
    const int number = part.toInt(&ok);
    numbers.push_back(ok ? number : 0);
  }
  numbers.resize(4, 0);
  return QString::asprintf("%d.%d.%d.%d", numbers[0], numbers[1], numbers[2], numbers[3]);
}

DocumentController::DocumentController(PreferencesController& preferences, UrlOpener& urls,
                                       DocumentControllerServices services, QObject* parent)
    : QObject(parent),
      preferences_(preferences),
      dialogs_(preferences.dialogs()),
      urls_(urls),
      services_(std::move(services)),
      links_(std::make_unique<ResourceLinks>(urls, preferences.dialogs())),
      recent_(std::make_unique<RecentDocuments>(preferences.store())),
      menus_(std::make_unique<ApplicationMenus>()),
      m_PictureTypes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                     QStringLiteral("png"), QStringLiteral("tif"),  QStringLiteral("tiff")} {
  // Only the first controller becomes the shared one; later ones leave it unchanged.
  if (sharedController == nullptr) sharedController = this;
  if (services_.logPath.empty()) services_.logPath = defaultLogPath();

  connect(menus_.get(), &ApplicationMenus::commandTriggered, this, &DocumentController::runCommand);
  connect(menus_.get(), &ApplicationMenus::defaultsSetChosen, this,
          &DocumentController::chooseDefaultsSet);
  connect(menus_.get(), &ApplicationMenus::aboutToShowMenu, this, &DocumentController::updateMenus);
  connect(&preferences_, &PreferencesController::preferencesSaved, this,
          &DocumentController::changePreferences);
  // The cast fails under a plain QCoreApplication, and then no lastWindowClosed connection is
  // made.
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(application, &QGuiApplication::lastWindowClosed, this,
            &DocumentController::quitWhenNothingIsOpen);
  }
  // No documents exist yet, so this only brings the defaults set titles and check marks in line
  // with the stored preferences.
  changePreferences();
  updateMenus();
}

DocumentController::~DocumentController() {
  if (sharedController == this) sharedController = nullptr;
  // The windows outlive a controller only in tests; they must not call back.
  for (const auto& document : documents_) {
    if (document->window != nullptr) {
      document->window->removeEventFilter(this);
      disconnect(document->window, nullptr, this, nullptr);
      disconnect(document->controller, nullptr, this, nullptr);
    }
  }
  // splash_ is cleared when its window is destroyed, so only a splash that is still alive is
  // deleted.
  if (splash_ != nullptr) delete splash_.data();
}

DocumentController* DocumentController::sharedInstance() { return sharedController; }

// ---- Start-up ---------------------------------------------------------------------

StartupSettings DocumentController::readStartupSettings() {
  // Takes the log level, log size limit and splash timer from the preferences, applies the log
  // level and keeps the other two values in members.
  StartupSettings settings;
  // A debug level above the log level asks for more detail than usual.
  settings.logLevel = std::max(preferences_.logLevel(), preferences_.debugLevel());
  settings.maxLogSize = preferences_.maxLogSize();
  settings.splashTimer = preferences_.autoCloseSplash();
  // The limit is clamped to 0..6: a level of 9 becomes 6 and -1 becomes 0. The message below still
  // reports the unclamped value.
  logSetLevelLimit(static_cast<unsigned>(std::clamp(settings.logLevel, 0, 6)));
  logMessage(kLogNote, "Log level: %d", settings.logLevel);
  m_iMaxLogSize = settings.maxLogSize;
  m_iDefaultSplashTimer = settings.splashTimer;
  return settings;
}

void DocumentController::init(const QString& version) {
  // The log is opened before readStartupSettings, so the level limit and its note apply to an open
  // log.
  logOpen(services_.logPath, LogSettings{3, "Tagwright", 0, false, kLettersNone});
  readStartupSettings();
  version_ = fourPartVersion(version);
  fault::ApplicationFaultSetup setup;
  setup.kinds = fault::kFaultAll;
  setup.version = version_.toStdString();
  // Hands the fault reporter a 120-second watchdog period together with the four-part version.
  setup.watchdogPeriod = std::chrono::seconds(120);
  fault::installApplicationFaultReporter(setup);
}

void DocumentController::applicationDidFinishLaunching() {
  // The delay gives files named at launch time to open a document before runOpenFile runs.
  QTimer::singleShot(kOpenFileDelayMs, this, &DocumentController::runOpenFile);
}

// ---- The register of documents ----------------------------------------------------

const OpenDocument* DocumentController::getTopDocument() const {
  // Returns the document with the highest activation number. Because every activation takes a
  // fresh, larger number, the last window activated or added wins; entries with a null window are
  // skipped.
  const OpenDocument* top = nullptr;
  for (const auto& document : documents_) {
    if (document->window == nullptr) continue;
    if (top == nullptr || document->activation > top->activation) top = document.get();
  }
  return top;
}

std::vector<const OpenDocument*> DocumentController::documents() const {
  std::vector<const OpenDocument*> open;
  for (const auto& document : documents_)
    if (document->window != nullptr) open.push_back(document.get());
  return open;
}

OpenDocument* DocumentController::findDocument(const QWidget* window) {
  for (const auto& document : documents_)
    if (document->window == window) return document.get();
  return nullptr;
}

// Like getTopDocument, but only among documents whose group pointer (kGroup) or single pointer
// (any other kind) is set.
OpenDocument* DocumentController::topDocumentOfKind(DocumentKind kind) {
  OpenDocument* top = nullptr;
  for (const auto& document : documents_) {
    if (document->window == nullptr) continue;
    const bool matches =
        kind == DocumentKind::kGroup ? document->group != nullptr : document->single != nullptr;
    if (matches && (top == nullptr || document->activation > top->activation)) top = document.get();
  }
  return top;
}

void DocumentController::activateDocument(const QWidget* window) {
  OpenDocument* document = findDocument(window);
  if (document == nullptr) return;
  // Marks this document as the most recently activated one, which makes it the front document.
  document->activation = ++activations_;
  updateMenus();
}

// Registers an editor window under a new activation number, so the new window becomes the front
// document. The returned reference stays valid while the entry exists, because each entry is held
// by its own unique_ptr.
OpenDocument& DocumentController::addDocument(QWidget* window, TagController* controller,
                                              ID3TagController* single,
                                              MultipleTagController* group) {
  auto document = std::make_unique<OpenDocument>();
  document->window = window;
  document->controller = controller;
  document->single = single;
  document->group = group;
  document->activation = ++activations_;
  documents_.push_back(std::move(document));

  window->installEventFilter(this);
  window->setAcceptDrops(true);
  // The entry is removed when its window is destroyed; see forgetDocument.
  connect(window, &QObject::destroyed, this, &DocumentController::forgetDocument);
  connect(controller, &TagController::changedStateChanged, this, &DocumentController::updateMenus);
  attachMenuBar(window);
  updateMenus();
  emit documentsChanged();
  return *documents_.back();
}

// Also drops any entry whose window pointer is already null, then lets the application quit if
// nothing is left.
void DocumentController::forgetDocument(QObject* window) {
  std::erase_if(documents_, [window](const std::unique_ptr<OpenDocument>& document) {
    return document->window == nullptr || document->window == window;
  });
  updateMenus();
  emit documentsChanged();
  quitWhenNothingIsOpen();
}

void DocumentController::quitWhenNothingIsOpen() {
  // Linux desktops have no menu bar without a window: with the last window
  // gone nothing could reach Quit any more, so the application ends then.
  // The check waits for the event loop, so that a window that replaces
  // another (a panel's choice opening an editor) counts.
  if (reviewing_) return;
  QTimer::singleShot(0, this, [this] {
    // Conditions are checked again when the timer fires: a new document, the splash window, a
    // running review or any visible top-level window keeps the application running.
    if (!documents().empty() || splash_ != nullptr || reviewing_) return;
    for (const QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible()) return;
    endApplication();
  });
}

void DocumentController::endApplication() {
  // A supplied quit function replaces exiting the event loop.
  if (services_.quit) {
    services_.quit();
  } else {
    QCoreApplication::exit(0);
  }
}

bool DocumentController::eventFilter(QObject* watched, QEvent* event) {
  auto* window = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::WindowActivate:
      activateDocument(window);
      break;
    // Files dropped on a document window where no field takes them.
    case QEvent::DragEnter: {
      auto* drag = static_cast<QDragEnterEvent*>(event);
      // Drags that carry no files are left for the window to handle as usual.
      if (droppedFiles(*drag->mimeData()).isEmpty()) break;
      drag->acceptProposedAction();
      // Returning true consumes the event, so the window does not see it as well.
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QStringList files = droppedFiles(*drop->mimeData());
      if (files.isEmpty()) break;
      drop->acceptProposedAction();
      openFilesDroppedOn(window, files);
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void DocumentController::openFilesDroppedOn(const QWidget* window, const QStringList& files) {
  const OpenDocument* document = findDocument(window);
  // A drop on a group window is opened differently from a drop on a single-track window; the flag
  // passed tells openAndReport which case applies.
  const TagController* sender = document != nullptr ? document->controller : nullptr;
  // As openDroppedFile does for each, with one alert for the failures.
  openAndReport(files, qobject_cast<const MultipleTagController*>(sender) != nullptr);
}

void DocumentController::attachMenuBar(QWidget* window) {
  QMenuBar* bar = menus_->buildMenuBar(window);
  // A window's own action on one of the menu's shortcuts would make the
  // shortcut ambiguous, and Qt then runs neither.
  for (QAction* own : window->actions()) {
    for (MenuCommand command : menus_->commands()) {
      const QAction* item = menus_->action(command);
      // Actions without a shortcut are skipped. After a removal the inner loop stops, because that
      // action is gone, and the next window action is checked.
      if (!own->shortcut().isEmpty() && own->shortcut() == item->shortcut()) {
        window->removeAction(own);
        break;
      }
    }
  }
  // A main window takes the bar directly, and other widgets take it through their layout. A widget
  // with neither gets no menu bar.
  if (auto* main = qobject_cast<QMainWindow*>(window)) {
    main->setMenuBar(bar);
  } else if (window->layout() != nullptr) {
    window->layout()->setMenuBar(bar);
  }
}

// ---- Preferences --------------------------------------------------------------------

void DocumentController::changePreferences() {
  // Every open document is told first, then the defaults set menu items are retitled and re-marked
  // from the stored values.
  for (const OpenDocument* document : documents()) document->controller->preferencesChanged();
  for (int i = 0; i < kDefaultsSetCount; ++i)
    menus_->setDefaultsSetTitle(i, PreferencesController::defaultsSetTitle(i));
  menus_->markDefaultsSet(preferences_.getDefaultTypeIndex());
  menus_->action(MenuCommand::kAlwaysApplyDefaultTagData)
      ->setChecked(preferences_.isAlwaysApplyDefTagDataSet());
}

// The menu mark is set first, then the choice is stored in the preferences.
void DocumentController::chooseDefaultsSet(int index) {
  menus_->markDefaultsSet(index);
  preferences_.setDefaultTypeIndex(index);
}

QString DocumentController::defaultPath() const { return preferences_.getDefaultPath(); }

// ---- Menu validation ------------------------------------------------------------------

FrontDocumentState DocumentController::frontDocumentState() const {
  FrontDocumentState state;
  const OpenDocument* top = getTopDocument();
  // With no front document, the state keeps its default-constructed values.
  if (top == nullptr) return state;
  state.changed = top->controller->isChanged();
  // A group document reports only kind and changed; the MP3, tag and undo fields keep their
  // defaults.
  if (top->group != nullptr) {
    state.kind = DocumentKind::kGroup;
    return state;
  }
  state.kind = DocumentKind::kSingleTrack;
  // Decided by the last four characters of the file name, ignoring case: "a.MP3" counts, "a.mpeg"
  // does not.
  state.isMp3 =
      top->single->fileName().right(4).compare(QStringLiteral(".mp3"), Qt::CaseInsensitive) == 0;
  // Without a loaded track, hasV1 and hasV2 keep their defaults.
  if (const ID3Tag* track = top->single->currentTrack()) {
    state.hasV1 = track->v1loaded;
    state.hasV2 = track->v2loaded;
  }
  state.canUndoSave = canUndoLastSave(top->single->fileName());
  return state;
}

// Uses the same rules and state that updateMenus uses, so a shortcut is refused exactly when its
// menu item would be disabled.
bool DocumentController::validateMenuCommand(MenuCommand command) const {
  return isMenuCommandEnabled(command, frontDocumentState());
}

void DocumentController::updateMenus() {
  const FrontDocumentState state = frontDocumentState();
  for (MenuCommand command : menus_->commands())
    menus_->action(command)->setEnabled(isMenuCommandEnabled(command, state));
  // All defaults set items are enabled or disabled together, following the kDefaultsSet command.
  const bool sets = isMenuCommandEnabled(MenuCommand::kDefaultsSet, state);
  for (int i = 0; i < kDefaultsSetCount; ++i) menus_->defaultsSetAction(i)->setEnabled(sets);
}

}  // namespace tagwr::app
