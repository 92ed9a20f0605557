#include "app/group_window.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include "app/multiple_tag_controller.h"

namespace tagwr::app {
namespace {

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

QCheckBox* box(const char* name, const QString& text, QWidget* parent) {
  auto* check = new QCheckBox(text, parent);
  check->setObjectName(QString::fromLatin1(name));
  return check;
}

}  // namespace

QString GroupWindow::fieldName(GroupField field) {
  return QString::fromLatin1(kLabels[static_cast<int>(field)].stem);
}

GroupWindow::GroupWindow(MultipleTagController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  setObjectName(QStringLiteral("groupWindow"));
  auto* form = new QFormLayout;
  for (int f = 0; f < kGroupFieldCount; ++f) {
    const auto field = static_cast<GroupField>(f);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(fieldName(field) + QStringLiteral("Field"));
    auto* change = new QCheckBox(this);
    change->setObjectName(fieldName(field) + QStringLiteral("Change"));
    // Set and number of sets share one box.
    if (field == GroupField::kV2Sets) change->hide();
    auto* row = new QHBoxLayout;
    row->addWidget(change);
    row->addWidget(edit, 1);
    form->addRow(QString::fromLatin1(kLabels[f].label), row);
    fields_[static_cast<std::size_t>(f)] = edit;
    boxes_[static_cast<std::size_t>(f)] = change;
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
      if (!filling_) controller_.editField(field, text);
    });
    connect(edit, &QLineEdit::editingFinished, this, [this] {
      if (controller_.trackList().showsNewNames()) controller_.refreshTrackList();
    });
    connect(change, &QCheckBox::toggled, this, [this, field](bool on) {
      if (!filling_) controller_.setChangeBox(field, on);
    });
  }
  auto* fieldsPane = new QWidget(this);
  fieldsPane->setLayout(form);
  auto* scroller = new QScrollArea(this);
  scroller->setWidget(fieldsPane);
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
  auto* options = new QHBoxLayout;
  for (QCheckBox* b :
       {enableV1_, enableV2_, replacePictures_, numberIsrc_, titleFromFile_, copyV2ToV1_})
    options->addWidget(b);

  tracks_ = new QLabel(this);
  tracks_->setObjectName(QStringLiteral("trackCount"));
  size_ = new QLabel(this);
  size_->setObjectName(QStringLiteral("totalSize"));
  length_ = new QLabel(this);
  length_->setObjectName(QStringLiteral("totalLength"));
  auto* counters = new QHBoxLayout;
  counters->addWidget(tracks_);
  counters->addWidget(size_);
  counters->addWidget(length_);

  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("trackList"));
  list_->setModel(&controller_.trackList());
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
  connect(save_, &QPushButton::clicked, this, [this] { controller_.updateTag(); });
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
  connect(&controller_, &TagController::closeRequested, this, &QWidget::close);
  refill();
  showProgress(controller_.progress());
}

void GroupWindow::refill() {
  filling_ = true;
  const GroupFields& f = controller_.fields();
  for (int i = 0; i < kGroupFieldCount; ++i) {
    const auto index = static_cast<std::size_t>(i);
    if (fields_[index]->text() != f.text[index]) fields_[index]->setText(f.text[index]);
    boxes_[index]->setChecked(f.change[index]);
  }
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
  cancel_->setVisible(panel.visible);
}

void GroupWindow::setControlsEnabled(bool enabled) {
  for (QLineEdit* edit : fields_) edit->setEnabled(enabled);
  for (QCheckBox* change : boxes_) change->setEnabled(enabled);
  for (QCheckBox* b :
       {enableV1_, enableV2_, replacePictures_, numberIsrc_, titleFromFile_, copyV2ToV1_})
    b->setEnabled(enabled);
  save_->setEnabled(enabled);
  if (enabled && copyV2ToV1_->isChecked()) setV1Enabled(false);
}

void GroupWindow::setV1Enabled(bool enabled) {
  for (int i = 0; i < kFirstV2Field; ++i) {
    fields_[static_cast<std::size_t>(i)]->setEnabled(enabled);
    boxes_[static_cast<std::size_t>(i)]->setEnabled(enabled);
  }
}

}  // namespace tagwr::app
