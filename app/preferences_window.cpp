/*
 * The preferences dialog builds five tabs of widgets, copies a PreferencesForm from the controller
 * into them, and turns the widgets back into a form to save when the dialog closes. Check boxes
 * that store one boolean key are made from windowCheckBoxes() and kept in mCheckBoxes by key;
 * every other control is its own member. Values go controller.loadPreferences → showForm →
 * widgets, and done → form() → controller.savePreferences. Any check box or radio that is toggled
 * reruns updateEnabling, which rebuilds the form and hands it to enablingFor. Defaults sets are
 * saved one at a time, when the set menu switches sets and when the dialog closes.
 */
#include "app/preferences_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controls/drag_image_view.h"
#include "app/dialogs.h"
#include "app/genre_table_models.h"
#include "app/preferences_controller.h"
#include "support/log.h"

namespace tagwr::app {
namespace {

// The controller name written in every failure log line of this window, so these failures are
// logged under the controller's name.
constexpr const char* kControllerName = "PreferencesController";

// The keys are Latin-1 C strings; this turns them into the QString keys that mCheckBoxes and
// PreferencesForm::checks use.
QString key(const char* text) { return QString::fromLatin1(text); }

// The filter of the file dialog that "Add..." opens for the default picture.
const QString kPictureFilter = QStringLiteral("Pictures (*.jpg *.jpeg *.gif *.png *.tif *.tiff)");

// The labels and objectNames of the defaults set's text fields, by DefaultField.
struct DefaultFieldControl {
  const char* label;
  // For example, "Encoded by" has the stem "Encoder", so its widgets are named
  // mUseDefaultEncoderCheckBox and mDefaultEncoderTextField.
  const char* name;  // objectName stem: mUseDefault<name>CheckBox, mDefault<name>TextField
};
// Entry i is read with static_cast<DefaultField>(i), and texts[i] of a DefaultsSet is the same
// field, so the entries must stay in DefaultField order with exactly kDefaultTextFieldCount rows.
constexpr DefaultFieldControl kDefaultFieldControls[kDefaultTextFieldCount] = {
    {"Title", "Title"},
    {"Album", "Album"},
    {"Artist", "Artist"},
    {"Comment", "Comment"},
    {"Composer", "Composer"},
    {"Copyright", "Copyright"},
    {"Encoded by", "Encoder"},
    {"Genre", "Genre"},
    {"Track", "Track"},
    {"Of tracks", "Tracks"},
    {"Orig. artist", "OrigArtist"},
    {"URL", "Url"},
    {"Year", "Year"},
};

// Makes a titled group box with an objectName. The box has no parent until a layout places it.
QGroupBox* group(const QString& objectName, const QString& title) {
  auto* box = new QGroupBox(title);
  box->setObjectName(objectName);
  return box;
}

}  // namespace

// Builds every widget straight away, but no values are loaded here; showWindow calls
// loadPreferences before each showing.
PreferencesWindow::PreferencesWindow(PreferencesController& controller, QWidget* parent)
    : QDialog(parent), m_controller(controller) {
  setObjectName(QStringLiteral("preferencesWindow"));
  setWindowTitle(QStringLiteral("Tagwright Preferences"));
  buildWindow();
}

PreferencesWindow::~PreferencesWindow() = default;

// Keeps one dialog for the whole application. The QPointer becomes null once the dialog is
// deleted, so the next open builds a new one. It returns nullptr only when construction throws.
// When loading fails, it alerts the user and returns the dialog unshown. Any other exception is
// logged and the current pointer is returned.
PreferencesWindow* PreferencesWindow::showWindow(PreferencesController& controller) {
  static QPointer<PreferencesWindow> window;
  try {
    if (window.isNull()) {
      try {
        window = new PreferencesWindow(controller);
      } catch (const std::exception& failure) {
        logOperationFailure(kControllerName, "sw", failure);
        controller.dialogs().tell(
            QStringLiteral("Prefernces failed"),
            QStringLiteral("Could not create the preferences (see tagwr.log for more details)."));
        return nullptr;
      }
    }
    // The values are read again on every open, so changes made elsewhere since the last showing,
    // such as a defaults set chosen from the menu, are shown.
    if (!window->loadPreferences()) {
      controller.dialogs().tell(
          QStringLiteral("Prefernces failed"),
          QStringLiteral("Could not load the preferences (see tagwr.log for more details)."));
      return window;
    }
    window->show();
    window->raise();
    window->activateWindow();
  } catch (const std::exception& failure) {
    logOperationFailure(kControllerName, "sw", failure);
  }
  return window;
}

// ---- Layout --------------------------------------------------------------------

QCheckBox* PreferencesWindow::newCheckBox(const QString& objectName, const QString& label) {
  // Every check box made here reruns updateEnabling on each toggle. This includes boxes that have
  // no dependents, because enablingFor always looks at the whole form.
  auto* box = new QCheckBox(label);
  box->setObjectName(objectName);
  connect(box, &QCheckBox::toggled, this, &PreferencesWindow::updateEnabling);
  return box;
}

// Returns nullptr for a key that windowCheckBoxes() does not list, because that is QMap::value's
// default. The tab builders use the result without checking, so they must only ask for listed
// keys.
QCheckBox* PreferencesWindow::checkBox(const char* name) { return mCheckBoxes.value(key(name)); }

void PreferencesWindow::buildWindow() {
  // The mapped check boxes must exist before the tab builders run, because those builders fetch
  // them by key through checkBox().
  for (const CheckBoxKey& entry : windowCheckBoxes()) {
    mCheckBoxes.insert(key(entry.key), newCheckBox(QString::fromLatin1(entry.objectName),
                                                   QString::fromLatin1(entry.label)));
  }

  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("mPreferencesTabView"));
  tabs->addTab(buildGeneralTab(), QStringLiteral("General"));
  tabs->addTab(buildSavingTab(), QStringLiteral("Updating"));
  tabs->addTab(buildDefaultsTab(), QStringLiteral("Defaults"));
  tabs->addTab(buildGenresTab(), QStringLiteral("Genres"));
  tabs->addTab(buildFileNamesTab(), QStringLiteral("File names"));

  auto* clearLists = new QPushButton(QStringLiteral("Clear Previous Entries"));
  clearLists->setObjectName(QStringLiteral("mClearQuickListsButton"));
  clearLists->setToolTip(QStringLiteral("Remove the lists of previous entries of every field"));
  // Clearing the quick lists acts on the store at once and does not wait for the dialog to close.
  connect(clearLists, &QPushButton::clicked, this, [this] { m_controller.clearQuickLists(); });

  auto* reset = new QToolButton;
  reset->setObjectName(QStringLiteral("mResetButton"));
  reset->setText(QStringLiteral("Reset"));
  reset->setPopupMode(QToolButton::InstantPopup);
  auto* resetMenu = new QMenu(reset);
  resetMenu->setObjectName(QStringLiteral("mResetMenu"));
  QAction* resetAll = resetMenu->addAction(QStringLiteral("Reset preferences to defaults"));
  resetAll->setObjectName(QStringLiteral("mResetPreferencesAction"));
  connect(resetAll, &QAction::triggered, this, &PreferencesWindow::resetPreferences);
  QAction* resetWindows =
      resetMenu->addAction(QStringLiteral("Reset windows disabled by 'Do not show again'"));
  resetWindows->setObjectName(QStringLiteral("mResetWindowsAction"));
  // A failure here is logged with the operation tag "rmis" and does not propagate out of the slot.
  connect(resetWindows, &QAction::triggered, this, [this] {
    try {
      m_controller.resetDisabledWindows();
    } catch (const std::exception& failure) {
      logOperationFailure(kControllerName, "rmis", failure);
    }
  });
  reset->setMenu(resetMenu);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  buttons->setObjectName(QStringLiteral("mCloseButtonBox"));
  buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("mCloseButton"));
  // The Close button emits rejected, which is connected to accept. Escape and the title-bar close
  // call reject instead. Every one of these routes ends in the overridden done(), so closing the
  // dialog in any way saves the values.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(clearLists);
  bottom->addWidget(reset);
  bottom->addStretch();
  bottom->addWidget(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addLayout(bottom);
}

QWidget* PreferencesWindow::buildGeneralTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("mGeneralTab"));

  auto* copying =
      group(QStringLiteral("mCopyGroup"), QStringLiteral("Loading and pasting tag data"));
  auto* copyLayout = new QGridLayout(copying);
  copyLayout->addWidget(checkBox(keys::kCopyTitle), 0, 0);
  copyLayout->addWidget(checkBox(keys::kCopyTrack), 0, 1);
  copyLayout->addWidget(checkBox(keys::kCopyComposer), 1, 0);
  copyLayout->addWidget(checkBox(keys::kCopyOriginalArtist), 1, 1);
  copyLayout->addWidget(checkBox(keys::kLoadFullTagData), 2, 0, 1, 2);
  copyLayout->addWidget(checkBox(keys::kSetGroupChecks), 3, 0, 1, 2);
  // Replaces the label that windowCheckBoxes() gave this box when it was created.
  checkBox(keys::kLoadFullTagData)
      ->setText(QStringLiteral("Load all the tag data even if the copy boxes are not set"));

  auto* windows = group(QStringLiteral("mWindowsGroup"), QStringLiteral("Windows"));
  auto* windowLayout = new QVBoxLayout(windows);
  for (const char* name :
       {keys::kShowOpenFile, keys::kMultipleWindows, keys::kSaveWindowPosition,
        keys::kAlwaysShowPicture, keys::kShowQuickLists, keys::kShowPlayControls, keys::kShowTrack,
        keys::kSortByTrack, keys::kAddPictureToEnd, keys::kOpenDroppedInGroup}) {
    windowLayout->addWidget(checkBox(name));
  }
  // The tooltip and label set here replace the ones from windowCheckBoxes().
  checkBox(keys::kMultipleWindows)
      ->setToolTip(
          QStringLiteral("This option will not take effect until the edit window is closed"));
  checkBox(keys::kMultipleWindows)->setText(QStringLiteral("Edit each track in its own window"));

  auto* reading = group(QStringLiteral("mReadingGroup"), QStringLiteral("Reading tracks"));
  auto* readingLayout = new QVBoxLayout(reading);
  for (const char* name : {keys::kAllowUnicode, keys::kIgnoreAiffCorruption, keys::kVbrMode}) {
    readingLayout->addWidget(checkBox(name));
  }
  checkBox(keys::kIgnoreAiffCorruption)
      ->setText(QStringLiteral("Ignore corruption or chunk issues within AIFF files"));
  checkBox(keys::kIgnoreAiffCorruption)
      ->setToolTip(QString::fromLatin1(
          "Ignore corruption or chunk issues within AIFF files and just process the sound data if "
          "issues are found"));

  checkBox(keys::kVbrMode)
      ->setToolTip(QStringLiteral(
          "Stop walking a VBR stream after 1000 frames and estimate the rest; off counts every "
          "frame"));

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(copying);
  layout->addWidget(windows);
  layout->addWidget(reading);
  layout->addStretch();
  return page;
}

QWidget* PreferencesWindow::buildSavingTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("mUpdatingTab"));

  // These two boxes are not in mCheckBoxes because they store a replace type (1 when on, 2 when
  // off) rather than a boolean key. They are still made with newCheckBox, so toggling them reruns
  // updateEnabling.
  mKeepValidFieldsCheckBox = newCheckBox(QStringLiteral("mKeepValidFieldsCheckBox"),
                                         QStringLiteral("Keep only the valid ID3 fields"));
  mGroupKeepValidFieldsCheckBox = newCheckBox(QStringLiteral("mGroupKeepValidFieldsCheckBox"),
                                              QStringLiteral("Keep only the valid ID3 fields"));
  mVersionPopUpButton = new QComboBox;
  mVersionPopUpButton->setObjectName(QStringLiteral("mVersionPopUpButton"));

  auto* single = group(QStringLiteral("mSingleUpdateGroup"), QStringLiteral("Updating a track"));
  auto* singleLayout = new QGridLayout(single);
  // The replace box spans both columns. The keep-valid box sits indented beneath it and is enabled
  // only while the replace box is off.
  singleLayout->addWidget(checkBox(keys::kReplaceTag), 0, 0, 1, 2);
  auto* indented = new QHBoxLayout;
  indented->addSpacing(24);
  indented->addWidget(mKeepValidFieldsCheckBox);
  singleLayout->addLayout(indented, 1, 0, 1, 2);
  // The six boxes below fill rows 2 to 7, which leaves row at 8 for the version label and menu.
  int row = 2;
  for (const char* name : {keys::kMoveToTrash, keys::kCloseWindow, keys::kRemoveApeTag,
                           keys::kCopyFileTimes, keys::kTrimWhitespace, keys::kSetFileIcon}) {
    singleLayout->addWidget(checkBox(name), row++, 0, 1, 2);
  }
  auto* versionLabel = new QLabel(QStringLiteral("ID3v2 version to write:"));
  versionLabel->setObjectName(QStringLiteral("mVersionLabel"));
  singleLayout->addWidget(versionLabel, row, 0);
  singleLayout->addWidget(mVersionPopUpButton, row, 1, Qt::AlignLeft);

  auto* renaming = group(QStringLiteral("mRenameGroup"), QStringLiteral("Renaming"));
  auto* renameLayout = new QVBoxLayout(renaming);
  renameLayout->addWidget(checkBox(keys::kRenameUpdatedFile));
  // The three rename options are indented under "rename updated file", and updateEnabling enables
  // them only while that box is on.
  for (const char* name : {keys::kAddTrackNumber, keys::kDateTracks, keys::kUtf8TrackNames}) {
    auto* line = new QHBoxLayout;
    line->addSpacing(24);
    line->addWidget(checkBox(name));
    renameLayout->addLayout(line);
  }
  renameLayout->addWidget(checkBox(keys::kCreateFolder));

  auto* groupEditor = group(QStringLiteral("mGroupUpdateGroup"), QStringLiteral("Group editor"));
  auto* groupLayout = new QVBoxLayout(groupEditor);
  groupLayout->addWidget(checkBox(keys::kReplaceTagDataInGroup));
  auto* groupIndented = new QHBoxLayout;
  groupIndented->addSpacing(24);
  groupIndented->addWidget(mGroupKeepValidFieldsCheckBox);
  groupLayout->addLayout(groupIndented);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(single);
  layout->addWidget(renaming);
  layout->addWidget(groupEditor);
  layout->addStretch();
  return page;
}

QWidget* PreferencesWindow::buildDefaultsTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("mDefaultsTab"));

  mDefaultsSetPopUpButton = new QComboBox;
  mDefaultsSetPopUpButton->setObjectName(QStringLiteral("mDefaultsSetPopUpButton"));
  // If a set's title throws, the failure is logged with "dttfca" and the menu keeps the sets added
  // before it.
  try {
    for (int i = 0; i < kDefaultsSetCount; ++i) {
      mDefaultsSetPopUpButton->addItem(defaultsSetTitle(i), i);
    }
  } catch (const std::exception& failure) {
    logOperationFailure(kControllerName, "dttfca", failure);
  }
  // activated is emitted only on a user's choice, not on setCurrentIndex. So when showForm or
  // chooseDefaultsSet sets the index, chooseDefaultsSet is not called again.
  connect(mDefaultsSetPopUpButton, &QComboBox::activated, this,
          &PreferencesWindow::chooseDefaultsSet);
  auto* loadFromTrack = new QPushButton(QStringLiteral("Load from Track..."));
  loadFromTrack->setObjectName(QStringLiteral("mLoadDefaultsButton"));
  connect(loadFromTrack, &QPushButton::clicked, this, &PreferencesWindow::loadDefaultsFromTrack);
  auto* setLabel = new QLabel(QStringLiteral("Defaults set:"));
  setLabel->setObjectName(QStringLiteral("mDefaultsSetLabel"));
  auto* top = new QHBoxLayout;
  top->addWidget(setLabel);
  top->addWidget(mDefaultsSetPopUpButton);
  top->addStretch();
  top->addWidget(loadFromTrack);

  auto* fields = group(QStringLiteral("mDefaultFieldsGroup"), QStringLiteral("Values to apply"));
  auto* grid = new QGridLayout(fields);
  int leftRow = 0;
  int rightRow = 0;
  // Each text field gets a use box and a value widget. Both are stored in arrays indexed by field
  // number, which lets showDefaults and shownDefaults walk the fields in one loop.
  for (int i = 0; i < kDefaultTextFieldCount; ++i) {
    const DefaultFieldControl& control = kDefaultFieldControls[i];
    auto* use = new QCheckBox(QString::fromLatin1(control.label));
    use->setObjectName(QStringLiteral("mUseDefault%1CheckBox").arg(control.name));
    mUseDefaultCheckBoxes[i] = use;
    QWidget* value = nullptr;
    const auto field = static_cast<DefaultField>(i);
    if (field == DefaultField::kComment) {
      mDefaultCommentTextView = new QPlainTextEdit;
      mDefaultCommentTextView->setFixedHeight(52);
      value = mDefaultCommentTextView;
      value->setObjectName(QStringLiteral("mDefaultCommentTextView"));
    } else if (field == DefaultField::kGenre) {
      // The genre field is an editable combo box. NoInsert keeps typed text out of the list, and
      // showForm fills the list.
      mDefaultGenreComboBox = new QComboBox;
      mDefaultGenreComboBox->setEditable(true);
      mDefaultGenreComboBox->setInsertPolicy(QComboBox::NoInsert);
      mDefaultGenreComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      mDefaultGenreComboBox->setMinimumContentsLength(8);
      value = mDefaultGenreComboBox;
      value->setObjectName(QStringLiteral("mDefaultGenreComboBox"));
    } else {
      value = new QLineEdit;
      value->setObjectName(QStringLiteral("mDefault%1TextField").arg(control.name));
    }
    value->setMinimumWidth(130);
    mDefaultValueFields[i] = value;
    // Two columns of label and value: the short fields go to the right.
    const bool right = field == DefaultField::kTrack || field == DefaultField::kTracks ||
                       field == DefaultField::kYear || field == DefaultField::kGenre ||
                       field == DefaultField::kUrl || field == DefaultField::kEncodedBy;
    const int row = right ? rightRow++ : leftRow++;
    grid->addWidget(use, row, right ? 2 : 0);
    grid->addWidget(value, row, right ? 3 : 1);
  }
  mUseDefaultCompilationCheckBox = new QCheckBox(QStringLiteral("Compilation"));
  mUseDefaultCompilationCheckBox->setObjectName(QStringLiteral("mUseDefaultCompilationCheckBox"));
  mDefaultCompilationCheckBox = new QCheckBox(QStringLiteral("Yes"));
  mDefaultCompilationCheckBox->setObjectName(QStringLiteral("mDefaultCompilationCheckBox"));
  // Row 6 is the first free row of the right column only as long as exactly six fields go to the
  // right.
  grid->addWidget(mUseDefaultCompilationCheckBox, 6, 2);
  grid->addWidget(mDefaultCompilationCheckBox, 6, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  auto* picture = group(QStringLiteral("mDefaultPictureGroup"), QStringLiteral("Picture"));
  auto* pictureLayout = new QVBoxLayout(picture);
  mUseDefaultPictureCheckBox = new QCheckBox(QStringLiteral("Use this picture"));
  mUseDefaultPictureCheckBox->setObjectName(QStringLiteral("mUseDefaultPictureCheckBox"));
  // Takes dropped picture files with type checking, asking before a GIF or
  // TIFF picture is converted to PNG.
  mDefaultPictureImageView = new DragImageView;
  mDefaultPictureImageView->setObjectName(QStringLiteral("mDefaultPictureImageView"));
  mDefaultPictureImageView->setFixedSize(128, 128);
  mDefaultPictureImageView->setDrawBorder(true);
  mDefaultPictureImageView->setAllowedImageTypes(applicationPictureExtensions());
  mDefaultPictureImageView->setAskUserForImageConversion(true);
  mDefaultPictureImageView->setAction(askImageConversionWith(m_controller.dialogs(), this));
  auto* addPicture = new QPushButton(QStringLiteral("Add..."));
  addPicture->setObjectName(QStringLiteral("mAddDefaultPictureButton"));
  connect(addPicture, &QPushButton::clicked, this, &PreferencesWindow::addDefaultPicture);
  auto* removePicture = new QPushButton(QStringLiteral("Remove"));
  removePicture->setObjectName(QStringLiteral("mRemoveDefaultPictureButton"));
  // This only empties the view. The picture file is deleted when the set is next saved with an
  // empty picture, on a set switch or on close.
  connect(removePicture, &QPushButton::clicked, mDefaultPictureImageView,
          &DragImageView::removeImage);
  auto* pictureButtons = new QHBoxLayout;
  pictureButtons->addWidget(addPicture);
  pictureButtons->addWidget(removePicture);
  pictureLayout->addWidget(mUseDefaultPictureCheckBox);
  pictureLayout->addWidget(mDefaultPictureImageView, 0, Qt::AlignHCenter);
  pictureLayout->addLayout(pictureButtons);
  pictureLayout->addStretch();

  auto* applying = group(QStringLiteral("mApplyingGroup"), QStringLiteral("Applying the defaults"));
  auto* applyLayout = new QGridLayout(applying);
  mReplaceWithDefaultImageCheckBox =
      newCheckBox(QStringLiteral("mReplaceWithDefaultImageCheckBox"),
                  QStringLiteral("Replace all existing images with the default image"));
  mReplaceWithDefaultImageCheckBox->setToolTip(QStringLiteral(
      "Replace all existing images with the default image (if no image is present then remove "
      "all images)"));
  mApplyDefaultsToV1CheckBox = newCheckBox(QStringLiteral("mApplyDefaultsToV1CheckBox"),
                                           QStringLiteral("Also apply the defaults to V1 tags"));
  mRemoveAllDataCheckBox =
      newCheckBox(QStringLiteral("mRemoveAllDataCheckBox"),
                  QStringLiteral("Remove all existing tag data and replace it with the defaults"));
  mKeepImagesCheckBox =
      newCheckBox(QStringLiteral("mKeepImagesCheckBox"), QStringLiteral("Keep images"));
  mUseFileNameCheckBox =
      newCheckBox(QStringLiteral("mUseFileNameCheckBox"), QStringLiteral("Use file name"));
  mShowDefaultsButtonCheckBox =
      newCheckBox(QStringLiteral("mShowDefaultsButtonCheckBox"),
                  QStringLiteral("Show the apply defaults button in the edit windows"));
  applyLayout->addWidget(mReplaceWithDefaultImageCheckBox, 0, 0, 1, 3);
  applyLayout->addWidget(mApplyDefaultsToV1CheckBox, 1, 0, 1, 3);
  applyLayout->addWidget(mRemoveAllDataCheckBox, 2, 0, 1, 3);
  // A 24-pixel spacer in column 0 indents the two remove-all-data options. updateEnabling enables
  // them only while "Remove all existing tag data" is on.
  applyLayout->addItem(new QSpacerItem(24, 1), 3, 0);
  applyLayout->addWidget(mKeepImagesCheckBox, 3, 1);
  applyLayout->addWidget(mUseFileNameCheckBox, 3, 2);
  applyLayout->addWidget(mShowDefaultsButtonCheckBox, 4, 0, 1, 3);
  applyLayout->setColumnStretch(2, 1);

  auto* middle = new QHBoxLayout;
  middle->addWidget(fields, 1);
  middle->addWidget(picture);

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top);
  layout->addLayout(middle);
  layout->addWidget(applying);
  layout->addStretch();
  return page;
}

QWidget* PreferencesWindow::buildGenresTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("mGenresTab"));

  m_pGenreModel = new GenreTableModel(this);
  m_pGenreModel->setObjectName(QStringLiteral("mGenreTableModel"));
  mGenreTableView = new QTableView;
  mGenreTableView->setObjectName(QStringLiteral("mGenreTableView"));
  mGenreTableView->setModel(m_pGenreModel);
  mGenreTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The ID3v1 table cannot be edited in place. A double-click instead toggles the on/off flag of
  // every selected row.
  mGenreTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mGenreTableView->verticalHeader()->hide();
  mGenreTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  mGenreTableView->horizontalHeader()->setStretchLastSection(true);
  mGenreTableView->verticalHeader()->setDefaultSectionSize(22);
  connect(mGenreTableView, &QTableView::doubleClicked, this,
          &PreferencesWindow::toggleSelectedGenres);

  m_pUserGenreModel = new UserGenreTableModel(this);
  m_pUserGenreModel->setObjectName(QStringLiteral("mUserGenreTableModel"));
  mUserGenreTableView = new QTableView;
  mUserGenreTableView->setObjectName(QStringLiteral("mUserGenreTableView"));
  mUserGenreTableView->setModel(m_pUserGenreModel);
  mUserGenreTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
  mUserGenreTableView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                       QAbstractItemView::EditKeyPressed);
  mUserGenreTableView->setDragDropMode(QAbstractItemView::DragDrop);
  mUserGenreTableView->setDragEnabled(true);
  mUserGenreTableView->setAcceptDrops(true);
  mUserGenreTableView->setDropIndicatorShown(true);
  mUserGenreTableView->setDefaultDropAction(Qt::MoveAction);
  mUserGenreTableView->verticalHeader()->hide();
  // Column 0 holds each row's number as text, so only the genre name column is shown.
  mUserGenreTableView->hideColumn(0);
  mUserGenreTableView->horizontalHeader()->setStretchLastSection(true);
  mUserGenreTableView->verticalHeader()->setDefaultSectionSize(22);
  // The filter catches double-clicks on the empty area below the rows (see eventFilter).
  mUserGenreTableView->viewport()->installEventFilter(this);
  // After a drag moves rows, the model reports their new positions, and the moved rows are
  // selected again.
  connect(m_pUserGenreModel, &UserGenreTableModel::rowsDropped, this,
          &PreferencesWindow::selectUserGenreRows);
  // When the current row changes, the model removes its empty rows but keeps the new current one,
  // or removes all of them when there is none (keep is -1).
  connect(mUserGenreTableView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            const int keep = current.isValid() ? current.row() : -1;
            // After the view has finished moving its selection.
            QTimer::singleShot(0, this, [this, keep] {
              if (m_pUserGenreModel->rowCount() > keep) m_pUserGenreModel->removeEmptyRows(keep);
            });
          });

  auto* add = new QToolButton;
  add->setObjectName(QStringLiteral("mAddUserGenreButton"));
  add->setText(QStringLiteral("+"));
  add->setToolTip(QStringLiteral("Add a genre"));
  connect(add, &QToolButton::clicked, this, &PreferencesWindow::addUserGenre);
  auto* remove = new QToolButton;
  remove->setObjectName(QStringLiteral("mRemoveUserGenreButton"));
  remove->setText(QStringLiteral("\u2212"));
  remove->setToolTip(QStringLiteral("Remove the selected genres"));
  connect(remove, &QToolButton::clicked, this, &PreferencesWindow::removeSelectedUserGenres);
  auto* iTunes = new QPushButton(QStringLiteral("Add iTunes Genres"));
  iTunes->setObjectName(QStringLiteral("mAddITunesGenresButton"));
  connect(iTunes, &QPushButton::clicked, this, [this] { m_pUserGenreModel->addITunesGenres(); });
  auto* userButtons = new QHBoxLayout;
  userButtons->addWidget(add);
  userButtons->addWidget(remove);
  userButtons->addStretch();
  userButtons->addWidget(iTunes);

  auto* v1 = group(QStringLiteral("mGenreGroup"), QStringLiteral("ID3v1 genres"));
  auto* v1Layout = new QVBoxLayout(v1);
  auto* v1Note = new QLabel(QStringLiteral("Double-click to show or hide a genre."));
  v1Note->setObjectName(QStringLiteral("mGenreNoteLabel"));
  v1Layout->addWidget(mGenreTableView);
  v1Layout->addWidget(v1Note);

  auto* user = group(QStringLiteral("mUserGenreGroup"), QStringLiteral("ID3v2 genres of your own"));
  auto* userLayout = new QVBoxLayout(user);
  mReplaceV2GenreListCheckBox =
      newCheckBox(QStringLiteral("mReplaceV2GenreListCheckBox"),
                  QStringLiteral("Use only these genres in the V2 genre list"));
  userLayout->addWidget(mUserGenreTableView);
  userLayout->addLayout(userButtons);
  userLayout->addWidget(mReplaceV2GenreListCheckBox);

  auto* layout = new QHBoxLayout(page);
  layout->addWidget(v1);
  layout->addWidget(user);
  return page;
}

QWidget* PreferencesWindow::buildFileNamesTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("mFileNamesTab"));
  const QString placeholders = QStringLiteral("%A artist, %L album, %T title, %N track, %Y year");

  // Every radio reruns updateEnabling, so each custom format field is enabled only while its
  // "Custom format:" radio is checked. Each pair sits in its own QButtonGroup and so excludes only
  // its partner.
  auto makeRadio = [this](const QString& name, const QString& label) {
    auto* radio = new QRadioButton(label);
    radio->setObjectName(name);
    connect(radio, &QRadioButton::toggled, this, &PreferencesWindow::updateEnabling);
    return radio;
  };

  auto* from = group(QStringLiteral("mFromFileNameGroup"),
                     QStringLiteral("Taking the title and other fields from a file name"));
  mFromFileNameFixedRadio = makeRadio(QStringLiteral("mFromFileNameFixedRadio"),
                                      QStringLiteral("Track number and title"));
  mFromFileNameCustomRadio =
      makeRadio(QStringLiteral("mFromFileNameCustomRadio"), QStringLiteral("Custom format:"));
  mFromFileNameFormatTextField = new QLineEdit;
  mFromFileNameFormatTextField->setObjectName(QStringLiteral("mFromFileNameFormatTextField"));
  mFromFileNameFormatTextField->setPlaceholderText(placeholders);
  auto* fromGroup = new QButtonGroup(from);
  fromGroup->setObjectName(QStringLiteral("mFromFileNameButtonGroup"));
  fromGroup->addButton(mFromFileNameFixedRadio);
  fromGroup->addButton(mFromFileNameCustomRadio);
  auto* fromLayout = new QGridLayout(from);
  fromLayout->addWidget(mFromFileNameFixedRadio, 0, 0, 1, 2);
  fromLayout->addWidget(mFromFileNameCustomRadio, 1, 0);
  fromLayout->addWidget(mFromFileNameFormatTextField, 1, 1);

  auto* to = group(QStringLiteral("mToFileNameGroup"), QStringLiteral("Renaming a file"));
  mToFileNameFixedRadio = makeRadio(QStringLiteral("mToFileNameFixedRadio"),
                                    QStringLiteral("Track number-Track title"));
  mToFileNameCustomRadio =
      makeRadio(QStringLiteral("mToFileNameCustomRadio"), QStringLiteral("Custom format:"));
  mToFileNameFormatTextField = new QLineEdit;
  mToFileNameFormatTextField->setObjectName(QStringLiteral("mToFileNameFormatTextField"));
  mToFileNameFormatTextField->setPlaceholderText(placeholders);
  auto* toGroup = new QButtonGroup(to);
  toGroup->setObjectName(QStringLiteral("mToFileNameButtonGroup"));
  toGroup->addButton(mToFileNameFixedRadio);
  toGroup->addButton(mToFileNameCustomRadio);
  auto* toLayout = new QGridLayout(to);
  toLayout->addWidget(mToFileNameFixedRadio, 0, 0, 1, 2);
  toLayout->addWidget(mToFileNameCustomRadio, 1, 0);
  toLayout->addWidget(mToFileNameFormatTextField, 1, 1);
  auto* toNote = new QLabel(QStringLiteral("The extension is added to the name."));
  toNote->setObjectName(QStringLiteral("mToFileNameNoteLabel"));
  toLayout->addWidget(toNote, 2, 1);

  auto* editor = group(QStringLiteral("mEditorStyleGroup"), QStringLiteral("Edit window"));
  auto* editorLayout = new QVBoxLayout(editor);
  // The index of each style is the editorStyle value it stands for: 0 side panels, 1 large window,
  // 2 small window.
  const char* styles[] = {"Picture and lyrics in side panels",
                          "Large window with picture and lyrics in their own tabs",
                          "Small window with picture and lyrics as tabs under the V2 tag"};
  auto* styleGroup = new QButtonGroup(editor);
  styleGroup->setObjectName(QStringLiteral("mEditorStyleButtonGroup"));
  for (int i = 0; i < 3; ++i) {
    mEditorStyleRadios[i] =
        makeRadio(QStringLiteral("mEditorStyleRadio%1").arg(i), QString::fromLatin1(styles[i]));
    styleGroup->addButton(mEditorStyleRadios[i]);
    editorLayout->addWidget(mEditorStyleRadios[i]);
  }
  mShowUserTabCheckBox = newCheckBox(QStringLiteral("mShowUserTabCheckBox"),
                                     QStringLiteral("Show the user-defined text fields tab"));
  editorLayout->addWidget(mShowUserTabCheckBox);

  auto* folders = group(QStringLiteral("mDefaultPathGroup"), QStringLiteral("Folders"));
  auto* folderLayout = new QHBoxLayout(folders);
  auto* pathLabel = new QLabel(QStringLiteral("Open and save panels start in:"));
  pathLabel->setObjectName(QStringLiteral("mDefaultPathLabel"));
  mDefaultPathTextField = new QLineEdit;
  mDefaultPathTextField->setObjectName(QStringLiteral("mDefaultPathTextField"));
  mDefaultPathTextField->setPlaceholderText(QStringLiteral("the last folder used"));
  auto* choosePath = new QPushButton(QStringLiteral("Choose..."));
  choosePath->setObjectName(QStringLiteral("mChooseDefaultPathButton"));
  connect(choosePath, &QPushButton::clicked, this, &PreferencesWindow::chooseDefaultPath);
  folderLayout->addWidget(pathLabel);
  folderLayout->addWidget(mDefaultPathTextField, 1);
  folderLayout->addWidget(choosePath);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(from);
  layout->addWidget(to);
  layout->addWidget(editor);
  layout->addWidget(folders);
  layout->addStretch();
  return page;
}

// ---- Values ----------------------------------------------------------------------

bool PreferencesWindow::loadPreferences() {
  const std::optional<PreferencesForm> values = m_controller.loadPreferences();
  if (!values) return false;
  showForm(*values);
  return true;
}

void PreferencesWindow::showForm(const PreferencesForm& values) {
  // m_bLoading makes updateEnabling return at once, instead of rebuilding the whole form for each
  // setChecked below. It runs once at the end.
  m_bLoading = true;
  for (auto it = mCheckBoxes.begin(); it != mCheckBoxes.end(); ++it) {
    // A key that the form does not carry shows as unchecked, because QMap::value returns false for
    // it.
    it.value()->setChecked(values.checks.value(it.key()));
  }
  mKeepValidFieldsCheckBox->setChecked(values.keepValidFieldsOnly);
  mGroupKeepValidFieldsCheckBox->setChecked(values.groupKeepValidFieldsOnly);
  // The version menu is cleared and refilled on each load, so versionIndex must be 0 to 2.
  mVersionPopUpButton->clear();
  mVersionPopUpButton->addItems(versionMenuTitles());
  mVersionPopUpButton->setCurrentIndex(values.versionIndex);

  // The genre list is filled before showDefaults, so the set's genre text set afterwards is the
  // one left showing.
  mDefaultGenreComboBox->clear();
  mDefaultGenreComboBox->addItems(alphabeticalGenres());
  // Records which set the shown fields belong to; chooseDefaultsSet saves the fields under this
  // index before it shows another set.
  m_nDefaultsIndex = values.defaultsIndex;
  mDefaultsSetPopUpButton->setCurrentIndex(values.defaultsIndex);
  showDefaults(values.defaults);
  mReplaceWithDefaultImageCheckBox->setChecked(values.replaceWithDefaultImage);
  mApplyDefaultsToV1CheckBox->setChecked(values.applyDefaultsToV1);
  mRemoveAllDataCheckBox->setChecked(values.removeAllData);
  mKeepImagesCheckBox->setChecked(values.removeAllDataKeepImages);
  mUseFileNameCheckBox->setChecked(values.removeAllDataUseFileName);
  mShowDefaultsButtonCheckBox->setChecked(values.showDefaultsButton);

  m_pGenreModel->setRows(values.genres);
  m_pUserGenreModel->setRows(values.userGenres);
  mReplaceV2GenreListCheckBox->setChecked(values.replaceV2GenreList);

  (values.fromFileNameFormatType == 1 ? mFromFileNameCustomRadio : mFromFileNameFixedRadio)
      ->setChecked(true);
  mFromFileNameFormatTextField->setText(values.fromFileNameFormat);
  (values.toFileNameFormatType == 1 ? mToFileNameCustomRadio : mToFileNameFixedRadio)
      ->setChecked(true);
  mToFileNameFormatTextField->setText(values.toFileNameFormat);
  // editorStyle indexes the array directly, so it must be 0, 1 or 2.
  mEditorStyleRadios[values.editorStyle]->setChecked(true);
  mShowUserTabCheckBox->setChecked(values.showUserTab);
  mDefaultPathTextField->setText(values.defaultPath);
  m_bLoading = false;
  updateEnabling();
}

// Reads every widget into a fresh form. Both saving and updateEnabling use it, so enabling always
// follows exactly what would be saved.
PreferencesForm PreferencesWindow::form() const {
  PreferencesForm values;
  for (auto it = mCheckBoxes.begin(); it != mCheckBoxes.end(); ++it) {
    values.checks[it.key()] = it.value()->isChecked();
  }
  values.keepValidFieldsOnly = mKeepValidFieldsCheckBox->isChecked();
  values.groupKeepValidFieldsOnly = mGroupKeepValidFieldsCheckBox->isChecked();
  // currentIndex is -1 while the menu is empty, before the first load, and that is clamped to 0,
  // the automatic version.
  values.versionIndex = std::max(0, mVersionPopUpButton->currentIndex());

  values.defaultsIndex = m_nDefaultsIndex;
  values.defaults = shownDefaults();
  values.replaceWithDefaultImage = mReplaceWithDefaultImageCheckBox->isChecked();
  values.applyDefaultsToV1 = mApplyDefaultsToV1CheckBox->isChecked();
  values.removeAllData = mRemoveAllDataCheckBox->isChecked();
  values.removeAllDataKeepImages = mKeepImagesCheckBox->isChecked();
  values.removeAllDataUseFileName = mUseFileNameCheckBox->isChecked();
  values.showDefaultsButton = mShowDefaultsButtonCheckBox->isChecked();

  values.genres = m_pGenreModel->rows();
  values.userGenres = m_pUserGenreModel->rows();
  values.replaceV2GenreList = mReplaceV2GenreListCheckBox->isChecked();

  values.fromFileNameFormatType = mFromFileNameCustomRadio->isChecked() ? 1 : 0;
  values.fromFileNameFormat = mFromFileNameFormatTextField->text();
  values.toFileNameFormatType = mToFileNameCustomRadio->isChecked() ? 1 : 0;
  values.toFileNameFormat = mToFileNameFormatTextField->text();
  // Stays 0 when no style radio is checked, as before the first load.
  values.editorStyle = 0;
  for (int i = 0; i < 3; ++i) {
    if (mEditorStyleRadios[i]->isChecked()) values.editorStyle = i;
  }
  values.showUserTab = mShowUserTabCheckBox->isChecked();
  values.defaultPath = mDefaultPathTextField->text();
  return values;
}

// The widget's type decides how the text is set, and only one of the three casts succeeds for each
// field: the comment field is a QPlainTextEdit, the genre field a QComboBox, and the rest
// QLineEdits.
void PreferencesWindow::showDefaults(const DefaultsSet& set) {
  for (int i = 0; i < kDefaultTextFieldCount; ++i) {
    mUseDefaultCheckBoxes[i]->setChecked(set.texts[i].use);
    QWidget* field = mDefaultValueFields[i];
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->setText(set.texts[i].value);
    if (auto* text = qobject_cast<QPlainTextEdit*>(field)) text->setPlainText(set.texts[i].value);
    if (auto* combo = qobject_cast<QComboBox*>(field)) combo->setEditText(set.texts[i].value);
  }
  mUseDefaultCompilationCheckBox->setChecked(set.useCompilation);
  mDefaultCompilationCheckBox->setChecked(set.compilation);
  mUseDefaultPictureCheckBox->setChecked(set.usePicture);
  showDefaultPicture(set.picture);
}

// The picture is whatever image data the view holds now, and is empty when the view has none.
DefaultsSet PreferencesWindow::shownDefaults() const {
  DefaultsSet set;
  for (int i = 0; i < kDefaultTextFieldCount; ++i) {
    set.texts[i].use = mUseDefaultCheckBoxes[i]->isChecked();
    QWidget* field = mDefaultValueFields[i];
    if (auto* line = qobject_cast<QLineEdit*>(field)) set.texts[i].value = line->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(field)) {
      set.texts[i].value = text->toPlainText();
    }
    if (auto* combo = qobject_cast<QComboBox*>(field)) set.texts[i].value = combo->currentText();
  }
  set.useCompilation = mUseDefaultCompilationCheckBox->isChecked();
  set.compilation = mDefaultCompilationCheckBox->isChecked();
  set.usePicture = mUseDefaultPictureCheckBox->isChecked();
  set.picture = mDefaultPictureImageView->getImageData();
  return set;
}

void PreferencesWindow::showDefaultPicture(const QByteArray& bytes) {
  // Both empty bytes and bytes the view cannot load leave the view empty, so the previous set's
  // picture never stays on show.
  if (bytes.isEmpty() || !mDefaultPictureImageView->setImageWithData(bytes)) {
    mDefaultPictureImageView->removeImage();
  }
}

// Builds a complete form only to pass it to enablingFor, which keeps the enabling rules outside
// the window.
void PreferencesWindow::updateEnabling() {
  if (m_bLoading) return;
  const PreferencesEnabling enabling = enablingFor(form());
  for (const char* name : {keys::kAddTrackNumber, keys::kDateTracks, keys::kUtf8TrackNames}) {
    checkBox(name)->setEnabled(enabling.renameOptions);
  }
  mKeepValidFieldsCheckBox->setEnabled(enabling.keepValidFieldsOnly);
  mGroupKeepValidFieldsCheckBox->setEnabled(enabling.groupKeepValidFieldsOnly);
  mKeepImagesCheckBox->setEnabled(enabling.removeAllDataOptions);
  mUseFileNameCheckBox->setEnabled(enabling.removeAllDataOptions);
  mFromFileNameFormatTextField->setEnabled(enabling.fromFileNameFormat);
  mToFileNameFormatTextField->setEnabled(enabling.toFileNameFormat);
}

void PreferencesWindow::done(int result) {
  // Blank user genre rows are dropped before the form is read, so they are never stored.
  // savePreferences then writes everything and announces preferencesSaved().
  m_pUserGenreModel->removeEmptyRows();
  m_controller.savePreferences(form());
  QDialog::done(result);
}

// ---- Buttons ---------------------------------------------------------------------

void PreferencesWindow::chooseDefaultsSet(int index) {
  try {
    // The values typed for the set on show are kept before another set is
    // shown, so that switching sets never drops them.
    m_controller.saveDefaultsWithIndex(m_nDefaultsIndex, shownDefaults());
    // Out-of-range choices map to set 0, as the controller maps them: choosing 12 shows and
    // selects set 0. The controller receives the raw index and stores its own mapping.
    m_nDefaultsIndex = index >= kDefaultsSetCount || index < 0 ? 0 : index;
    showDefaults(m_controller.chooseDefaultsSet(index));
    mDefaultsSetPopUpButton->setCurrentIndex(m_nDefaultsIndex);
  } catch (const std::exception& failure) {
    logOperationFailure(kControllerName, "dtmis", failure);
  }
}

// Fills the fields from the first chosen .tdf or .mp3 file. The shown set is passed along so its
// use flags are kept. When the file has no tag the controller alerts and the fields stay as they
// are.
void PreferencesWindow::loadDefaultsFromTrack() {
  try {
    const QStringList chosen =
        m_controller.dialogs().openFiles({QStringLiteral("Choose a tag source file"),
                                          m_controller.getDefaultPath(),
                                          {QStringLiteral("Tag sources (*.tdf *.mp3)")},
                                          this},
                                         false);
    if (chosen.isEmpty()) return;
    const std::optional<DefaultsSet> filled =
        m_controller.loadDefaultsFromTrack(chosen.first(), shownDefaults());
    if (filled) showDefaults(*filled);
  } catch (const std::exception& failure) {
    logOperationFailure(kControllerName, "ldbp", failure);
  }
}

// The picture file is loaded into the view's holder, and update() schedules a repaint to show it.
// The picture reaches the store only when the set is saved, on a set switch or on close.
void PreferencesWindow::addDefaultPicture() {
  try {
    const QStringList chosen =
        m_controller.dialogs().openFiles({QStringLiteral("Choose a picture file"),
                                          m_controller.getDefaultPath(),
                                          {kPictureFilter},
                                          this},
                                         false);
    if (chosen.isEmpty()) return;
    mDefaultPictureImageView->holder().setImageWithFile(chosen.first());
    mDefaultPictureImageView->update();
  } catch (const std::exception& failure) {
    logOperationFailure(kControllerName, "apbp", failure);
  }
}

void PreferencesWindow::chooseDefaultPath() {
  // The folder dialog opens at the path typed now. A cancelled dialog returns an empty text, which
  // leaves the field unchanged.
  const QString folder = m_controller.dialogs().openFolder(
      {QStringLiteral("Choose the default folder"), mDefaultPathTextField->text(), {}, this});
  if (!folder.isEmpty()) mDefaultPathTextField->setText(folder);
}

void PreferencesWindow::resetPreferences() {
  try {
    // The values are reloaded only after a confirmed reset. Without the reload, closing the dialog
    // would save the old values on show back over the reset ones.
    if (m_controller.askToResetPreferences()) loadPreferences();
  } catch (const std::exception& failure) {
    logOperationFailure(kControllerName, "rlbp", failure);
  }
}

// A double-click toggles every selected row, not only the one clicked.
void PreferencesWindow::toggleSelectedGenres() {
  QList<int> rows;
  for (const QModelIndex& index : mGenreTableView->selectionModel()->selectedRows()) {
    rows.append(index.row());
  }
  m_pGenreModel->toggleRows(rows);
}

// The new row's name is in column 1, because column 0 is hidden, and editing starts there at once.
void PreferencesWindow::addUserGenre() {
  const int row = m_pUserGenreModel->addRow();
  const QModelIndex index = m_pUserGenreModel->index(row, 1);
  mUserGenreTableView->setCurrentIndex(index);
  mUserGenreTableView->edit(index);
}

void PreferencesWindow::removeSelectedUserGenres() {
  QList<int> rows;
  for (const QModelIndex& index : mUserGenreTableView->selectionModel()->selectedRows()) {
    rows.append(index.row());
  }
  m_pUserGenreModel->removeRowsAt(rows);
}

// Selects both columns of each row, replacing the previous selection.
void PreferencesWindow::selectUserGenreRows(const QList<int>& rows) {
  QItemSelection selection;
  for (int row : rows) {
    selection.select(m_pUserGenreModel->index(row, 0), m_pUserGenreModel->index(row, 1));
  }
  mUserGenreTableView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

bool PreferencesWindow::eventFilter(QObject* watched, QEvent* event) {
  // A double click below the last user genre adds one.
  if (watched == mUserGenreTableView->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const auto* click = static_cast<QMouseEvent*>(event);
    // A double-click on an existing row is not handled here, so it reaches the view and starts
    // editing through the DoubleClicked trigger.
    if (!mUserGenreTableView->indexAt(click->position().toPoint()).isValid()) {
      addUserGenre();
      // Returning true stops the view from also handling this double-click.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tagwr::app
