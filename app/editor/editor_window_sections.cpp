// The sections of the editor window, the same in every style: the window
// (editor_window.cpp) decides where each one goes.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/controls/drag_image_view.h"
#include "app/controls/picture_types.h"
#include "app/controls/rating_button.h"
#include "app/controls/undo_combo_box.h"
#include "app/controls/undo_text_field.h"
#include "app/editor/editor_window.h"
#include "app/editor/id3_tag_controller.h"
#include "app/preferences_controller.h"

namespace tagwr::app {
namespace {

// "V1 title" -> "V1Title": the part of an objectName that names a field.
QString objectPart(const QString& label) {
  // Each space-separated word gets its first letter upper-cased and keeps the rest as it is, so
  // "Original artist" becomes "OriginalArtist". Runs of spaces produce no empty words, and an
  // empty label gives an empty part.
  QString part;
  for (const QString& word : label.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    part += word.left(1).toUpper() + word.mid(1);
  return part;
}

// A widget's objectName is "field", then the field's name in that form, then the suffix. The
// suffix keeps the user tab's twins apart from the main tab's widgets: the user tab passes "User",
// so its Publisher line ends in "User" while both widgets edit the same Field.
QString fieldObjectName(Field field, const QString& suffix) {
  return QStringLiteral("field") + objectPart(QString::fromLatin1(fieldName(field))) + suffix;
}

// A field's label, named after the widget it labels.
QLabel* captionFor(const QString& text, const QString& widgetName) {
  // Tests can find a caption from its widget's objectName alone, because the caption's name is
  // that name plus "Caption".
  auto* caption = new QLabel(text);
  caption->setObjectName(widgetName + QStringLiteral("Caption"));
  return caption;
}

// The modifiers are read when the button's click is handled, not when the window is built. Holding
// Shift or Control during the click changes what is passed to useFileNameForTitle.
FileNameKeys heldKeys() {
  const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
  return {.shift = (keys & Qt::ShiftModifier) != 0, .control = (keys & Qt::ControlModifier) != 0};
}

}  // namespace

QLineEdit* EditorWindow::addLine(QGridLayout* grid, int row, int column, Field field,
                                 const QString& label, const QString& suffix) {
  // The caption gets a colon, and its name comes from the same objectName as the line, suffix
  // included, so twin captions stay distinct.
  auto* caption = captionFor(label + QLatin1Char(':'), fieldObjectName(field, suffix));
  auto* line = new UndoTextField;
  line->setObjectName(fieldObjectName(field, suffix));
  line->setAccessibleName(QString::fromLatin1(fieldName(field)));
  line->setTextFieldName(label);
  // Every line shares the window's one undo stack, so undo and redo move through edits across all
  // fields in typing order.
  line->setUndoStack(undoStack_);
  // Through the buddy, the caption's mnemonic and accessibility lead to the line.
  caption->setBuddy(line);
  grid->addWidget(caption, row, column);
  // There are three conditions for a quick list: the field must have a key, the line must not be a
  // twin, and the preference must be on. A twin therefore never gets a second button for the same
  // list. The preference is read only at build time, so changing it takes a rebuild.
  const char* key = quickListKey(field);
  if (key != nullptr && suffix.isEmpty() && controller_.preferences().showQuickLists()) {
    // The quick list: the field's previous entries, newest first.
    auto* holder = new QWidget;
    // Both the holder and the button are named from the field alone. This is unambiguous only
    // because twins never reach this branch.
    holder->setObjectName(QStringLiteral("quickListHolder") +
                          objectPart(QString::fromLatin1(fieldName(field))));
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
    // With InstantPopup, a click opens the menu directly. NoFocus keeps the keyboard focus in the
    // line while the list is used.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFocusPolicy(Qt::NoFocus);
    auto* menu = new QMenu(button);
    menu->setObjectName(button->objectName() + QStringLiteral("Menu"));
    // The menu is emptied and refilled each time it is about to open. It therefore always shows
    // the preferences' current list for this key, including entries added since the window was
    // built.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, key, field] {
      menu->clear();
      for (const QString& entry : controller_.preferences().quickList(QString::fromLatin1(key))) {
        // setField alone does not redraw the widgets. fillFromController then puts the chosen
        // entry into this line and into any twin, with filling_ set so that the textChanged
        // handler does not send the value back.
        menu->addAction(entry, this, [this, field, entry] {
          controller_.setField(field, entry);
          fillFromController();
        });
      }
      // When the key has no entries, a disabled placeholder is added so that the popup still has
      // something to show.
      if (menu->isEmpty())
        menu->addAction(QStringLiteral("No previous entries"))->setEnabled(false);
    });
    button->setMenu(menu);
    box->addWidget(button);
    grid->addWidget(holder, row, column + 1);
  } else {
    // Without a quick list, the line takes the grid cell to the right of its caption directly.
    grid->addWidget(line, row, column + 1);
  }
  // Typing, undo, redo and completion all change the text; filling the
  // window from the controller does not count as an edit.
  connect(line, &QLineEdit::textChanged, this, [this, field](const QString& text) {
    // Every text change reaches the controller unless the window is filling itself.
    if (!filling_) controller_.setField(field, text);
  });
  // The map is a multimap because a field and its user-tab twin share one key. When the window
  // fills, it finds both widgets under that key, and that is how each pair mirrors the other.
  lines_.emplace(field, line);
  return line;
}

// This is shared by the captioned text boxes and by the lyrics view, which has no caption of its
// own.
void EditorWindow::bindText(QPlainTextEdit* text, Field field, const QString& suffix) {
  text->setObjectName(fieldObjectName(field, suffix));
  text->setAccessibleName(QString::fromLatin1(fieldName(field)));
  // The Tab key moves to the next widget instead of inserting a tab character into the text.
  text->setTabChangesFocus(true);
  connect(text, &QPlainTextEdit::textChanged, this, [this, field, text] {
    // The whole plain text is sent on each change, and nothing is sent while the window is
    // filling.
    if (!filling_) controller_.setField(field, text->toPlainText());
  });
  // As with lines, twin text boxes share a key here.
  texts_.emplace(field, text);
}

QPlainTextEdit* EditorWindow::addText(QGridLayout* grid, int row, Field field, const QString& label,
                                      const QString& suffix) {
  auto* caption = captionFor(label + QLatin1Char(':'), fieldObjectName(field, suffix));
  auto* text = new QPlainTextEdit;
  bindText(text, field, suffix);
  // The 70-pixel limit keeps a multi-line field from pushing the rest of the grid apart.
  text->setMaximumHeight(70);
  caption->setBuddy(text);
  // The caption sits at the top of its row so that it lines up with the first line of text.
  grid->addWidget(caption, row, 0, Qt::AlignTop);
  // The box spans three columns, from column 1 through column 3, so it runs under both columns of
  // single-line fields.
  grid->addWidget(text, row, 1, 1, 3);
  return text;
}

QLabel* EditorWindow::addWarning(QGridLayout* grid, int row, int column, CheckedField field,
                                 const QString& suffix) {
  auto* icon = new QLabel;
  // The icon is the style's standard warning icon, drawn at 16 by 16 pixels.
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  icon->setToolTip(warningTooltip(field));
  // The objectName uses the enum's numeric value, not a word. For example, a CheckedField whose
  // value is 3, placed on the user tab, is named "warning3User".
  icon->setObjectName(QStringLiteral("warning%1%2").arg(static_cast<int>(field)).arg(suffix));
  icon->setAccessibleName(warningTooltip(field));
  // The icon starts hidden. It is put in the multimap under its field, so showWarnings can show or
  // hide both twins of a field together.
  icon->setVisible(false);
  grid->addWidget(icon, row, column);
  warnings_.emplace(field, icon);
  return icon;
}

QWidget* EditorWindow::buildV1Section() {
  auto* box = new QGroupBox(QStringLiteral("ID3 v1"));
  box->setObjectName(QStringLiteral("v1Section"));
  // The grid has two groups of three columns: caption, field and warning icon in columns 0 to 2,
  // and again in columns 3 to 5.
  auto* grid = new QGridLayout(box);
  v1Enable_ = new QCheckBox(QStringLiteral("Enable"));
  v1Enable_->setObjectName(QStringLiteral("v1EnableBox"));
  v1Enable_->setAccessibleName(QStringLiteral("Enable V1 tag"));
  connect(v1Enable_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setV1Enabled(on);
  });
  // The check box spans the caption and field columns above the first group.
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
  // Year is added without a warning icon.
  addLine(grid, 2, 3, Field::kV1Year, QStringLiteral("Year"));
  auto* genreCaption = captionFor(QStringLiteral("Genre:"), QStringLiteral("fieldV1Genre"));
  grid->addWidget(genreCaption, 3, 3);
  v1Genre_ = new QComboBox;
  v1Genre_->setObjectName(QStringLiteral("fieldV1Genre"));
  v1Genre_->setAccessibleName(QStringLiteral("V1 genre"));
  // An empty first item lets the V1 genre be set to no genre at all.
  v1Genre_->addItem(QString());
  v1Genre_->addItems(controller_.preferences().v1GenreChoices());
  genreCaption->setBuddy(v1Genre_);
  // The handler passes the genre's text, not its index, so the controller receives the name shown
  // in the box.
  connect(v1Genre_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    if (!filling_) controller_.setField(Field::kV1Genre, name);
  });
  grid->addWidget(v1Genre_, 3, 4);

  auto* buttons = new QHBoxLayout;
  // Each button's accessible name is its text. The helper captures the row by reference, so it
  // must only be used while this function runs.
  const auto button = [&](const QString& text, const QString& name, auto action) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAccessibleName(text);
    connect(b, &QPushButton::clicked, this, action);
    buttons->addWidget(b);
  };
  // Passing true names the V1 tag and passing false names the V2 tag. The V2 section's button is
  // the one that passes false.
  button(QStringLiteral("Title from file name"), QStringLiteral("v1FileNameButton"),
         [this] { controller_.useFileNameForTitle(true, heldKeys()); });
  button(QStringLiteral("Copy V1 to V2"), QStringLiteral("copyV1ToV2Button"),
         [this] { controller_.copyV1ToV2(); });
  button(QStringLiteral("Copy V2 to V1"), QStringLiteral("copyV2ToV1Button"),
         [this] { controller_.copyV2ToV1(); });
  // The button row spans all six columns under both field groups.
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
  fromName->setAccessibleName(QStringLiteral("V2 title from file name"));
  connect(fromName, &QPushButton::clicked, this,
          [this] { controller_.useFileNameForTitle(false, heldKeys()); });
  top->addStretch();
  // The stretch pushes the file-name button to the right, away from the Enable box.
  top->addWidget(fromName);
  outer->addLayout(top);

  v2Tabs_ = new QTabWidget;
  v2Tabs_->setObjectName(QStringLiteral("v2Tabs"));
  // The stretch factor of 1 lets the tabs take the section's spare height.
  outer->addWidget(v2Tabs_, 1);

  auto* standard = new QWidget;
  standard->setObjectName(QStringLiteral("standardTab"));
  auto* grid = new QGridLayout(standard);
  addLine(grid, 0, 0, Field::kTitle, QStringLiteral("Title"));
  addLine(grid, 1, 0, Field::kArtist, QStringLiteral("Artist"));
  addLine(grid, 2, 0, Field::kAlbum, QStringLiteral("Album"));
  addLine(grid, 3, 0, Field::kComposer, QStringLiteral("Composer"));
  addLine(grid, 4, 0, Field::kOrigArtist, QStringLiteral("Original artist"));
  addLine(grid, 5, 0, Field::kCopyright, QStringLiteral("Copyright"));
  addLine(grid, 6, 0, Field::kUrl, QStringLiteral("URL"));
  addLine(grid, 7, 0, Field::kEncodedBy, QStringLiteral("Encoded by"));
  // The numeric fields form a second column group, in columns 2 and 3, beside the text fields.
  addLine(grid, 0, 2, Field::kTrack, QStringLiteral("Track"));
  addLine(grid, 1, 2, Field::kTracks, QStringLiteral("of"));
  addLine(grid, 2, 2, Field::kYear, QStringLiteral("Year"));
  addLine(grid, 3, 2, Field::kSet, QStringLiteral("Set"));
  addLine(grid, 4, 2, Field::kSets, QStringLiteral("of sets"));
  auto* genreCaption = captionFor(QStringLiteral("Genre:"), QStringLiteral("fieldGenre"));
  grid->addWidget(genreCaption, 5, 2);
  v2Genre_ = new UndoComboBox;
  v2Genre_->setObjectName(QStringLiteral("fieldGenre"));
  v2Genre_->setAccessibleName(QStringLiteral("Genre"));
  v2Genre_->setTextFieldName(QStringLiteral("Genre"));
  // The genre box shares the text fields' undo stack, so genre edits undo in order with them.
  v2Genre_->setUndoStack(undoStack_);
  const QStringList genres = controller_.preferences().v2GenreChoices();
  v2Genre_->addItems(genres);
  // The same list serves as the choices and as the completion source.
  v2Genre_->setAutoCompleteState(true, genres);
  genreCaption->setBuddy(v2Genre_);
  connect(v2Genre_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (filling_) return;
    controller_.setField(Field::kGenre, text);
    // When the controller keeps a different text from the one typed, the box is reset to the
    // controller's value, so the box never shows a genre the tag does not hold.
    if (v2Genre_->currentText() != controller_.fields()[Field::kGenre])
      v2Genre_->setEditText(controller_.fields()[Field::kGenre]);
  });
  grid->addWidget(v2Genre_, 5, 3);
  grid->addWidget(captionFor(QStringLiteral("Rating:"), QStringLiteral("fieldRating")), 6, 2);
  rating_ = new RatingButton;
  rating_->setObjectName(QStringLiteral("fieldRating"));
  rating_->setAccessibleName(QStringLiteral("Rating"));
  rating_->setToolTip(QStringLiteral("Rating"));
  // The control counts 51 to a star, the tag's popularity scale.
  connect(rating_, &RatingButton::ratingClicked, this,
          [this](int rating) { controller_.setRating(rating / kRatingPerStar); });
  grid->addWidget(rating_, 6, 3);
  compilation_ = new QCheckBox(QStringLiteral("Part of a compilation"));
  compilation_->setObjectName(QStringLiteral("fieldCompilation"));
  compilation_->setAccessibleName(QStringLiteral("Part of a compilation"));
  connect(compilation_, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) controller_.setCompilation(on);
  });
  // The check box spans both columns of the second group.
  grid->addWidget(compilation_, 7, 2, 1, 2);
  addText(grid, 8, Field::kComment, QStringLiteral("Comment"));
  v2Tabs_->addTab(standard, QStringLiteral("ID3 v2 Standard"));

  auto* extended = new QWidget;
  extended->setObjectName(QStringLiteral("extendedTab"));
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
  // The enabled state and the tooltips of the two time fields are read once, when the section is
  // built.
  release->setEnabled(controller_.timeFieldsEnabled());
  release->setToolTip(controller_.releaseTimeTooltip());
  record->setEnabled(controller_.timeFieldsEnabled());
  record->setToolTip(controller_.recordTimeTooltip());
  addLine(grid, 3, 2, Field::kInitialKey, QStringLiteral("Initial key"));
  addWarning(grid, 3, 4, CheckedField::kInitialKey);
  grid->addWidget(captionFor(QStringLiteral("Advisory:"), QStringLiteral("fieldAdvisory")), 4, 2);
  advisory_ = new QComboBox;
  advisory_->setObjectName(QStringLiteral("fieldAdvisory"));
  advisory_->setAccessibleName(QStringLiteral("Advisory"));
  advisory_->addItems(
      {QStringLiteral("None"), QStringLiteral("Explicit"), QStringLiteral("Clean")});
  // The index goes to the controller as it stands: 0 is None, 1 is Explicit and 2 is Clean, in the
  // order the items are added.
  connect(advisory_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!filling_) controller_.setAdvisory(index);
  });
  grid->addWidget(advisory_, 4, 3);
  addText(grid, 7, Field::kSubtitle, QStringLiteral("Subtitle"));
  v2Tabs_->addTab(extended, QStringLiteral("Extended"));

  auto* podcastTab = new QWidget;
  podcastTab->setObjectName(QStringLiteral("podcastTab"));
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
  // The empty stretching row below the description keeps the podcast fields at the top of the tab.
  grid->setRowStretch(4, 1);
  v2Tabs_->addTab(podcastTab, QStringLiteral("Podcast"));

  // The user tab exists only when the preference is set at build time. It adds no new fields: each
  // line reuses a Field from the other tabs with the "User" suffix, so its objectName is distinct
  // while its edits mirror the original.
  if (controller_.preferences().showUserTab()) {
    auto* user = new QWidget;
    user->setObjectName(QStringLiteral("userTab"));
    grid = new QGridLayout(user);
    const QString twin = QStringLiteral("User");
    addLine(grid, 0, 0, Field::kPublisher, QStringLiteral("Publisher"), twin);
    addLine(grid, 1, 0, Field::kContent, QStringLiteral("Content"), twin);
    addLine(grid, 2, 0, Field::kIsrc, QStringLiteral("ISRC"), twin);
    addWarning(grid, 2, 2, CheckedField::kIsrc, twin);
    QLineEdit* userRelease =
        addLine(grid, 3, 0, Field::kReleaseTime, QStringLiteral("Release time"), twin);
    // The twins repeat the main tab's enabled state and tooltips, so both copies of a time field
    // behave alike.
    userRelease->setEnabled(controller_.timeFieldsEnabled());
    userRelease->setToolTip(controller_.releaseTimeTooltip());
    addWarning(grid, 3, 2, CheckedField::kReleaseTime, twin);
    QLineEdit* userRecord =
        addLine(grid, 4, 0, Field::kRecordTime, QStringLiteral("Record time"), twin);
    userRecord->setEnabled(controller_.timeFieldsEnabled());
    userRecord->setToolTip(controller_.recordTimeTooltip());
    addWarning(grid, 4, 2, CheckedField::kRecordTime, twin);
    addLine(grid, 5, 0, Field::kPodcastId, QStringLiteral("Podcast ID"), twin);
    addWarning(grid, 5, 2, CheckedField::kPodcastId, twin);
    addLine(grid, 6, 0, Field::kPodcastFeed, QStringLiteral("Podcast feed"), twin);
    addText(grid, 7, Field::kSubtitle, QStringLiteral("Subtitle"), twin);
    v2Tabs_->addTab(user, QStringLiteral("User"));
  }
  return box;
}

QWidget* EditorWindow::buildPicturePage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("picturePage"));
  auto* layout = new QVBoxLayout(page);
  pictureView_ = new DragImageView;
  // This objectName does not follow the "field" pattern, and tests look for it by this exact name.
  pictureView_->setObjectName(QStringLiteral("mPictureImageView"));
  pictureView_->setAccessibleName(QStringLiteral("Picture"));
  pictureView_->setMinimumSize(200, 200);
  pictureView_->setDrawBorder(true);
  // Only the application's picture extensions are allowed. When conversion is needed, the
  // controller's askImageConversion decides what happens.
  pictureView_->setAllowedImageTypes(applicationPictureExtensions());
  pictureView_->setAskUserForImageConversion(true);
  pictureView_->setAction([this] { return controller_.askImageConversion(); });
  // A dropped picture goes into the tag; the holder then shows what the
  // tag holds, whichever picture that is.
  connect(pictureView_, &DragImageView::imageDropped, this, [this] {
    // The second argument is passed as false.
    controller_.addPicture(pictureView_->getImageData(), false);
    showPicture();
  });
  layout->addWidget(pictureView_, 1);
  pictureScroller_ = new QScrollBar(Qt::Horizontal);
  pictureScroller_->setObjectName(QStringLiteral("pictureScroller"));
  pictureScroller_->setAccessibleName(QStringLiteral("Picture scroller"));
  // The scroller's value is a picture index. Filling the window moves the scroller without asking
  // the controller to change the picture.
  connect(pictureScroller_, &QScrollBar::valueChanged, this, [this](int index) {
    if (!filling_) controller_.showPicture(index);
  });
  layout->addWidget(pictureScroller_);
  pictureText_ = new QLabel;
  pictureText_->setObjectName(QStringLiteral("pictureText"));
  pictureText_->setAccessibleName(QStringLiteral("Picture details"));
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
  // The page is kept in a member as well as returned, so that other code can reach it after the
  // style has placed it.
  picturePage_ = page;
  return page;
}

QWidget* EditorWindow::buildLyricsPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("lyricsPage"));
  auto* layout = new QVBoxLayout(page);
  auto* lyrics = new DragTextView;
  // The lyrics view gets an objectName from the lyrics field with no suffix. Through bindText it
  // is tracked like any other text box, so filling and editing work the same way.
  bindText(lyrics, Field::kLyrics, QString());
  layout->addWidget(lyrics, 1);
  return page;
}

QWidget* EditorWindow::buildInfoSection() {
  auto* box = new QGroupBox(QStringLiteral("Track information"));
  box->setObjectName(QStringLiteral("infoSection"));
  auto* grid = new QGridLayout(box);
  // Each name is both the label's text and its key in info_. The objectNames come from objectPart,
  // so "Tag version" gives the label "infoTagVersion" and the caption "infoTagVersionCaption".
  const QString names[] = {QStringLiteral("Type"),         QStringLiteral("Tag version"),
                           QStringLiteral("Bitrate"),      QStringLiteral("Frequency"),
                           QStringLiteral("Channel mode"), QStringLiteral("Frames"),
                           QStringLiteral("Length"),       QStringLiteral("Size"),
                           QStringLiteral("Encoder"),      QStringLiteral("Location")};
  int row = 0;
  for (const QString& name : names) {
    grid->addWidget(captionFor(name + QLatin1Char(':'), QStringLiteral("info") + objectPart(name)),
                    row, 0);
    auto* value = new QLabel;
    value->setObjectName(QStringLiteral("info") + objectPart(name));
    value->setAccessibleName(name);
    // The values can be selected with the mouse for copying, but they cannot be edited.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The row advances after each value. After the ten names, the file name field lands on row 10.
    grid->addWidget(value, row++, 1);
    info_[name] = value;
  }
  // The file name: typing another name (or a path) there, or dropping a
  // file on it, loads that file in place of the current track.
  auto* caption = captionFor(QStringLiteral("File name:"), QStringLiteral("fieldFileName"));
  grid->addWidget(caption, row, 0);
  fileNameField_ = new DragTextField;
  fileNameField_->setObjectName(QStringLiteral("fieldFileName"));
  fileNameField_->setAccessibleName(QStringLiteral("File name"));
  caption->setBuddy(fileNameField_);
  // editingFinished fires when Return is pressed or when the field loses focus.
  connect(fileNameField_, &QLineEdit::editingFinished, this,
          [this] { loadTypedFile(fileNameField_->text()); });
  connect(fileNameField_, &DragTextField::fileDropped, this,
          [this](const QString& path) { loadTypedFile(path); });
  // Column 1 takes the extra width, so long values and paths get the most room.
  grid->addWidget(fileNameField_, row, 1);
  grid->setColumnStretch(1, 1);
  return box;
}

QWidget* EditorWindow::buildProgressPanel() {
  auto* panel = new QFrame;
  panel->setObjectName(QStringLiteral("progressPanel"));
  panel->setAccessibleName(QStringLiteral("Progress"));
  panel->setFrameShape(QFrame::NoFrame);
  auto* layout = new QHBoxLayout(panel);
  progressText_ = new QLabel;
  progressText_->setObjectName(QStringLiteral("progressText"));
  progressText_->setAccessibleName(QStringLiteral("Progress text"));
  // Plain text format keeps any markup in progress messages from being treated as rich text.
  progressText_->setTextFormat(Qt::PlainText);
  progressBar_ = new QProgressBar;
  progressBar_->setObjectName(QStringLiteral("progressBar"));
  progressBar_->setAccessibleName(QStringLiteral("Progress bar"));
  // The bar hides its percentage text, so progressText_ is the only text the panel shows.
  progressBar_->setTextVisible(false);
  layout->addWidget(progressText_, 1);
  layout->addWidget(progressBar_, 1);
  progressPanel_ = panel;
  return panel;
}

QWidget* EditorWindow::buildButtonRow() {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("buttonRow"));
  auto* layout = new QHBoxLayout(row);
  const auto button = [&](const QString& text, const QString& name, auto action) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAccessibleName(text);
    connect(b, &QPushButton::clicked, this, action);
    layout->addWidget(b);
    return b;
  };
  // The play controls are made only when the preference is set. When they are absent, no widget
  // carries their objectNames.
  if (controller_.preferences().isShowPlayControlsSet()) {
    button(QStringLiteral("Rewind"), QStringLiteral("rewindButton"),
           [this] { controller_.rewind(); });
    button(QStringLiteral("Play"), QStringLiteral("playButton"), [this] { controller_.play(); });
    button(QStringLiteral("Stop"), QStringLiteral("stopButton"),
           [this] { controller_.stopPlayback(); });
    button(QStringLiteral("Forward"), QStringLiteral("forwardButton"),
           [this] { controller_.forward(); });
  }
  // This code reads windowType_, so the style must already be set before the row is built. The
  // drawer buttons exist only in style 0, and their click actions do nothing here.
  if (windowType_ == 0) {
    // The drawers' buttons; the drawers themselves are made by arrange().
    picturesButton_ = button(QStringLiteral("Pictures"), QStringLiteral("picturesButton"), [] {});
    lyricsButton_ = button(QStringLiteral("Lyrics"), QStringLiteral("lyricsButton"), [] {});
    // The buttons are checkable, so each can show whether its drawer is open.
    picturesButton_->setCheckable(true);
    lyricsButton_->setCheckable(true);
  }
  // Stretches on both sides of the navigation group keep it centred, with the play controls on the
  // left and Revert and Save on the right.
  layout->addStretch();
  previous_ = button(QStringLiteral("Previous"), QStringLiteral("previousButton"),
                     [this] { controller_.previousTrack(); });
  // The counter sits between Previous and Next.
  counter_ = new QLabel;
  counter_->setObjectName(QStringLiteral("trackCounter"));
  counter_->setAccessibleName(QStringLiteral("Track counter"));
  layout->addWidget(counter_);
  next_ = button(QStringLiteral("Next"), QStringLiteral("nextButton"),
                 [this] { controller_.nextTrack(); });
  closeTrack_ = button(QStringLiteral("Close track"), QStringLiteral("closeTrackButton"),
                       [this] { controller_.closeTrack(); });
  layout->addStretch();
  // Revert is not kept in a member, unlike the other navigation and save buttons.
  button(QStringLiteral("Revert"), QStringLiteral("revertButton"),
         [this] { controller_.revert(); });
  save_ = button(QStringLiteral("Save"), QStringLiteral("saveButton"),
                 [this] { controller_.updateTag(); });
  // Save is marked as the row's default button.
  save_->setDefault(true);
  return row;
}

}  // namespace tagwr::app
