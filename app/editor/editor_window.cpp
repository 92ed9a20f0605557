#include "app/editor/editor_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/editor/id3_tag_controller.h"
#include "app/preferences_controller.h"
#include "tag/id3_tag.h"

namespace tagwr::app {
namespace {

// "V1 title" -> "V1Title": the part of an objectName that names a field.
QString objectPart(const QString& label) {
  QString part;
  for (const QString& word : label.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    part += word.left(1).toUpper() + word.mid(1);
  return part;
}

// The largest side of the picture shown in the picture holder.
constexpr int kPictureSide = 256;

}  // namespace

EditorWindow::EditorWindow(ID3TagController& controller, QWidget* parent)
    : QMainWindow(parent), controller_(controller) {
  setObjectName(QStringLiteral("ID3Document"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(buildV1Section());
  left->addWidget(buildV2Section(), 1);
  auto* right = new QVBoxLayout;
  right->addWidget(buildPictureSection(), 1);
  right->addWidget(buildInfoSection());
  columns->addLayout(left, 3);
  columns->addLayout(right, 2);
  layout->addLayout(columns, 1);
  layout->addWidget(buildButtonRow());
  setCentralWidget(central);

  auto* saveAction = new QAction(QStringLiteral("Save"), this);
  saveAction->setShortcut(QKeySequence::Save);
  connect(saveAction, &QAction::triggered, this, [this] { controller_.updateTag(); });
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

  connect(&controller_, &ID3TagController::fieldsChanged, this, [this] { fillFromController(); });
  connect(&controller_, &ID3TagController::warningsChanged, this, [this] { showWarnings(); });
  connect(&controller_, &ID3TagController::pictureChanged, this, [this] { showPicture(); });
  connect(&controller_, &ID3TagController::titleChanged, this, &QWidget::setWindowTitle);
  connect(&controller_, &TagController::changedStateChanged, save_, &QWidget::setEnabled);
  connect(&controller_, &TagController::positionChanged, this, [this] { showPosition(); });
  connect(&controller_, &TagController::closeRequested, this, &QWidget::close);

  resize(1000, 720);
  const QStringList frame =
      controller_.preferences().getWindowPosition().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (controller_.preferences().isSaveWindowPositionSet() && frame.size() == 4) {
    setGeometry(frame[0].toInt(), frame[1].toInt(), std::max(400, frame[2].toInt()),
                std::max(300, frame[3].toInt()));
  }
  fillFromController();
}

EditorWindow::~EditorWindow() = default;

QLineEdit* EditorWindow::addLine(QGridLayout* grid, int row, int column, Field field,
                                 const QString& label, const QString& suffix) {
  auto* caption = new QLabel(label + QLatin1Char(':'));
  auto* line = new QLineEdit;
  line->setObjectName(QStringLiteral("field") + objectPart(QString::fromLatin1(fieldName(field))) +
                      suffix);
  line->setAccessibleName(QString::fromLatin1(fieldName(field)));
  caption->setBuddy(line);
  grid->addWidget(caption, row, column);
  const char* key = quickListKey(field);
  if (key != nullptr && suffix.isEmpty() && controller_.preferences().showQuickLists()) {
    // The quick list: the field's previous entries, newest first.
    auto* holder = new QWidget;
    auto* box = new QHBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    box->addWidget(line, 1);
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("quickList") +
                          objectPart(QString::fromLatin1(fieldName(field))));
    button->setAccessibleName(QStringLiteral("%1 quick list").arg(QString::fromLatin1(key)));
    button->setToolTip(QStringLiteral("Previous entries"));
    button->setArrowType(Qt::DownArrow);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFocusPolicy(Qt::NoFocus);
    auto* menu = new QMenu(button);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, key, field] {
      menu->clear();
      for (const QString& entry : controller_.preferences().quickList(QString::fromLatin1(key))) {
        menu->addAction(entry, this, [this, field, entry] {
          controller_.setField(field, entry);
          fillFromController();
        });
      }
      if (menu->isEmpty())
        menu->addAction(QStringLiteral("No previous entries"))->setEnabled(false);
    });
    button->setMenu(menu);
    box->addWidget(button);
    grid->addWidget(holder, row, column + 1);
  } else {
    grid->addWidget(line, row, column + 1);
  }
  connect(line, &QLineEdit::textEdited, this,
          [this, field](const QString& text) { controller_.setField(field, text); });
  lines_.emplace(field, line);
  return line;
}

QPlainTextEdit* EditorWindow::addText(QGridLayout* grid, int row, Field field, const QString& label,
                                      const QString& suffix) {
  auto* caption = new QLabel(label + QLatin1Char(':'));
  auto* text = new QPlainTextEdit;
  text->setObjectName(QStringLiteral("field") + objectPart(QString::fromLatin1(fieldName(field))) +
                      suffix);
  text->setAccessibleName(QString::fromLatin1(fieldName(field)));
  text->setTabChangesFocus(true);
  text->setMaximumHeight(70);
  grid->addWidget(caption, row, 0, Qt::AlignTop);
  grid->addWidget(text, row, 1, 1, 3);
  connect(text, &QPlainTextEdit::textChanged, this, [this, field, text] {
    if (!filling_) controller_.setField(field, text->toPlainText());
  });
  texts_.emplace(field, text);
  return text;
}

QLabel* EditorWindow::addWarning(QGridLayout* grid, int row, int column, CheckedField field,
                                 const QString& suffix) {
  auto* icon = new QLabel;
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  icon->setToolTip(warningTooltip(field));
  icon->setObjectName(QStringLiteral("warning%1%2").arg(static_cast<int>(field)).arg(suffix));
  icon->setAccessibleName(warningTooltip(field));
  icon->setVisible(false);
  grid->addWidget(icon, row, column);
  warnings_.emplace(field, icon);
  return icon;
}

QWidget* EditorWindow::buildV1Section() {
  auto* box = new QGroupBox(QStringLiteral("ID3 v1"));
  box->setObjectName(QStringLiteral("v1Section"));
  auto* grid = new QGridLayout(box);
  v1Enable_ = new QCheckBox(QStringLiteral("Enable"));
  v1Enable_->setObjectName(QStringLiteral("v1EnableBox"));
  v1Enable_->setAccessibleName(QStringLiteral("Enable V1 tag"));
  connect(v1Enable_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setV1Enabled(on);
  });
  grid->addWidget(v1Enable_, 0, 0, 1, 2);
  addLine(grid, 1, 0, Field::kV1Title, QStringLiteral("Title"));
  addWarning(grid, 1, 2, CheckedField::kV1Title);
  addLine(grid, 2, 0, Field::kV1Artist, QStringLiteral("Artist"));
  addWarning(grid, 2, 2, CheckedField::kV1Artist);
  addLine(grid, 3, 0, Field::kV1Album, QStringLiteral("Album"));
  addWarning(grid, 3, 2, CheckedField::kV1Album);
  addLine(grid, 4, 0, Field::kV1Comment, QStringLiteral("Comment"));
  addWarning(grid, 4, 2, CheckedField::kV1Comment);
  addLine(grid, 1, 3, Field::kV1Track, QStringLiteral("Track"));
  addWarning(grid, 1, 5, CheckedField::kV1Track);
  addLine(grid, 2, 3, Field::kV1Year, QStringLiteral("Year"));
  grid->addWidget(new QLabel(QStringLiteral("Genre:")), 3, 3);
  v1Genre_ = new QComboBox;
  v1Genre_->setObjectName(QStringLiteral("fieldV1Genre"));
  v1Genre_->setAccessibleName(QStringLiteral("V1 genre"));
  v1Genre_->addItem(QString());
  v1Genre_->addItems(controller_.preferences().v1GenreChoices());
  connect(v1Genre_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    if (!filling_) controller_.setField(Field::kV1Genre, name);
  });
  grid->addWidget(v1Genre_, 3, 4);

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const QString& text, const QString& name, auto action) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAccessibleName(text);
    connect(b, &QPushButton::clicked, this, action);
    buttons->addWidget(b);
  };
  button(QStringLiteral("Title from file name"), QStringLiteral("v1FileNameButton"), [this] {
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    controller_.useFileNameForTitle(true, {.shift = (keys & Qt::ShiftModifier) != 0,
                                           .control = (keys & Qt::ControlModifier) != 0});
  });
  button(QStringLiteral("Copy V1 to V2"), QStringLiteral("copyV1ToV2Button"),
         [this] { controller_.copyV1ToV2(); });
  button(QStringLiteral("Copy V2 to V1"), QStringLiteral("copyV2ToV1Button"),
         [this] { controller_.copyV2ToV1(); });
  grid->addLayout(buttons, 5, 0, 1, 6);
  return box;
}

QWidget* EditorWindow::buildV2Section() {
  auto* box = new QGroupBox(QStringLiteral("ID3 v2"));
  box->setObjectName(QStringLiteral("v2Section"));
  auto* outer = new QVBoxLayout(box);
  auto* top = new QHBoxLayout;
  v2Enable_ = new QCheckBox(QStringLiteral("Enable"));
  v2Enable_->setObjectName(QStringLiteral("v2EnableBox"));
  v2Enable_->setAccessibleName(QStringLiteral("Enable V2 tag"));
  connect(v2Enable_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setV2Enabled(on);
  });
  top->addWidget(v2Enable_);
  auto* fromName = new QPushButton(QStringLiteral("Title from file name"));
  fromName->setObjectName(QStringLiteral("v2FileNameButton"));
  connect(fromName, &QPushButton::clicked, this, [this] {
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    controller_.useFileNameForTitle(false, {.shift = (keys & Qt::ShiftModifier) != 0,
                                            .control = (keys & Qt::ControlModifier) != 0});
  });
  top->addStretch();
  top->addWidget(fromName);
  outer->addLayout(top);

  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("v2Tabs"));
  outer->addWidget(tabs, 1);

  auto* standard = new QWidget;
  auto* grid = new QGridLayout(standard);
  addLine(grid, 0, 0, Field::kTitle, QStringLiteral("Title"));
  addLine(grid, 1, 0, Field::kArtist, QStringLiteral("Artist"));
  addLine(grid, 2, 0, Field::kAlbum, QStringLiteral("Album"));
  addLine(grid, 3, 0, Field::kComposer, QStringLiteral("Composer"));
  addLine(grid, 4, 0, Field::kOrigArtist, QStringLiteral("Original artist"));
  addLine(grid, 5, 0, Field::kCopyright, QStringLiteral("Copyright"));
  addLine(grid, 6, 0, Field::kUrl, QStringLiteral("URL"));
  addLine(grid, 7, 0, Field::kEncodedBy, QStringLiteral("Encoded by"));
  addLine(grid, 0, 2, Field::kTrack, QStringLiteral("Track"));
  addLine(grid, 1, 2, Field::kTracks, QStringLiteral("of"));
  addLine(grid, 2, 2, Field::kYear, QStringLiteral("Year"));
  addLine(grid, 3, 2, Field::kSet, QStringLiteral("Set"));
  addLine(grid, 4, 2, Field::kSets, QStringLiteral("of sets"));
  grid->addWidget(new QLabel(QStringLiteral("Genre:")), 5, 2);
  v2Genre_ = new QComboBox;
  v2Genre_->setEditable(true);
  v2Genre_->setObjectName(QStringLiteral("fieldGenre"));
  v2Genre_->setAccessibleName(QStringLiteral("Genre"));
  v2Genre_->addItems(controller_.preferences().v2GenreChoices());
  connect(v2Genre_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (filling_) return;
    controller_.setField(Field::kGenre, text);
    if (v2Genre_->currentText() != controller_.fields()[Field::kGenre])
      v2Genre_->setEditText(controller_.fields()[Field::kGenre]);
  });
  grid->addWidget(v2Genre_, 5, 3);
  grid->addWidget(new QLabel(QStringLiteral("Rating:")), 6, 2);
  rating_ = new QSpinBox;
  rating_->setRange(0, 5);
  rating_->setObjectName(QStringLiteral("fieldRating"));
  rating_->setAccessibleName(QStringLiteral("Rating"));
  connect(rating_, &QSpinBox::valueChanged, this, [this](int stars) {
    if (!filling_) controller_.setRating(stars);
  });
  grid->addWidget(rating_, 6, 3);
  compilation_ = new QCheckBox(QStringLiteral("Part of a compilation"));
  compilation_->setObjectName(QStringLiteral("fieldCompilation"));
  connect(compilation_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setCompilation(on);
  });
  grid->addWidget(compilation_, 7, 2, 1, 2);
  addText(grid, 8, Field::kComment, QStringLiteral("Comment"));
  tabs->addTab(standard, QStringLiteral("ID3 v2 Standard"));

  auto* extended = new QWidget;
  grid = new QGridLayout(extended);
  addLine(grid, 0, 0, Field::kConductor, QStringLiteral("Conductor"));
  addLine(grid, 1, 0, Field::kLyricist, QStringLiteral("Lyricist"));
  addLine(grid, 2, 0, Field::kPublisher, QStringLiteral("Publisher"));
  addLine(grid, 3, 0, Field::kOrchestra, QStringLiteral("Orchestra"));
  addLine(grid, 4, 0, Field::kContent, QStringLiteral("Content"));
  addLine(grid, 5, 0, Field::kArtistUrl, QStringLiteral("Artist URL"));
  addLine(grid, 6, 0, Field::kBpm, QStringLiteral("BPM"));
  addLine(grid, 0, 2, Field::kIsrc, QStringLiteral("ISRC"));
  addWarning(grid, 0, 4, CheckedField::kIsrc);
  QLineEdit* release = addLine(grid, 1, 2, Field::kReleaseTime, QStringLiteral("Release time"));
  addWarning(grid, 1, 4, CheckedField::kReleaseTime);
  QLineEdit* record = addLine(grid, 2, 2, Field::kRecordTime, QStringLiteral("Record time"));
  addWarning(grid, 2, 4, CheckedField::kRecordTime);
  release->setEnabled(controller_.timeFieldsEnabled());
  release->setToolTip(controller_.releaseTimeTooltip());
  record->setEnabled(controller_.timeFieldsEnabled());
  record->setToolTip(controller_.recordTimeTooltip());
  addLine(grid, 3, 2, Field::kInitialKey, QStringLiteral("Initial key"));
  addWarning(grid, 3, 4, CheckedField::kInitialKey);
  grid->addWidget(new QLabel(QStringLiteral("Advisory:")), 4, 2);
  advisory_ = new QComboBox;
  advisory_->setObjectName(QStringLiteral("fieldAdvisory"));
  advisory_->setAccessibleName(QStringLiteral("Advisory"));
  advisory_->addItems(
      {QStringLiteral("None"), QStringLiteral("Explicit"), QStringLiteral("Clean")});
  connect(advisory_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!filling_) controller_.setAdvisory(index);
  });
  grid->addWidget(advisory_, 4, 3);
  addText(grid, 7, Field::kSubtitle, QStringLiteral("Subtitle"));
  tabs->addTab(extended, QStringLiteral("Extended"));

  auto* podcastTab = new QWidget;
  grid = new QGridLayout(podcastTab);
  podcast_ = new QCheckBox(QStringLiteral("Podcast"));
  podcast_->setObjectName(QStringLiteral("fieldPodcast"));
  podcast_->setAccessibleName(QStringLiteral("Podcast"));
  connect(podcast_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setPodcast(on);
  });
  grid->addWidget(podcast_, 0, 0, 1, 2);
  addLine(grid, 1, 0, Field::kPodcastId, QStringLiteral("Podcast ID"));
  addWarning(grid, 1, 2, CheckedField::kPodcastId);
  addLine(grid, 2, 0, Field::kPodcastFeed, QStringLiteral("Podcast feed"));
  addText(grid, 3, Field::kPodcastDesc, QStringLiteral("Description"));
  grid->setRowStretch(4, 1);
  tabs->addTab(podcastTab, QStringLiteral("Podcast"));

  if (controller_.preferences().showUserTab()) {
    auto* user = new QWidget;
    grid = new QGridLayout(user);
    const QString twin = QStringLiteral("User");
    addLine(grid, 0, 0, Field::kPublisher, QStringLiteral("Publisher"), twin);
    addLine(grid, 1, 0, Field::kContent, QStringLiteral("Content"), twin);
    addLine(grid, 2, 0, Field::kIsrc, QStringLiteral("ISRC"), twin);
    addWarning(grid, 2, 2, CheckedField::kIsrc, twin);
    addLine(grid, 3, 0, Field::kReleaseTime, QStringLiteral("Release time"), twin)
        ->setEnabled(controller_.timeFieldsEnabled());
    addWarning(grid, 3, 2, CheckedField::kReleaseTime, twin);
    addLine(grid, 4, 0, Field::kRecordTime, QStringLiteral("Record time"), twin)
        ->setEnabled(controller_.timeFieldsEnabled());
    addWarning(grid, 4, 2, CheckedField::kRecordTime, twin);
    addLine(grid, 5, 0, Field::kPodcastId, QStringLiteral("Podcast ID"), twin);
    addWarning(grid, 5, 2, CheckedField::kPodcastId, twin);
    addLine(grid, 6, 0, Field::kPodcastFeed, QStringLiteral("Podcast feed"), twin);
    addText(grid, 7, Field::kSubtitle, QStringLiteral("Subtitle"), twin);
    tabs->addTab(user, QStringLiteral("User"));
  }
  return box;
}

QWidget* EditorWindow::buildPictureSection() {
  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("pictureLyricsTabs"));
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  picture_ = new QLabel;
  picture_->setObjectName(QStringLiteral("mPictureImageView"));
  picture_->setAccessibleName(QStringLiteral("Picture"));
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setMinimumSize(200, 200);
  picture_->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(picture_, 1);
  pictureScroller_ = new QScrollBar(Qt::Horizontal);
  pictureScroller_->setObjectName(QStringLiteral("pictureScroller"));
  pictureScroller_->setAccessibleName(QStringLiteral("Picture scroller"));
  connect(pictureScroller_, &QScrollBar::valueChanged, this, [this](int index) {
    if (!filling_) controller_.showPicture(index);
  });
  layout->addWidget(pictureScroller_);
  pictureText_ = new QLabel;
  pictureText_->setObjectName(QStringLiteral("pictureText"));
  pictureText_->setWordWrap(true);
  layout->addWidget(pictureText_);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("Add..."));
  add->setObjectName(QStringLiteral("addPictureButton"));
  add->setAccessibleName(QStringLiteral("Add picture"));
  connect(add, &QPushButton::clicked, this, [this] { controller_.addPictureFromFile(); });
  auto* remove = new QPushButton(QStringLiteral("Remove"));
  remove->setObjectName(QStringLiteral("removePictureButton"));
  remove->setAccessibleName(QStringLiteral("Remove picture"));
  connect(remove, &QPushButton::clicked, this, [this] { controller_.removePicture(); });
  buttons->addWidget(add);
  buttons->addWidget(remove);
  layout->addLayout(buttons);
  tabs->addTab(page, QStringLiteral("Picture"));

  auto* lyricsPage = new QWidget;
  auto* grid = new QGridLayout(lyricsPage);
  addText(grid, 0, Field::kLyrics, QStringLiteral("Lyrics"))->setMaximumHeight(QWIDGETSIZE_MAX);
  tabs->addTab(lyricsPage, QStringLiteral("Lyrics"));
  return tabs;
}

QWidget* EditorWindow::buildInfoSection() {
  auto* box = new QGroupBox(QStringLiteral("Track information"));
  box->setObjectName(QStringLiteral("infoSection"));
  auto* grid = new QGridLayout(box);
  const QString names[] = {QStringLiteral("Type"),         QStringLiteral("Tag version"),
                           QStringLiteral("Bitrate"),      QStringLiteral("Frequency"),
                           QStringLiteral("Channel mode"), QStringLiteral("Frames"),
                           QStringLiteral("Length"),       QStringLiteral("Size"),
                           QStringLiteral("Encoder"),      QStringLiteral("Location")};
  int row = 0;
  for (const QString& name : names) {
    grid->addWidget(new QLabel(name + QLatin1Char(':')), row, 0);
    auto* value = new QLabel;
    value->setObjectName(QStringLiteral("info") + objectPart(name));
    value->setAccessibleName(name);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, row++, 1);
    info_[name] = value;
  }
  return box;
}

QWidget* EditorWindow::buildButtonRow() {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  const auto button = [&](const QString& text, const QString& name, auto action) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAccessibleName(text);
    connect(b, &QPushButton::clicked, this, action);
    layout->addWidget(b);
    return b;
  };
  if (controller_.preferences().isShowPlayControlsSet()) {
    button(QStringLiteral("Rewind"), QStringLiteral("rewindButton"),
           [this] { controller_.rewind(); });
    button(QStringLiteral("Play"), QStringLiteral("playButton"), [this] { controller_.play(); });
    button(QStringLiteral("Stop"), QStringLiteral("stopButton"),
           [this] { controller_.stopPlayback(); });
    button(QStringLiteral("Forward"), QStringLiteral("forwardButton"),
           [this] { controller_.forward(); });
  }
  layout->addStretch();
  previous_ = button(QStringLiteral("Previous"), QStringLiteral("previousButton"),
                     [this] { controller_.previousTrack(); });
  counter_ = new QLabel;
  counter_->setObjectName(QStringLiteral("trackCounter"));
  layout->addWidget(counter_);
  next_ = button(QStringLiteral("Next"), QStringLiteral("nextButton"),
                 [this] { controller_.nextTrack(); });
  closeTrack_ = button(QStringLiteral("Close track"), QStringLiteral("closeTrackButton"),
                       [this] { controller_.closeTrack(); });
  layout->addStretch();
  button(QStringLiteral("Revert"), QStringLiteral("revertButton"),
         [this] { controller_.revert(); });
  save_ = button(QStringLiteral("Save"), QStringLiteral("saveButton"),
                 [this] { controller_.updateTag(); });
  save_->setDefault(true);
  return row;
}

void EditorWindow::fillFromController() {
  filling_ = true;
  const TrackFields& fields = controller_.fields();
  for (auto& [field, line] : lines_) {
    if (line->text() != fields[field]) line->setText(fields[field]);
  }
  for (auto& [field, text] : texts_) {
    if (text->toPlainText() != fields[field]) text->setPlainText(fields[field]);
  }
  v1Enable_->setChecked(fields.v1Enabled);
  v2Enable_->setChecked(fields.v2Enabled);
  v1Genre_->setCurrentIndex(std::max(0, v1Genre_->findText(fields[Field::kV1Genre])));
  v2Genre_->setEditText(fields[Field::kGenre]);
  compilation_->setChecked(fields.compilation);
  podcast_->setChecked(fields.podcast);
  rating_->setValue(fields.rating);
  advisory_->setCurrentIndex(std::clamp(fields.advisory, 0, 2));
  filling_ = false;
  save_->setEnabled(controller_.isChanged());
  setWindowTitle(controller_.windowTitle());
  showWarnings();
  showPicture();
  showInfo();
  showPosition();
}

void EditorWindow::showWarnings() {
  // Typing in one twin must show in the other at once.
  const TrackFields& fields = controller_.fields();
  for (auto& [field, line] : lines_) {
    if (line->text() != fields[field] && !line->hasFocus()) line->setText(fields[field]);
  }
  for (auto& [field, icon] : warnings_) icon->setVisible(controller_.warningShown(field));
}

void EditorWindow::showPicture() {
  filling_ = true;
  const int count = controller_.pictureCount();
  pictureScroller_->setRange(0, std::max(0, count - 1));
  pictureScroller_->setValue(controller_.pictureIndex());
  pictureScroller_->setEnabled(count > 1);
  filling_ = false;
  QPixmap pixmap;
  pixmap.loadFromData(controller_.shownPicture());
  // Scaled to a size the holder has before and after it is laid out, so
  // the whole picture shows rather than a crop of it.
  const QSize shown = QSize(kPictureSide, kPictureSide).boundedTo(picture_->contentsRect().size());
  picture_->setPixmap(pixmap.isNull()
                          ? QPixmap()
                          : pixmap.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  const QString details = controller_.pictureDetails();
  pictureText_->setText(
      details.isEmpty() ? QString() : controller_.pictureText() + QLatin1Char('\n') + details);
}

void EditorWindow::showInfo() {
  const ID3Tag* track = controller_.currentTrack();
  if (track == nullptr) return;
  info_[QStringLiteral("Type")]->setText(track->isaiff ? QStringLiteral("AIFF")
                                                       : QStringLiteral("MPEG"));
  info_[QStringLiteral("Tag version")]->setText(QString::fromLatin1(track->versiontext));
  info_[QStringLiteral("Bitrate")]->setText(QString::fromLatin1(track->bitratetext));
  info_[QStringLiteral("Frequency")]->setText(
      QStringLiteral("%1 kHz").arg(static_cast<double>(track->frequencyKHz())));
  static const char* const kModes[] = {"Stereo", "Joint stereo", "Dual channel", "Mono"};
  info_[QStringLiteral("Channel mode")]->setText(
      track->isaiff ? QString() : QString::fromLatin1(kModes[track->channelmode & 3]));
  info_[QStringLiteral("Frames")]->setText(QString::number(track->frames));
  info_[QStringLiteral("Length")]->setText(QString::fromLatin1(track->lengthtext));
  info_[QStringLiteral("Size")]->setText(QString::fromLatin1(track->filesizetext));
  info_[QStringLiteral("Encoder")]->setText(QString::fromLatin1(track->encoderinfo));
  info_[QStringLiteral("Location")]->setText(QFileInfo(controller_.fileName()).absolutePath());
}

void EditorWindow::showPosition() {
  previous_->setVisible(controller_.heldTracks() > 1);
  next_->setVisible(controller_.heldTracks() > 1);
  closeTrack_->setVisible(controller_.heldTracks() > 1);
  previous_->setEnabled(controller_.canGoPrevious());
  next_->setEnabled(controller_.canGoNext());
  counter_->setText(controller_.positionText());
  showInfo();
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  if (controller_.windowShouldClose()) {
    const QRect frame = geometry();
    controller_.preferences().setWindowPosition(QStringLiteral("%1 %2 %3 %4")
                                                    .arg(frame.x())
                                                    .arg(frame.y())
                                                    .arg(frame.width())
                                                    .arg(frame.height()));
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace tagwr::app
