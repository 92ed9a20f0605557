/*
 * Builds and refreshes the single-track editor window over an ID3TagController. The constructor
 * adds the keyboard actions, connects the controller's signals to the show methods, restores the
 * saved frame and calls build. build makes the sections, and arrange places the pictures and
 * lyrics by window style: 0 gives drawers, 2 gives tabs inside the V2 section, any other style
 * gives a tab widget of their own. The controller holds the field values and the window mirrors
 * them; rebuild tears the widgets down and builds them again when the window settings change. A
 * close goes through the controller first.
 */
#include "app/editor/editor_window.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include "app/controls/drag_image_view.h"
#include "app/controls/rating_button.h"
#include "app/controls/undo_combo_box.h"
#include "app/editor/id3_tag_controller.h"
#include "app/preferences_controller.h"
#include "tag/id3_tag.h"

namespace tagwr::app {
namespace {

// A drawer: a side panel that the editor's buttons open and close.
QDockWidget* makeDrawer(QWidget* content, const QString& title, const QString& name) {
  // Each drawer can be closed and moved but not floated, and it docks only at the left or right
  // edge.
  auto* drawer = new QDockWidget(title);
  drawer->setObjectName(name);
  drawer->setAccessibleName(title);
  drawer->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  drawer->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  drawer->setWidget(content);
  return drawer;
}

}  // namespace

EditorWindow::EditorWindow(ID3TagController& controller, QWidget* parent)
    : DragDropWindow(parent), controller_(controller), undoStack_(new QUndoStack(this)) {
  setObjectName(QStringLiteral("ID3Document"));
  // Deletion on close stays off here; the opener sets WA_DeleteOnClose only after it has parented
  // the controller to the window, as openEditorWindow does.
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* saveAction = new QAction(QStringLiteral("Save"), this);
  saveAction->setShortcut(QKeySequence::Save);
  connect(saveAction, &QAction::triggered, this, [this] { controller_.updateTag(); });
  // Every action is added to the window itself, so its shortcut works while this window is active.
  addAction(saveAction);
  auto* closeAction = new QAction(QStringLiteral("Close"), this);
  closeAction->setShortcut(QKeySequence::Close);
  connect(closeAction, &QAction::triggered, this, &QWidget::close);
  addAction(closeAction);
  auto* nextAction = new QAction(QStringLiteral("Next track"), this);
  nextAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  connect(nextAction, &QAction::triggered, this, [this] { controller_.nextTrack(); });
  addAction(nextAction);
  auto* previousAction = new QAction(QStringLiteral("Previous track"), this);
  previousAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  connect(previousAction, &QAction::triggered, this, [this] { controller_.previousTrack(); });
  addAction(previousAction);
  // Undo and redo come from the window's own stack, which is cleared when another track comes to
  // the front and before every rebuild.
  QAction* undo = undoStack_->createUndoAction(this, QStringLiteral("Undo"));
  undo->setShortcut(QKeySequence::Undo);
  addAction(undo);
  QAction* redo = undoStack_->createRedoAction(this, QStringLiteral("Redo"));
  redo->setShortcut(QKeySequence::Redo);
  addAction(redo);

  connect(&controller_, &ID3TagController::fieldsChanged, this, [this] { fillFromController(); });
  connect(&controller_, &ID3TagController::warningsChanged, this, [this] { showWarnings(); });
  connect(&controller_, &ID3TagController::pictureChanged, this, [this] { showPicture(); });
  connect(&controller_, &ID3TagController::titleChanged, this, &QWidget::setWindowTitle);
  connect(&controller_, &ID3TagController::showPicturesRequested, this,
          [this] { showPicturesArea(); });
  connect(&controller_, &ID3TagController::windowSettingsChanged, this, [this] { rebuild(); });
  connect(&controller_, &ID3TagController::windowVisibilityRequested, this, [this](bool visible) {
    // Only a window the alert hid comes back.
    if (!visible) {
      // hiddenForAlert_ records whether the window was visible when the alert hid it. A window
      // that was already hidden keeps the flag false and stays hidden when showWindow(true) comes.
      hiddenForAlert_ = isVisible();
      hide();
    } else if (hiddenForAlert_) {
      hiddenForAlert_ = false;
      show();
    }
  });
  connect(&controller_, &TagController::changedStateChanged, this,
          [this](bool changed) { save_->setEnabled(changed); });
  connect(&controller_, &TagController::positionChanged, this, [this] {
    // Undo steps belong to the track they were typed into; a track added
    // behind the shown one leaves them alone.
    if (controller_.fileName() != shownPath_) undoStack_->clear();
    // The remembered path makes the next position change clear the stack only when a different
    // file comes to the front.
    shownPath_ = controller_.fileName();
    showPosition();
  });
  connect(&controller_, &TagController::progressChanged, this,
          [this](const ProgressPanel& panel) { showProgress(panel); });
  connect(&controller_, &TagController::closeRequested, this, &QWidget::close);

  resize(1000, 720);
  // The saved frame is four space-separated numbers, "x y width height", in the form closeEvent
  // writes; any other count keeps the 1000 by 720 default.
  const QStringList frame =
      controller_.preferences().getWindowPosition().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (controller_.preferences().isSaveWindowPositionSet() && frame.size() == 4) {
    // Width and height have floors: a saved "10 20 200 100" gives x 10, y 20 and a 400 by 300
    // window.
    setGeometry(frame[0].toInt(), frame[1].toInt(), std::max(400, frame[2].toInt()),
                std::max(300, frame[3].toInt()));
  }
  build();
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::build() {
  const int style = controller_.preferences().getWindowStyle();
  // A style outside 0 to 2 falls back to 1, so a stored 5 is laid out by arrange's default branch.
  windowType_ = style >= 0 && style <= 2 ? style : 1;
  Sections sections;
  sections.v1 = buildV1Section();
  sections.v2 = buildV2Section();
  sections.picturePage = buildPicturePage();
  sections.lyricsPage = buildLyricsPage();
  sections.info = buildInfoSection();
  sections.progress = buildProgressPanel();
  sections.buttons = buildButtonRow();
  // The sections are placed first; then the progress panel and every field are filled from the
  // controller's current state.
  arrange(sections);
  showProgress(controller_.progress());
  fillFromController();
}

void EditorWindow::rebuild() {
  // The undo steps point at the fields about to go.
  undoStack_->clear();
  lines_.clear();
  texts_.clear();
  warnings_.clear();
  info_.clear();
  // The drawers' visibility is read before they are deleted and given to the new drawers, so an
  // open drawer stays open. When the new style has no drawers, the pointers stay null and nothing
  // is restored.
  const bool picturesOpen = picturesDrawer_ != nullptr && picturesDrawer_->isVisible();
  const bool lyricsOpen = lyricsDrawer_ != nullptr && lyricsDrawer_->isVisible();
  // The drawers dock outside the central widget, so deleting that widget would not remove them;
  // they are deleted here one by one.
  delete picturesDrawer_;
  delete lyricsDrawer_;
  picturesDrawer_ = nullptr;
  lyricsDrawer_ = nullptr;
  // The pointers into the widgets about to go are cleared, so that build and arrange start from
  // nothing and the null checks below see only new drawers.
  pictureTabs_ = nullptr;
  picturesButton_ = nullptr;
  lyricsButton_ = nullptr;
  delete takeCentralWidget();
  // The progress panel sits in the status bar, outside the central widget, so it needs its own
  // delete.
  delete progressPanel_;
  build();
  if (picturesDrawer_ != nullptr) picturesDrawer_->setVisible(picturesOpen);
  if (lyricsDrawer_ != nullptr) lyricsDrawer_->setVisible(lyricsOpen);
}

void EditorWindow::arrange(const Sections& sections) {
  auto* central = new QWidget;
  central->setObjectName(QStringLiteral("editorCentral"));
  auto* layout = new QVBoxLayout(central);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(sections.v1);
  // In the left column the V2 section takes all the spare height, while the V1 section keeps its
  // natural height.
  left->addWidget(sections.v2, 1);
  auto* right = new QVBoxLayout;
  // Case 0 puts the pages in hidden right-hand drawers toggled by checkable buttons; case 2 adds
  // them as tabs of the V2 section; any other style gives them a tab widget of their own above the
  // info section.
  switch (windowType_) {
    case 0: {
      picturesDrawer_ = makeDrawer(sections.picturePage, QStringLiteral("Pictures"),
                                   QStringLiteral("picturesDrawer"));
      lyricsDrawer_ =
          makeDrawer(sections.lyricsPage, QStringLiteral("Lyrics"), QStringLiteral("lyricsDrawer"));
      addDockWidget(Qt::RightDockWidgetArea, picturesDrawer_);
      addDockWidget(Qt::RightDockWidgetArea, lyricsDrawer_);
      picturesDrawer_->hide();
      lyricsDrawer_->hide();
      const auto bind = [](QPushButton* button, QDockWidget* drawer) {
        // The button drives the drawer, and the drawer's hidden state drives the button back, so
        // closing a drawer by its title bar unchecks its button.
        connect(button, &QPushButton::toggled, drawer, &QWidget::setVisible);
        connect(drawer, &QDockWidget::visibilityChanged, button, [button, drawer](bool) {
          // Tabbed drawers report hidden while another tab is in front;
          // only closing one unchecks its button.
          button->setChecked(!drawer->isHidden());
        });
      };
      bind(picturesButton_, picturesDrawer_);
      bind(lyricsButton_, lyricsDrawer_);
      right->addWidget(sections.info);
      right->addStretch(1);
      break;
    }
    case 2:
      v2Tabs_->addTab(sections.picturePage, QStringLiteral("Picture"));
      v2Tabs_->addTab(sections.lyricsPage, QStringLiteral("Lyrics"));
      right->addWidget(sections.info);
      right->addStretch(1);
      break;
    default:
      pictureTabs_ = new QTabWidget;
      pictureTabs_->setObjectName(QStringLiteral("pictureLyricsTabs"));
      pictureTabs_->setAccessibleName(QStringLiteral("Pictures and lyrics"));
      pictureTabs_->addTab(sections.picturePage, QStringLiteral("Picture"));
      pictureTabs_->addTab(sections.lyricsPage, QStringLiteral("Lyrics"));
      right->addWidget(pictureTabs_, 1);
      right->addWidget(sections.info);
      break;
  }
  // The left column takes three parts of the width and the right column two: roughly 600 and 400
  // pixels of a 1000-pixel row, before margins.
  columns->addLayout(left, 3);
  columns->addLayout(right, 2);
  layout->addLayout(columns, 1);
  // The progress panel lives in the status bar and keeps its place while
  // hidden, so showing it never moves the fields.
  QSizePolicy keepPlace = sections.progress->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  sections.progress->setSizePolicy(keepPlace);
  statusBar()->setObjectName(QStringLiteral("statusBar"));
  statusBar()->setSizeGripEnabled(true);
  // With stretch 1 the panel fills the status bar's width beside the size grip.
  statusBar()->addPermanentWidget(sections.progress, 1);
  layout->addWidget(sections.buttons);
  setCentralWidget(central);
}

// Brings the picture page into view in whichever container arrange put it; this relies on
// windowType_ still matching the last arrange.
void EditorWindow::showPicturesArea() {
  switch (windowType_) {
    case 0:
      picturesDrawer_->show();
      break;
    case 2:
      v2Tabs_->setCurrentWidget(picturePage_);
      break;
    default:
      pictureTabs_->setCurrentWidget(picturePage_);
      break;
  }
}

void EditorWindow::fillFromController() {
  filling_ = true;
  const TrackFields& fields = controller_.fields();
  // A text is set only when it differs, so a field whose value did not change keeps its cursor and
  // selection.
  for (auto& [field, line] : lines_) {
    if (line->text() != fields[field]) line->setText(fields[field]);
  }
  for (auto& [field, text] : texts_) {
    if (text->toPlainText() != fields[field]) text->setPlainText(fields[field]);
  }
  v1Enable_->setChecked(fields.v1Enabled);
  v2Enable_->setChecked(fields.v2Enabled);
  // A V1 genre missing from the list (findText returns -1) selects the first entry rather than
  // leaving the combo box empty.
  v1Genre_->setCurrentIndex(std::max(0, v1Genre_->findText(fields[Field::kV1Genre])));
  v2Genre_->setEditText(fields[Field::kGenre]);
  compilation_->setChecked(fields.compilation);
  podcast_->setChecked(fields.podcast);
  rating_->setRating(fields.rating * kRatingPerStar);
  // The advisory index is held to the three entries, so a stored 7 shows entry 2 and a stored -1
  // shows entry 0.
  advisory_->setCurrentIndex(std::clamp(fields.advisory, 0, 2));
  filling_ = false;
  save_->setEnabled(controller_.isChanged());
  setWindowTitle(controller_.windowTitle());
  showWarnings();
  showPicture();
  showPosition();
}

void EditorWindow::showWarnings() {
  // Typing in one twin must show in the other at once.
  const TrackFields& fields = controller_.fields();
  for (auto& [field, line] : lines_) {
    // The field with the focus is skipped so that the text being typed is not reset under the
    // cursor; its twin, which has no focus, takes the new value.
    if (line->text() != fields[field] && !line->hasFocus()) line->setText(fields[field]);
  }
  // Each warning icon is visible exactly while the controller reports a warning for its field.
  for (auto& [field, icon] : warnings_) icon->setVisible(controller_.warningShown(field));
}

void EditorWindow::showPicture() {
  filling_ = true;
  const int count = controller_.pictureCount();
  // With no pictures the range is 0 to 0 and with three pictures it is 0 to 2; the scroller is
  // usable only with two or more.
  pictureScroller_->setRange(0, std::max(0, count - 1));
  pictureScroller_->setValue(controller_.pictureIndex());
  pictureScroller_->setEnabled(count > 1);
  filling_ = false;
  // The tag's picture as it is stored: no type check, no conversion.
  const QByteArray shown = controller_.shownPicture();
  // An empty picture, or data the view cannot decode, clears the view rather than leaving the
  // previous image on show.
  if (shown.isEmpty() || !pictureView_->setImageWithData(shown)) pictureView_->removeImage();
  const QString details = controller_.pictureDetails();
  // The text under the picture is shown only when there are details; otherwise it is emptied.
  pictureText_->setText(
      details.isEmpty() ? QString() : controller_.pictureText() + QLatin1Char('\n') + details);
}

void EditorWindow::showInfo() {
  const ID3Tag* track = controller_.currentTrack();
  // With no current track, the info fields keep what they showed before.
  if (track == nullptr) return;
  info_[QStringLiteral("Type")]->setText(track->isaiff ? QStringLiteral("AIFF")
                                                       : QStringLiteral("MPEG"));
  info_[QStringLiteral("Tag version")]->setText(QString::fromLatin1(track->versiontext));
  info_[QStringLiteral("Bitrate")]->setText(QString::fromLatin1(track->bitratetext));
  info_[QStringLiteral("Frequency")]->setText(
      QStringLiteral("%1 kHz").arg(static_cast<double>(track->frequencyKHz())));
  static const char* const kModes[] = {"Stereo", "Joint stereo", "Dual channel", "Mono"};
  // Only the low two bits of channelmode index kModes, so every value picks one of the four names;
  // for example 5 & 3 = 1 gives "Joint stereo". AIFF tracks show no mode.
  info_[QStringLiteral("Channel mode")]->setText(
      track->isaiff ? QString() : QString::fromLatin1(kModes[track->channelmode & 3]));
  info_[QStringLiteral("Frames")]->setText(QString::number(track->frames));
  info_[QStringLiteral("Length")]->setText(QString::fromLatin1(track->lengthtext));
  info_[QStringLiteral("Size")]->setText(QString::fromLatin1(track->filesizetext));
  info_[QStringLiteral("Encoder")]->setText(QString::fromLatin1(track->encoderinfo));
  const QFileInfo file(controller_.fileName());
  info_[QStringLiteral("Location")]->setText(file.absolutePath());
  // The file name field is left alone while it has the focus and holds text, so a name being typed
  // is not overwritten; a focused field that is empty is refilled.
  if (!fileNameField_->hasFocus() || fileNameField_->text().isEmpty())
    fileNameField_->setText(file.fileName());
}

void EditorWindow::showPosition() {
  // The stepping and close-track buttons appear only when the controller holds more than one
  // track.
  previous_->setVisible(controller_.heldTracks() > 1);
  next_->setVisible(controller_.heldTracks() > 1);
  closeTrack_->setVisible(controller_.heldTracks() > 1);
  previous_->setEnabled(controller_.canGoPrevious());
  next_->setEnabled(controller_.canGoNext());
  counter_->setText(controller_.positionText());
  showInfo();
}

void EditorWindow::showProgress(const ProgressPanel& panel) {
  progressText_->setText(panel.text);
  // A maximum of 0 makes the bar a busy indicator.
  progressBar_->setRange(0, std::max(0, panel.maximum));
  // The value is held inside the range: with a maximum of 10, a value of 12 shows 10 and -3 shows
  // 0; a negative maximum counts as 0.
  progressBar_->setValue(std::clamp(panel.value, 0, std::max(0, panel.maximum)));
  progressPanel_->setVisible(panel.visible);
  // Loading and saving a track keep the main thread busy until they end:
  // the panel is drawn now rather than after it has been hidden again.
  if (panel.visible && isVisible()) progressPanel_->repaint();
}

void EditorWindow::loadTypedFile(const QString& path) {
  // The alert of a failed load takes the focus away from the field, which
  // finishes its editing a second time.
  if (loadingTypedFile_ || path == QFileInfo(controller_.fileName()).fileName()) return;
  loadingTypedFile_ = true;
  const bool loaded = controller_.loadFileInPlace(path);
  loadingTypedFile_ = false;
  // After a failed load the field shows the current file's name again, so it never shows a name
  // that was not loaded.
  if (!loaded) fileNameField_->setText(QFileInfo(controller_.fileName()).fileName());
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  // Only a close the controller allows writes the frame, as "x y width height", the string the
  // constructor reads back.
  if (controller_.windowShouldClose()) {
    const QRect frame = geometry();
    controller_.preferences().setWindowPosition(QStringLiteral("%1 %2 %3 %4")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height()));
    event->accept();
  } else {
    // An ignored event keeps the window open; WA_DeleteOnClose deletes the window only after an
    // accepted close.
    event->ignore();
  }
}

}  // namespace tagwr::app
