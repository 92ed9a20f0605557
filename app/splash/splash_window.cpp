/*
 * Builds the start window's widgets and wires each of them to SplashController, which holds the
 * rules. The buttons, the recent list, the check box and Escape all call the controller. Its
 * finished() comes back through onControllerFinished, which re-emits it and closes the window.
 * showEvent starts the auto-close timer on the first show. closeEvent turns a close from outside
 * into a controller close, which does nothing once a choice has been made.
 */
#include "app/splash/splash_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include "app/splash/recent_documents.h"
#include "app/splash/splash_controller.h"

// The icon lives in the library's resources; a static library has to ask
// for them to be registered.
static void registerSplashResources() { Q_INIT_RESOURCE(splash); }

namespace tagwr::app {

namespace {

// Auto-default is turned off so that a focused button does not make itself the default one.
QPushButton* makeButton(const QString& text, const char* objectName, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(objectName));
  button->setAutoDefault(false);
  return button;
}

QIcon applicationIcon() {
  // Registration comes before the fallback icon is built so that its resource path can resolve.
  registerSplashResources();
  // The theme's icon is preferred, and the bundled SVG is used only when the theme has none.
  return QIcon::fromTheme(QStringLiteral("tagwright"),
                          QIcon(QStringLiteral(":/splash/tagwright.svg")));
}

}  // namespace

SplashWindow::SplashWindow(const QStringList& recentPaths, int autoCloseMs, ResourceLinks& links,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), controller_(new SplashController(links, autoCloseMs, this)) {
  setObjectName(QStringLiteral("splashWindow"));
  setWindowTitle(QStringLiteral("Welcome to Tagwright"));
  setWindowIcon(applicationIcon());
  controller_->setObjectName(QStringLiteral("splashController"));
  connect(controller_, &SplashController::finished, this, &SplashWindow::onControllerFinished);
  buildLayout(recentPaths);
}

SplashWindow::~SplashWindow() = default;

void SplashWindow::buildLayout(const QStringList& recentPaths) {
  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("splashLogo"));
  // The logo reuses the icon set in the constructor, so buildLayout must run after setWindowIcon.
  logo->setPixmap(windowIcon().pixmap(64, 64));
  auto* name = new QLabel(QStringLiteral("Tagwright"), this);
  name->setObjectName(QStringLiteral("splashTitle"));
  QFont nameFont = name->font();
  // Scaled from the label's own font, so the title is 1.8 times the default size: 10 pt becomes 18
  // pt.
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.8);
  nameFont.setBold(true);
  name->setFont(nameFont);
  auto* summary = new QLabel(QStringLiteral("Edit the ID3 tags of MP3 and AIFF files"), this);
  summary->setObjectName(QStringLiteral("splashSummary"));
  auto* titles = new QVBoxLayout;
  titles->addStretch();
  titles->addWidget(name);
  titles->addWidget(summary);
  titles->addStretch();
  auto* header = new QHBoxLayout;
  header->addWidget(logo);
  header->addSpacing(8);
  header->addLayout(titles, 1);

  // Opening.
  auto* open = new QGroupBox(QStringLiteral("Start"), this);
  open->setObjectName(QStringLiteral("startBox"));
  auto* openFile = makeButton(QStringLiteral("Open File..."), "openFileButton", open);
  openFile->setToolTip(QStringLiteral("Edit one MP3 or AIFF file"));
  auto* openGroup = makeButton(QStringLiteral("Open Group..."), "openGroupButton", open);
  openGroup->setToolTip(QStringLiteral("Edit several MP3 or AIFF files together"));
  auto* openLayout = new QVBoxLayout(open);
  openLayout->addWidget(openFile);
  openLayout->addWidget(openGroup);
  openLayout->addStretch();
  connect(openFile, &QPushButton::clicked, controller_, &SplashController::chooseOpenFile);
  connect(openGroup, &QPushButton::clicked, controller_, &SplashController::chooseOpenGroup);

  // Resources.
  auto* resources = new QGroupBox(QStringLiteral("Resources"), this);
  resources->setObjectName(QStringLiteral("resourcesBox"));
  auto* help = makeButton(QStringLiteral("Help"), "helpButton", resources);
  auto* home = makeButton(QStringLiteral("Home page"), "homePageButton", resources);
  auto* news = makeButton(QStringLiteral("New features"), "newFeaturesButton", resources);
  auto* resourcesLayout = new QVBoxLayout(resources);
  resourcesLayout->addWidget(help);
  resourcesLayout->addWidget(home);
  resourcesLayout->addWidget(news);
  resourcesLayout->addStretch();
  connect(help, &QPushButton::clicked, controller_, &SplashController::openHelp);
  connect(home, &QPushButton::clicked, controller_, &SplashController::openHomePage);
  connect(news, &QPushButton::clicked, controller_, &SplashController::openNewFeatures);

  auto* leftColumn = new QVBoxLayout;
  leftColumn->addWidget(open);
  leftColumn->addWidget(resources);

  // Recent files: the name to pick by, the full path as the tip.
  auto* recent = new QGroupBox(QStringLiteral("Recent Files"), this);
  recent->setObjectName(QStringLiteral("recentBox"));
  auto* list = new QListWidget(recent);
  list->setObjectName(QStringLiteral("recentFilesList"));
  list->setAlternatingRowColors(true);
  list->setUniformItemSizes(true);
  list->setSpacing(1);
  list->setIconSize(QSize(16, 16));
  const QIcon trackIcon = style()->standardIcon(QStyle::SP_FileIcon);
  // The list is also cut to seven here, so a longer list from the caller shows only its first
  // seven entries.
  for (const QString& path : recentPaths.mid(0, kShownRecentDocuments)) {
    const QFileInfo info(path);
    auto* item = new QListWidgetItem(trackIcon, info.fileName(), list);
    // The full path is kept in UserRole and the label shows only the file name. Two tracks with
    // the same name in different folders therefore differ only by tooltip.
    item->setData(Qt::UserRole, path);
    item->setToolTip(QDir::toNativeSeparators(path));
    // Screen readers get the containing folder as the item's description.
    item->setData(Qt::AccessibleDescriptionRole, QDir::toNativeSeparators(info.path()));
  }
  auto* noRecent = new QLabel(QStringLiteral("No recent files"), recent);
  noRecent->setObjectName(QStringLiteral("noRecentFilesLabel"));
  noRecent->setAlignment(Qt::AlignCenter);
  noRecent->setEnabled(false);
  // Exactly one of the list and the placeholder is visible. The list is filled only here, so this
  // is decided once.
  list->setVisible(list->count() > 0);
  noRecent->setVisible(list->count() == 0);
  auto* recentLayout = new QVBoxLayout(recent);
  recentLayout->addWidget(list);
  recentLayout->addWidget(noRecent, 1);
  // Both activation and a single click choose the item. A double click reaches chooseRecentFile
  // twice, and the controller ignores the second call because it has already finished.
  connect(list, &QListWidget::itemActivated, controller_, [this](QListWidgetItem* item) {
    controller_->chooseRecentFile(item->data(Qt::UserRole).toString());
  });
  connect(list, &QListWidget::itemClicked, controller_, [this](QListWidgetItem* item) {
    controller_->chooseRecentFile(item->data(Qt::UserRole).toString());
  });

  auto* columns = new QHBoxLayout;
  columns->addLayout(leftColumn);
  columns->addWidget(recent, 1);

  auto* doNotShow = new QCheckBox(QStringLiteral("Do not show this window again"), this);
  doNotShow->setObjectName(QStringLiteral("doNotShowAgainBox"));
  // The box only records its state in the controller, which reads it when it finishes.
  connect(doNotShow, &QCheckBox::toggled, controller_, &SplashController::setDoNotShowAgain);
  auto* close = makeButton(QStringLiteral("Close"), "closeButton", this);
  close->setDefault(true);
  connect(close, &QPushButton::clicked, controller_, &SplashController::close);
  // Escape takes the same path as the Close button and ends with kClosed.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setObjectName(QStringLiteral("closeShortcut"));
  connect(escape, &QShortcut::activated, controller_, &SplashController::close);
  auto* footer = new QHBoxLayout;
  footer->addWidget(doNotShow);
  footer->addStretch();
  footer->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 18, 18, 14);
  layout->setSpacing(12);
  layout->addLayout(header);
  layout->addLayout(columns, 1);
  layout->addLayout(footer);
  resize(560, 340);
}

void SplashWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The guard starts the timer only on the first show, so hiding and showing the window again does
  // not restart it.
  if (started_) return;
  started_ = true;
  controller_->start();
}

void SplashWindow::closeEvent(QCloseEvent* event) {
  // Set before the controller is told. finished() reaches onControllerFinished synchronously, and
  // the flag keeps it from calling close() again from inside this close.
  closing_ = true;
  // Closed by the window manager (or by close()) before any choice.
  controller_->close();
  QWidget::closeEvent(event);
}

void SplashWindow::onControllerFinished(const SplashOutcome& outcome) {
  // The outcome goes out before the window closes, so a receiver sees it while the window is still
  // open.
  emit finished(outcome);
  // When the end came through closeEvent the window is already closing. Otherwise a choice or the
  // timer closes it here.
  if (!closing_) close();
}

}  // namespace tagwr::app
