// The menu commands: each acts on the front document and does nothing when
// there is none or it is of the wrong kind.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTabWidget>
#include <QUrl>

#include "app/application_menus.h"
#include "app/controls/dropped_files.h"
#include "app/document_controller.h"
#include "app/editor/id3_tag_controller.h"
#include "app/group_fields.h"
#include "app/multiple_tag_controller.h"
#include "app/preferences_controller.h"
#include "app/preferences_window.h"
#include "app/resources/resource_links.h"
#include "app/save_undo.h"
#include "tag/id3_tag.h"

namespace tagwr::app {
namespace {

// A path chosen in a save panel without the panel's extension gets it.
QString withExtension(const QString& path, const QString& extension) {
  // An empty path (a cancelled panel) is returned as is, so callers can still test it. The check
  // ignores case: "song.MP3" with "mp3" stays "song.MP3", while "song" becomes "song.mp3".
  if (path.isEmpty() || path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
    return path;
  return path + QLatin1Char('.') + extension;
}

}  // namespace

// Dispatches one menu command to the front document's editor, the application or the links, then
// brings the menu states up to date.
void DocumentController::runCommand(MenuCommand command) {
  // A shortcut reaches here even when its item was disabled after the menus
  // were last brought up to date.
  if (!validateMenuCommand(command)) return;
  // Without a front document all three pointers are null; otherwise `single` and `group` are set
  // only for a document of that kind.
  const OpenDocument* top = getTopDocument();
  ID3TagController* single = top != nullptr ? top->single : nullptr;
  MultipleTagController* group = top != nullptr ? top->group : nullptr;
  switch (command) {
    case MenuCommand::kOpen:
      runOpenPanel();
      break;
    case MenuCommand::kOpenGroup:
      runGroupPanel();
      break;
    case MenuCommand::kUpdate:
      // Update goes through the shared TagController, so it works for single and group documents
      // alike.
      if (top != nullptr) top->controller->updateTag();
      break;
    case MenuCommand::kSaveAs:
      if (single != nullptr) saveAs(*single);
      break;
    case MenuCommand::kRevert:
      if (single != nullptr) single->revert();
      break;
    case MenuCommand::kUndoLastSave:
      undoLastSave();
      break;
    case MenuCommand::kLoadTagData:
      if (single != nullptr) {
        // value(0) gives an empty string when the panel was cancelled and returned no paths.
        const QString path =
            dialogs_
                .openFiles(FilePanel{QStringLiteral("Choose a tag source file"),
                                     defaultPath(),
                                     {QStringLiteral("Tag sources (*.tdf *.mp3)")}},
                           false)
                .value(0);
        if (!path.isEmpty()) single->loadTagDataFromFile(path);
      }
      break;
    case MenuCommand::kSaveTagData:
      if (single != nullptr) {
        const QString path =
            dialogs_.saveFile(FilePanel{QStringLiteral("Choose a destination tag file"),
                                        defaultPath(),
                                        {QStringLiteral("Tag data files (*.tdf)")}});
        if (!path.isEmpty()) single->saveTagDataToFile(withExtension(path, QStringLiteral("tdf")));
      }
      break;
    case MenuCommand::kExportCsv:
    case MenuCommand::kExportXml:
      if (single != nullptr) {
        const bool csv = command == MenuCommand::kExportCsv;
        const QString path = dialogs_.saveFile(FilePanel{
            csv ? QStringLiteral("Choose a destination CSV file")
                : QStringLiteral("Choose a destination XML file"),
            defaultPath(),
            {csv ? QStringLiteral("CSV files (*.csv)") : QStringLiteral("XML files (*.xml)")}});
        if (!path.isEmpty())
          single->exportTagToFile(
              withExtension(path, csv ? QStringLiteral("csv") : QStringLiteral("xml")), csv);
      }
      break;
    case MenuCommand::kShowLog:
      urls_.open(QUrl::fromLocalFile(QString::fromStdString(services_.logPath)));
      break;
    case MenuCommand::kQuit:
      applicationShouldTerminate();
      break;
    case MenuCommand::kCopyTagData:
      copyTagData(false);
      break;
    case MenuCommand::kCopyAllTagData:
      copyTagData(true);
      break;
    case MenuCommand::kPasteTagData:
      pasteTagData();
      break;
    case MenuCommand::kClearTagData:
      if (single != nullptr) {
        // Fields that are already empty are skipped, so setField is called only for fields that
        // hold something.
        for (int i = 0; i < static_cast<int>(kFieldCount); ++i) {
          const auto field = static_cast<Field>(i);
          if (!single->fields()[field].isEmpty()) single->setField(field, QString());
        }
        // The flags and numeric values are reset only when they are not already cleared.
        if (single->fields().compilation) single->setCompilation(false);
        if (single->fields().podcast) single->setPodcast(false);
        if (single->fields().rating != 0) single->setRating(0);
        if (single->fields().advisory != 0) single->setAdvisory(0);
      } else if (group != nullptr) {
        // A group gets an empty edit for every group field, whatever each one holds.
        for (int i = 0; i < kGroupFieldCount; ++i) group->editField(static_cast<GroupField>(i), {});
      }
      break;
    case MenuCommand::kPreferences:
      PreferencesWindow::showWindow(preferences_);
      break;
    case MenuCommand::kCopyV1ToV2:
      if (single != nullptr) single->copyV1ToV2();
      break;
    case MenuCommand::kCopyV2ToV1:
      if (single != nullptr) single->copyV2ToV1();
      break;
    case MenuCommand::kAddLyrics:
      if (single != nullptr) addLyrics(*single);
      break;
    case MenuCommand::kAddImage:
      if (single != nullptr) single->addPictureFromFile();
      break;
    case MenuCommand::kShowLyrics:
      if (single != nullptr) showEditorTab(*top, QStringLiteral("Lyrics"));
      break;
    case MenuCommand::kShowPicture:
      if (single != nullptr) showEditorTab(*top, QStringLiteral("Picture"));
      break;
    case MenuCommand::kApplyDefaultTagData:
      // The defaults set currently chosen in the preferences is the one applied.
      if (single != nullptr) single->setDefaultTagData(preferences_.getDefaultTypeIndex());
      if (group != nullptr) group->applyDefaults();
      break;
    case MenuCommand::kAlwaysApplyDefaultTagData: {
      // Toggled from the stored value, so that the item and the store agree
      // however the command was given.
      const bool on = !preferences_.isAlwaysApplyDefTagDataSet();
      preferences_.setAlwaysApplyDefTagData(on);
      menus_->action(MenuCommand::kAlwaysApplyDefaultTagData)->setChecked(on);
      break;
    }
    case MenuCommand::kDefaultsSet:
      // Nothing to do here: a chosen set arrives through the defaultsSetChosen signal instead.
      break;  // the submenu's items come through chooseDefaultsSet
    case MenuCommand::kHide:
      hideWindows();
      break;
    case MenuCommand::kHelp:
      links_->openHelp();
      break;
    case MenuCommand::kHomePage:
      links_->openHomePage();
      break;
    case MenuCommand::kNewFeatures:
      links_->openNewFeatures();
      break;
    case MenuCommand::kCheckForUpdates:
      links_->openUpdatesPage();
      break;
    case MenuCommand::kAbout:
      showAbout();
      break;
  }
  // Runs after every command that passed validation, so the enabled states reflect whatever the
  // command changed.
  updateMenus();
}

// Reads lyrics from a chosen text or RTF file through readDroppedText and puts them in the lyrics
// field, replacing what was there.
void DocumentController::addLyrics(ID3TagController& editor) {
  const QString path = dialogs_
                           .openFiles(FilePanel{QStringLiteral("Choose a lyrics text file"),
                                                defaultPath(),
                                                {QStringLiteral("Lyrics (*.txt *.rtf)")}},
                                      false)
                           .value(0);
  if (path.isEmpty()) return;
  const std::optional<QString> text = readDroppedText(path);
  // An unreadable file produces an alert and leaves the field as it was.
  if (!text) {
    dialogs_.tell(QStringLiteral("Add lyrics failed"),
                  QStringLiteral("Could not read the file '%1'.").arg(path));
    return;
  }
  editor.setField(Field::kLyrics, *text);
}

// Writes the editor's current tag into a copy of its track at a chosen path. If the chosen path is
// the open file itself, this becomes an ordinary update.
void DocumentController::saveAs(ID3TagController& editor) {
  const ID3Tag* track = editor.currentTrack();
  // Without a loaded track there is nothing to copy.
  if (track == nullptr) return;
  const bool aiff = track->isaiff;
  const QString destination = dialogs_.saveFile(FilePanel{
      aiff ? QStringLiteral("Choose a destination AIFF file")
           : QStringLiteral("Choose a destination MP3 file"),
      defaultPath(),
      {aiff ? QStringLiteral("AIFF files (*.aiff)") : QStringLiteral("MP3 files (*.mp3)")}});
  if (destination.isEmpty()) return;
  const QString target =
      withExtension(destination, aiff ? QStringLiteral("aiff") : QStringLiteral("mp3"));
  // Absolute paths are compared, so a relative and a full spelling of the same file both take the
  // in-place update.
  if (QFileInfo(target).absoluteFilePath() == QFileInfo(editor.fileName()).absoluteFilePath()) {
    editor.updateTag();
    return;
  }
  // The tag goes into a copy of the track; the editor stays on the
  // original, which is left as it was.
  if (QFileInfo::exists(target) && !QFile::remove(target)) {
    dialogs_.tell(QStringLiteral("Save failed"),
                  QStringLiteral("Could not replace the file '%1'.").arg(target));
    return;
  }
  if (!QFile::copy(editor.fileName(), target)) {
    dialogs_.tell(QStringLiteral("Save failed"),
                  QStringLiteral("Could not copy the track to '%1'.").arg(target));
    return;
  }
  // The editor's values go into a copy of its track, so the editor's own ID3Tag is left untouched.
  const std::unique_ptr<ID3Tag> edited = track->importedCopy();
  editor.updateTagData(*edited);
  ID3Tag copy;
  const QByteArray targetPath = QFile::encodeName(target);
  // `saved` starts as the result of opening the copy; every later step runs only if the steps
  // before it succeeded.
  bool saved = copy.open(targetPath.constData(), 0, nullptr, true);
  if (saved) {
    ImportOptions everything;
    everything.all = true;
    copy.importFrom(*edited, everything);
    // After the import, the enabled flags and the v1 data are also taken over from the edited tag.
    copy.tagdata.enabled = edited->tagdata.enabled;
    copy.v1data = edited->v1data;
    V2SaveOptions v2;
    v2.version = preferences_.getTag2SaveVersion();
    // The v2 tag is written in the version chosen in the preferences, and only kSaved counts as
    // success.
    saved = copy.saveV2(v2) == ID3Tag::kSaved;
    // A v1 tag is written only to an MP3 copy whose v1 data is enabled; saveV1 signals success by
    // returning 0.
    if (saved && copy.ismp3 && copy.v1data.enabled) saved = copy.saveV1(V1SaveOptions{}) == 0;
  }
  // A failure in opening, saving v2 or saving v1 all produce the same alert naming the target.
  if (!saved) {
    dialogs_.tell(
        QStringLiteral("Save failed"),
        QStringLiteral("Could not write the tag information to the file '%1'.").arg(target));
  }
}

// Searches every tab widget in the window for a tab with the given label, comparing without
// mnemonic ampersands so that "&Lyrics" matches "Lyrics". The first match becomes current and is
// made visible.
void DocumentController::showEditorTab(const OpenDocument& document, const QString& tab) {
  const auto tabs = document.window->findChildren<QTabWidget*>();
  for (QTabWidget* widget : tabs) {
    for (int i = 0; i < widget->count(); ++i) {
      if (widget->tabText(i).remove(QLatin1Char('&')) == tab) {
        widget->setCurrentIndex(i);
        widget->setVisible(true);
        return;
      }
    }
  }
}

// Minimises every visible top-level window, not only the document windows.
void DocumentController::hideWindows() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->isWindow()) widget->showMinimized();
}

void DocumentController::showAbout() {
  dialogs_.tell(QStringLiteral("About Tagwright"),
                QStringLiteral("Tagwright %1\nAn editor for the ID3 tags of MP3 and AIFF files.")
                    .arg(version_.isEmpty() ? QCoreApplication::applicationVersion() : version_));
}

// Undoes the last save of the front single-track document through undoLastSaveOf. On failure the
// result's message is shown; on success the editor is reverted after the file was restored.
void DocumentController::undoLastSave() {
  const OpenDocument* top = getTopDocument();
  if (top == nullptr || top->single == nullptr) return;
  ID3TagController& editor = *top->single;
  const SaveUndoResult result = undoLastSaveOf(editor.fileName());
  if (!result.undone) {
    dialogs_.tell(QStringLiteral("Could not undo the last save"), result.message);
    return;
  }
  editor.revert();
}

}  // namespace tagwr::app
