/*
 * Builds and runs the group editor's widgets and keeps them in step with the
 * `MultipleTagController`. The constructor builds one labelled row per `GroupField` from
 * `kLabels`: a change box and an editor, both stored by field index. Then come the compilation,
 * podcast and picture rows, the option boxes, the counters, the track list and the progress row.
 * User edits go to the controller through signal handlers. The controller's signals call `refill`,
 * which sets every widget from `controller_.fields()` while `filling_` is true, so most handlers
 * drop those programmatic changes instead of sending them back. `controls_` gathers the widgets
 * that are enabled or disabled together.
 */
#include "app/group_window.h"

#include <algorithm>
#include <utility>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include "app/controls/drag_image_view.h"
#include "app/controls/dropped_files.h"
#include "app/controls/undo_combo_box.h"
#include "app/multiple_tag_controller.h"

namespace tagwr::app {
namespace {

// `stem` is the object-name stem of a field; `label` is both its row caption and the editor's
// accessible name.
struct FieldLabel {
  const char* stem;
  const char* label;
};
// In the order of GroupField.
constexpr FieldLabel kLabels[kGroupFieldCount] = {
    {"v1Title", "V1 title"},
    {"v1Artist", "V1 artist"},
    {"v1Album", "V1 album"},
    {"v1Year", "V1 year"},
    {"v1Comment", "V1 comment"},
    {"v1Genre", "V1 genre"},
    {"v2Title", "Title"},
    {"v2Artist", "Artist"},
    {"v2Album", "Album"},
    {"v2Year", "Year"},
    {"v2Tracks", "Number of tracks"},
    {"v2Genre", "Genre"},
    {"v2Comment", "Comment"},
    {"v2Composer", "Composer"},
    {"v2OrigArtist", "Original artist"},
    {"v2Copyright", "Copyright"},
    {"v2Url", "URL"},
    {"v2EncodedBy", "Encoded by"},
    {"v2Set", "Set"},
    {"v2Sets", "Number of sets"},
    {"v2Conductor", "Conductor"},
    {"v2Lyricist", "Lyricist"},
    {"v2Publisher", "Publisher"},
    {"v2Orchestra", "Orchestra"},
    {"v2Content", "Content"},
    {"v2Subtitle", "Subtitle"},
    {"v2ArtistUrl", "Artist URL"},
    {"v2ReleaseTime", "Release time"},
    {"v2RecordTime", "Record time"},
    {"v2Isrc", "ISRC"},
    {"v2InitialKey", "Initial key"},
    {"v2Bpm", "BPM"},
    {"v2PodcastId", "Podcast ID"},
    {"v2PodcastFeed", "Podcast feed"},
    {"v2PodcastDesc", "Podcast description"},
};

// Creates a checkbox whose object name is set from `name`, so tests can find it.
QCheckBox* box(const char* name, const QString& text, QWidget* parent) {
  auto* check = new QCheckBox(text, parent);
  check->setObjectName(QString::fromLatin1(name));
  return check;
}

bool isMultiLine(GroupField field) {
  return field == GroupField::kV2Comment || field == GroupField::kV2Subtitle ||
         field == GroupField::kV2PodcastDesc;
}

// The picture kinds the holder takes; GIF and TIFF are offered for
// conversion to PNG.
const QStringList kPictureKinds = {
    QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("tif"),
    QStringLiteral("tiff"), QStringLiteral("png"),  QStringLiteral("bmp")};

}  // namespace

// Indexes `kLabels` by the enum value, so a new `GroupField` needs an entry in the same position.
QString GroupWindow::fieldName(GroupField field) {
  return QString::fromLatin1(kLabels[static_cast<int>(field)].stem);
}

GroupWindow::GroupWindow(MultipleTagController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  setObjectName(QStringLiteral("groupWindow"));
  setAcceptDrops(true);
  auto* form = new QFormLayout;
  // Each row holds the change box first, then the editor stretched to fill the rest of the row.
  for (int f = 0; f < kGroupFieldCount; ++f) {
    const auto field = static_cast<GroupField>(f);
    QWidget* edit = makeField(field);
    edit->setObjectName(fieldName(field) + QStringLiteral("Field"));
    edit->setAccessibleName(QString::fromLatin1(kLabels[f].label));
    auto* change = new QCheckBox(this);
    change->setObjectName(fieldName(field) + QStringLiteral("Change"));
    // Set and number of sets share one box.
    if (field == GroupField::kV2Sets) change->hide();
    auto* row = new QHBoxLayout;
    row->addWidget(change);
    row->addWidget(edit, 1);
    form->addRow(QString::fromLatin1(kLabels[f].label), row);
    // Stored by field index, so `refill`, `showFieldText` and `setV1Enabled` can address a field
    // by its `GroupField` value.
    fields_[static_cast<std::size_t>(f)] = edit;
    boxes_[static_cast<std::size_t>(f)] = change;
    controls_.push_back(edit);
    controls_.push_back(change);
    // The `filling_` guard keeps `refill`'s `setChecked` calls from being sent back to the
    // controller as user changes.
    connect(change, &QCheckBox::toggled, this, [this, field](bool on) {
      if (!filling_) controller_.setChangeBox(field, on);
    });
  }
  compilation_ = box("compilation", QStringLiteral("Part of a compilation"), this);
  compilationChange_ = box("compilationChange", QString(), this);
  podcast_ = box("podcast", QStringLiteral("Podcast"), this);
  podcastChange_ = box("podcastChange", QString(), this);
  // Each pair is laid out change box first, matching the field rows above.
  for (const auto& [change, value] :
       {std::pair{compilationChange_, compilation_}, std::pair{podcastChange_, podcast_}}) {
    auto* row = new QHBoxLayout;
    row->addWidget(change);
    row->addWidget(value, 1);
    form->addRow(QString(), row);
    controls_.push_back(change);
    controls_.push_back(value);
  }
  connect(compilation_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setCompilation(on);
  });
  connect(compilationChange_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setCompilationChangeBox(on);
  });
  connect(podcast_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setPodcast(on);
  });
  connect(podcastChange_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setPodcastChangeBox(on);
  });
  form->addRow(QStringLiteral("Picture"), buildPictureSection());
  auto* fieldsPane = new QWidget(this);
  fieldsPane->setObjectName(QStringLiteral("fieldsPane"));
  fieldsPane->setLayout(form);
  auto* scroller = new QScrollArea(this);
  scroller->setObjectName(QStringLiteral("fieldsScroller"));
  scroller->setWidget(fieldsPane);
  // Lets the fields pane take the scroller's width, so the editors stretch with the window.
  scroller->setWidgetResizable(true);

  enableV1_ = box("enableV1Tag", QStringLiteral("V1 tag"), this);
  enableV2_ = box("enableV2Tag", QStringLiteral("V2 tag"), this);
  replacePictures_ = box("replacePictures", QStringLiteral("Replace existing pictures"), this);
  numberIsrc_ = box("numberIsrc", QStringLiteral("Number the ISRC per track"), this);
  titleFromFile_ =
      box("titleTrackFromFile", QStringLiteral("Title and track from file name"), this);
  copyV2ToV1_ = box("copyV2ToV1", QStringLiteral("Copy V2 details to V1"), this);
  connect(enableV1_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setV1Enabled(on);
  });
  connect(enableV2_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setV2Enabled(on);
  });
  connect(replacePictures_, &QCheckBox::toggled, this,
          [this](bool on) { controller_.setReplacePictures(on); });
  connect(numberIsrc_, &QCheckBox::toggled, this,
          [this](bool on) { controller_.setNumberIsrc(on); });
  connect(titleFromFile_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setTitleTrackFromFile(on);
  });
  connect(copyV2ToV1_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setCopyV2ToV1(on);
  });
  defaults_ = new QPushButton(QStringLiteral("Defaults"), this);
  defaults_->setObjectName(QStringLiteral("defaultsButton"));
  // Shown or hidden once here, as the controller says.
  defaults_->setVisible(controller_.showsDefaultsButton());
  connect(defaults_, &QPushButton::clicked, this, [this] { controller_.applyDefaults(); });
  auto* options = new QHBoxLayout;
  for (QCheckBox* b :
       {enableV1_, enableV2_, replacePictures_, numberIsrc_, titleFromFile_, copyV2ToV1_}) {
    options->addWidget(b);
    controls_.push_back(b);
  }
  options->addWidget(defaults_);
  controls_.push_back(defaults_);

  tracks_ = new QLabel(this);
  tracks_->setObjectName(QStringLiteral("trackCount"));
  size_ = new QLabel(this);
  size_->setObjectName(QStringLiteral("totalSize"));
  length_ = new QLabel(this);
  length_->setObjectName(QStringLiteral("totalLength"));
  // The counters' values stay bare texts (tests and the controller read
  // them); a caption beside each says what it counts.
  auto* counters = new QHBoxLayout;
  // Each caption is the buddy of its value label, so the caption names the value for keyboard and
  // accessibility use.
  const auto addCounter = [this, counters](const QString& caption, const QString& name,
                                           QLabel* value) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setBuddy(value);
    counters->addWidget(label);
    counters->addWidget(value);
    counters->addSpacing(16);
  };
  addCounter(QStringLiteral("Tracks:"), QStringLiteral("trackCountLabel"), tracks_);
  addCounter(QStringLiteral("Total size:"), QStringLiteral("totalSizeLabel"), size_);
  addCounter(QStringLiteral("Total length:"), QStringLiteral("totalLengthLabel"), length_);
  counters->addStretch(1);

  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("trackList"));
  list_->setModel(&controller_.trackList());
  // Rows keep a fixed height of 20 pixels, whatever their content.
  list_->verticalHeader()->setDefaultSectionSize(20);
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->horizontalHeader()->setStretchLastSection(true);

  progressText_ = new QLabel(this);
  progressText_->setObjectName(QStringLiteral("progressText"));
  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName(QStringLiteral("progressBar"));
  save_ = new QPushButton(QStringLiteral("Save"), this);
  save_->setObjectName(QStringLiteral("saveButton"));
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("cancelButton"));
  // `save_` joins `controls_` but `cancel_` does not, so Cancel stays usable while an update has
  // the other controls disabled.
  controls_.push_back(save_);
  connect(save_, &QPushButton::clicked, this, [this] { controller_.updateTag(); });
  // Cancel stops a running load; during an update it calls `askToUpdate` with an empty argument;
  // otherwise it does nothing.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (controller_.isLoading()) {
      controller_.cancelLoading();
    } else if (controller_.isUpdating()) {
      controller_.askToUpdate({});
    }
  });
  auto* progress = new QHBoxLayout;
  progress->addWidget(progressText_);
  progress->addWidget(progressBar_, 1);
  progress->addWidget(cancel_);
  progress->addWidget(save_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroller, 2);
  layout->addLayout(options);
  layout->addLayout(counters);
  layout->addWidget(list_, 3);
  layout->addLayout(progress);

  connect(&controller_, &MultipleTagController::fieldsChanged, this, &GroupWindow::refill);
  connect(&controller_, &MultipleTagController::loadingFinished, this, &GroupWindow::refill);
  connect(&controller_, &TagController::progressChanged, this, &GroupWindow::showProgress);
  connect(&controller_, &MultipleTagController::controlsEnabled, this,
          &GroupWindow::setControlsEnabled);
  connect(&controller_, &MultipleTagController::v1FieldsEnabled, this, &GroupWindow::setV1Enabled);
  // The flag is set before `close()` so that `closeEvent` accepts this close without asking again.
  connect(&controller_, &TagController::closeRequested, this, [this] {
    closeApproved_ = true;
    close();
  });
  connect(&controller_, &MultipleTagController::titleRestored, this, &QWidget::setWindowTitle);
  // Fills the title, fields and progress once, because the signals above only report later
  // changes.
  setWindowTitle(controller_.windowTitle());
  refill();
  showProgress(controller_.progress());
}

QWidget* GroupWindow::makeField(GroupField field) {
  // The V1 menu's first item is empty, meaning no genre; `textActivated` fires only when the user
  // picks an item.
  if (field == GroupField::kV1Genre) {
    // A menu: no genre (empty) or one of the V1 genres.
    auto* genre = new QComboBox(this);
    genre->addItem(QString());
    genre->addItems(controller_.v1GenreChoices());
    connect(genre, &QComboBox::textActivated, this, [this, field](const QString& text) {
      if (!filling_) controller_.editField(field, text);
    });
    return genre;
  }
  if (field == GroupField::kV2Genre) {
    auto* genre = new UndoComboBox(this);
    genre->setTextFieldName(QString::fromLatin1(kLabels[static_cast<int>(field)].label));
    genre->addItems(controller_.v2GenreChoices());
    // Starts with no item selected, so nothing shows until `refill` sets the text.
    genre->setCurrentIndex(-1);
    // `editTextChanged` also fires for `setEditText` in `showFieldText`, which is why the
    // `filling_` guard is needed.
    connect(genre, &QComboBox::editTextChanged, this, [this, field](const QString& text) {
      if (!filling_) controller_.editField(field, text);
    });
    return genre;
  }
  if (isMultiLine(field)) {
    auto* text = new QPlainTextEdit(this);
    text->setTabChangesFocus(true);
    // Three text lines plus 12 pixels: a line spacing of 16 gives a height of 60.
    text->setFixedHeight(text->fontMetrics().lineSpacing() * 3 + 12);
    // `textChanged` also fires for `setPlainText` during `refill`; the guard drops those calls.
    connect(text, &QPlainTextEdit::textChanged, this, [this, field, text] {
      if (!filling_) controller_.editField(field, text->toPlainText());
    });
    return text;
  }
  auto* line = new QLineEdit(this);
  connect(line, &QLineEdit::textEdited, this, [this, field](const QString& text) {
    if (!filling_) controller_.editField(field, text);
  });
  // When the list previews new file names, they depend on the field text, so the list is rebuilt
  // once editing ends.
  connect(line, &QLineEdit::editingFinished, this, [this] {
    if (controller_.trackList().showsNewNames()) controller_.refreshTrackList();
  });
  return line;
}

QWidget* GroupWindow::buildPictureSection() {
  auto* section = new QWidget(this);
  section->setObjectName(QStringLiteral("pictureSection"));
  picture_ = new DragImageView(section);
  picture_->setObjectName(QStringLiteral("pictureView"));
  picture_->setAccessibleName(QStringLiteral("Picture"));
  picture_->setAllowedImageTypes(kPictureKinds);
  picture_->setAskUserForImageConversion(true);
  picture_->setAction(controller_.imageConversionQuestion(this));
  picture_->setDrawBorder(true);
  connect(picture_, &DragImageView::imageDropped, this,
          [this] { controller_.setPicture(picture_->getImageData(), picture_->getImageType()); });
  pictureChange_ = new QCheckBox(section);
  pictureChange_->setObjectName(QStringLiteral("pictureChange"));
  connect(pictureChange_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setPictureChangeBox(on);
  });
  removePicture_ = new QPushButton(QStringLiteral("Remove"), section);
  removePicture_->setObjectName(QStringLiteral("removePictureButton"));
  connect(removePicture_, &QPushButton::clicked, this, [this] { controller_.removePicture(); });
  auto* row = new QHBoxLayout(section);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(pictureChange_, 0, Qt::AlignTop);
  row->addWidget(picture_, 1);
  row->addWidget(removePicture_, 0, Qt::AlignTop);
  controls_.push_back(picture_);
  controls_.push_back(pictureChange_);
  controls_.push_back(removePicture_);
  return section;
}

// Text is replaced only when it differs, so a refill does not reset the cursor of a field being
// typed in, and does not send an unneeded change signal.
void GroupWindow::showFieldText(GroupField field, const QString& text) {
  QWidget* widget = fields_[static_cast<std::size_t>(field)];
  if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    if (line->text() != text) line->setText(text);
  } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
    if (lines->toPlainText() != text) lines->setPlainText(text);
  } else if (auto* genre = qobject_cast<QComboBox*>(widget)) {
    if (genre->isEditable()) {
      if (genre->currentText() != text) genre->setEditText(text);
    } else {
      // A name the menu does not hold shows as no genre.
      genre->setCurrentIndex(std::max(0, genre->findText(text)));
    }
  }
}

void GroupWindow::showPicture(const GroupFields& fields) {
  // An empty group picture clears the holder, but only if the holder shows an image.
  if (fields.picture.isEmpty()) {
    if (picture_->getImageDataSize() > 0) picture_->removeImage();
    return;
  }
  // Identical bytes are left alone, so an unchanged picture is not loaded again on every refill.
  if (picture_->getImageData() == fields.picture) return;
  // The bytes are the group's own (shared or chosen): shown as they are.
  if (picture_->setImageWithData(fields.picture)) picture_->setImageType(fields.pictureFormat);
}

void GroupWindow::refill() {
  // Stays true for the whole pass and is cleared only at the end, so every widget change in
  // between counts as programmatic.
  filling_ = true;
  const GroupFields& f = controller_.fields();
  for (int i = 0; i < kGroupFieldCount; ++i) {
    const auto index = static_cast<std::size_t>(i);
    showFieldText(static_cast<GroupField>(i), f.text[index]);
    boxes_[index]->setChecked(f.change[index]);
  }
  compilation_->setChecked(f.compilation);
  compilationChange_->setChecked(f.changeCompilation);
  podcast_->setChecked(f.podcast);
  podcastChange_->setChecked(f.changePodcast);
  pictureChange_->setChecked(f.changePicture);
  showPicture(f);
  enableV1_->setChecked(f.v1Present);
  enableV2_->setChecked(f.v2Present);
  replacePictures_->setChecked(f.replacePictures);
  numberIsrc_->setChecked(f.numberIsrc);
  titleFromFile_->setChecked(f.titleTrackFromFile);
  copyV2ToV1_->setChecked(f.copyV2ToV1);
  tracks_->setText(controller_.trackCountText());
  size_->setText(controller_.totalSizeText());
  length_->setText(controller_.totalLengthText());
  filling_ = false;
}

void GroupWindow::showProgress(const ProgressPanel& panel) {
  progressText_->setText(panel.text);
  progressBar_->setVisible(panel.visible);
  progressBar_->setRange(0, panel.maximum);
  progressBar_->setValue(panel.value);
  // Cancel is shown and hidden together with the progress bar.
  cancel_->setVisible(panel.visible);
}

// Adds the files in the order `droppedTrackFiles` lists them; the return value is how many were
// passed on.
int GroupWindow::takeDrop(const QMimeData& mime) {
  const QStringList tracks = droppedTrackFiles(mime);
  for (const QString& path : tracks) controller_.addTrack(path);
  return static_cast<int>(tracks.size());
}

void GroupWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Offers to take the drag only when it carries at least one track file.
  if (event->mimeData() != nullptr && !droppedTrackFiles(*event->mimeData()).isEmpty())
    event->acceptProposedAction();
}

void GroupWindow::dropEvent(QDropEvent* event) {
  // The drop is accepted only when at least one track was handed to the controller.
  if (event->mimeData() != nullptr && takeDrop(*event->mimeData()) > 0)
    event->acceptProposedAction();
}

void GroupWindow::setControlsEnabled(bool enabled) {
  for (QWidget* control : controls_) control->setEnabled(enabled);
  // The loop has just re-enabled the V1 fields, so while "Copy V2 details to V1" is ticked they
  // are disabled again here.
  if (enabled && copyV2ToV1_->isChecked()) setV1Enabled(false);
}

void GroupWindow::setV1Enabled(bool enabled) {
  // The fields below `kFirstV2Field` are the V1 fields, which come first in `kLabels`; both their
  // editors and their change boxes follow `enabled`.
  for (int i = 0; i < kFirstV2Field; ++i) {
    fields_[static_cast<std::size_t>(i)]->setEnabled(enabled);
    boxes_[static_cast<std::size_t>(i)]->setEnabled(enabled);
  }
}

void GroupWindow::closeEvent(QCloseEvent* event) {
  // The question may answer "Don't save", whose close request arrives while
  // this close is under way and cannot start another one.
  if (closeApproved_ || controller_.canCloseDocument() || closeApproved_) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace tagwr::app
