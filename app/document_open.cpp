// Opening paths into documents: a folder as a new group, a file as a single
// track (in the shared window when there is one) or as a member of a group,
// lists of paths with one alert for their failures, and the start window's
// outcome.
//
// A failure is reported once: a folder or a group reports its own (the
// group editor alerts each track it cannot load), and m_bShowError is then
// cleared; a single track that cannot be opened is left to the caller's
// open-failure alert.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "app/document_controller.h"
#include "app/editor/editor_window.h"
#include "app/editor/id3_tag_controller.h"
#include "app/editor/media_player.h"
#include "app/group_window.h"
#include "app/multiple_tag_controller.h"
#include "app/preferences_controller.h"
#include "app/resources/resource_links.h"
#include "app/splash/recent_documents.h"
#include "app/splash/splash_window.h"
#include "support/log.h"
#include "tag/id3_tag.h"

namespace tagwr::app {
namespace {

const QString kTrackFilter = QStringLiteral("MP3 or AIFF files (*.mp3 *.aif *.aiff)");

// The folder rule looks at the last four characters only, so ".aiff" names
// are not taken.
bool isGroupTrackName(const QString& name) {
  const QString tail = name.right(4);
  return tail.compare(QStringLiteral(".mp3"), Qt::CaseInsensitive) == 0 ||
         tail.compare(QStringLiteral(".aif"), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool DocumentController::controlHeld() const {
  if (services_.controlHeld) return services_.controlHeld();
  return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
}

const OpenDocument* DocumentController::createDocumentWithContentsOfFile(const QString& path,
                                                                         bool asGroup) {
  m_bShowError = true;
  lastFailure_.clear();
  try {
    logPrune(services_.logPath, static_cast<std::uint64_t>(std::max(m_iMaxLogSize, 0)));
    const QFileInfo info(path);
    if (!info.exists()) {
      lastFailure_ = QString::fromLatin1(kNoSuchFile);
      return nullptr;
    }
    if (info.isDir()) return createGroupFromFolder(path);
    if (asGroup != controlHeld()) return openAsGroupMember(path);
    return openAsSingleTrack(path);
  } catch (const std::exception& failure) {
    logOperationFailure("DocumentController", "cdwcof", failure);
    return nullptr;
  }
}

const OpenDocument* DocumentController::createGroupFromFolder(const QString& path) {
  m_bShowError = false;
  try {
    QStringList tracks;
    const QDir folder(path);
    for (const QString& name :
         folder.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
      if (isGroupTrackName(name)) tracks << QStringLiteral("%1/%2").arg(path, name);
    }
    return createGroupDocument(tracks);
  } catch (const std::exception& failure) {
    logOperationFailure("DocumentController", "cgff", failure);
    return nullptr;
  }
}

const OpenDocument* DocumentController::createGroupDocument(const QStringList& paths) {
  if (paths.isEmpty()) {
    dialogs_.tell(QStringLiteral("No tracks found"),
                  QStringLiteral("There are no valid tracks in the folder."));
    return nullptr;
  }
  OpenDocument* document = newGroupDocument();
  document->window->show();
  document->group->addTracks(paths);
  return document;
}

OpenDocument* DocumentController::newGroupDocument() {
  auto* controller = new MultipleTagController(dialogs_, preferences_);
  auto* window = new GroupWindow(*controller);
  // The controller goes with the window.
  controller->setParent(window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QStringLiteral("Tagwright group"));
  OpenDocument* document = &addDocument(window, controller, nullptr, controller);
  // The record lives as long as the window, which is the context of these
  // connections.
  connect(controller, &MultipleTagController::loadingFinished, window, [this, document] {
    if (!document->waiting.isEmpty()) {
      addWaitingTracks(*document);
      return;
    }
    // A group none of whose tracks could be loaded has nothing to edit;
    // each failed track was alerted already.
    if (document->group->trackCountInGroup() == 0) document->window->close();
  });
  connect(controller, &MultipleTagController::updateFinished, window,
          [this, document] { addWaitingTracks(*document); });
  return document;
}

void DocumentController::addToGroup(OpenDocument& document, const QString& path) {
  // The group takes no tracks while it loads or saves; they wait their turn
  // instead of being dropped.
  if (document.group->isLoading() || document.group->isUpdating()) {
    if (!document.waiting.contains(path)) document.waiting << path;
    return;
  }
  document.group->addTrack(path);
}

void DocumentController::addWaitingTracks(OpenDocument& document) {
  MultipleTagController& group = *document.group;
  if (document.waiting.isEmpty() || group.isLoading() || group.isUpdating()) return;
  QStringList paths;
  for (const QString& path : std::exchange(document.waiting, {})) {
    bool held = false;
    for (int i = 0; i < group.trackCountInGroup() && !held; ++i)
      held = QFile::decodeName(group.track(i).path.get()).compare(path, Qt::CaseInsensitive) == 0;
    if (!held) paths << path;
  }
  if (!paths.isEmpty()) group.addTracks(paths);
}

OpenDocument* DocumentController::newSingleTrackDocument(const QString& path) {
  std::unique_ptr<MediaPlayer> player;
  if (services_.makePlayer) {
    player = services_.makePlayer();
  } else if (preferences_.isShowPlayControlsSet()) {
    player = makeQtMediaPlayer();
  }
  auto controller = std::make_unique<ID3TagController>(dialogs_, preferences_, std::move(player));
  // The open-failure alert reports a track that cannot be read.
  LoadOptions quiet;
  quiet.showError = false;
  if (!controller->openTrack(path, quiet)) return nullptr;
  controller->setSingleEditWindow(!preferences_.isMultipleWindowsSet());
  auto* window = new EditorWindow(*controller);
  // The controller goes with the window, after the window's widgets.
  ID3TagController* editor = controller.release();
  editor->setParent(window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  return &addDocument(window, editor, editor, nullptr);
}

const OpenDocument* DocumentController::openAsSingleTrack(const QString& path) {
  if (!preferences_.isMultipleWindowsSet()) {
    for (const auto& document : documents_) {
      if (document->window == nullptr || document->single == nullptr ||
          !document->single->isSingleEditWindow()) {
        continue;
      }
      if (!document->single->addFile(path)) {
        // The shared window alerted "Open failed" itself.
        m_bShowError = false;
        return nullptr;
      }
      document->window->show();
      activateDocument(document->window);
      return document.get();
    }
  }
  OpenDocument* document = newSingleTrackDocument(path);
  if (document == nullptr) {
    lastFailure_ = QString::fromLatin1(kNotATrack);
    return nullptr;
  }
  recent_->add(path);
  document->window->show();
  return document;
}

const OpenDocument* DocumentController::openAsGroupMember(const QString& path) {
  // The group editor alerts a track it cannot load.
  m_bShowError = false;
  if (OpenDocument* group = topDocumentOfKind(DocumentKind::kGroup)) {
    addToGroup(*group, path);
    return group;
  }
  OpenDocument* document = newGroupDocument();
  document->window->show();
  if (!document->group->addTrack(path)) {
    document->window->close();
    return nullptr;
  }
  return document;
}

void DocumentController::openAndReport(const QStringList& paths, bool asGroup) {
  std::vector<OpenFailure> failures;
  for (const QString& path : paths) {
    if (createDocumentWithContentsOfFile(path, asGroup) == nullptr && m_bShowError)
      failures.push_back(OpenFailure{path, lastFailure_});
  }
  if (!failures.empty()) displayOpenFailures(failures, failures.size() < std::size_t(paths.size()));
}

void DocumentController::openFiles(const QStringList& paths) {
  openAndReport(paths, preferences_.isOpenDroppedFileInGroupSet());
}

void DocumentController::openDroppedFile(const QString& path, const TagController* sender) {
  openAndReport({path}, qobject_cast<const MultipleTagController*>(sender) != nullptr);
}

void DocumentController::displayOpenFailures(const std::vector<OpenFailure>& failures,
                                             bool someSucceeded) {
  if (failures.empty()) return;
  dialogs_.ask(openFailureQuestion(failures, someSucceeded));
}

// ---- Panels and the start window ---------------------------------------------------

void DocumentController::runOpenPanel() {
  const QStringList paths = dialogs_.openFiles(
      FilePanel{QStringLiteral("Choose an MP3 or AIFF file"), defaultPath(), {kTrackFilter}}, true);
  if (!paths.isEmpty()) openAndReport(paths, false);
}

void DocumentController::runGroupPanel() {
  const QStringList paths = dialogs_.openFiles(
      FilePanel{
          QStringLiteral("Choose more than one MP3 or AIFF file"), defaultPath(), {kTrackFilter}},
      true);
  if (!paths.isEmpty()) createGroupDocument(paths);
}

void DocumentController::runOpenFile() {
  if (!documents().empty() || !preferences_.showOpenFile() || splash_ != nullptr) return;
  try {
    if (!preferences_.showSplash()) {
      runOpenPanel();
      quitWhenNothingIsOpen();
      return;
    }
    auto* splash = new SplashWindow(recent_->paths(), m_iDefaultSplashTimer, *links_);
    splash_ = splash;
    attachMenuBar(splash);
    connect(splash, &SplashWindow::finished, this, [this, splash](const SplashOutcome& outcome) {
      splash_ = nullptr;
      splash->deleteLater();
      carryOutSplashOutcome(outcome);
      quitWhenNothingIsOpen();
    });
    splash->show();
  } catch (const std::exception& failure) {
    logOperationFailure("DocumentController", "rof", failure);
  }
}

void DocumentController::carryOutSplashOutcome(const SplashOutcome& outcome) {
  preferences_.setShowSplash(outcome.showSplashAgain);
  switch (outcome.choice) {
    case SplashChoice::kOpenFile:
      runOpenPanel();
      break;
    case SplashChoice::kOpenGroup:
      runGroupPanel();
      break;
    case SplashChoice::kRecentFile:
      openAndReport({outcome.recentPath}, false);
      break;
    case SplashChoice::kAutoClosed:
      if (preferences_.showOpenFile()) runOpenPanel();
      break;
    case SplashChoice::kClosed:
      break;
  }
}

}  // namespace tagwr::app
