// The single-track editor's window: thin widgets bound to an
// ID3TagController. Every text field edits one Field of the controller (the
// user tab's fields edit the same Field as their twins, so each pair mirrors
// the other while typing); the window redraws itself from the controller's
// signals and forwards its buttons. Each widget has an objectName (tests
// find them by it) and an accessible name, whichever style lays them out.
//
// The "Editor style" preference picks the layout; every style holds the
// same widgets under the same names:
//  0 (drawers)  the pictures and the lyrics are side panels opened and
//               closed by the "Pictures" and "Lyrics" buttons;
//  1 (large)    the pictures and the lyrics are a tabbed section of their
//               own ("Picture", "Lyrics") beside the tags;
//  2 (small)    the pictures and the lyrics are tabs under the V2 section.
// Around them: the ID3v1 section, the ID3v2 section with the tabs "ID3 v2
// Standard", "Extended", "Podcast" (and the user tab with "Show user tab"),
// the track information with the file name field, the play controls, the
// track navigation, the save and revert buttons, and the progress panel in
// the status bar.
// The window is rebuilt whole when the controller reports new preferences.
//
// Threading: main thread only.
#pragma once

#include <map>

#include <QLabel>

#include "app/controls/drop_targets.h"
#include "app/editor/field_checks.h"
#include "app/editor/track_fields.h"

class QCheckBox;
class QComboBox;
class QDockWidget;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QUndoStack;
class QWidget;

namespace tagwr::app {

class DragImageView;
class RatingButton;
class ID3TagController;
class UndoComboBox;
struct ProgressPanel;

class EditorWindow : public DragDropWindow {
  Q_OBJECT

 public:
  // The window does not own the controller; it must outlive the window.
  explicit EditorWindow(ID3TagController& controller, QWidget* parent = nullptr);
  ~EditorWindow() override;

  // The style the window was built in: 0 drawers, 1 large, 2 small.
  int windowType() const { return windowType_; }
  // The undo steps of the window's text fields.
  QUndoStack* undoStack() const { return undoStack_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The rating control counts 51 to a star, the tag's popularity scale;
  // the controller counts stars.
  static constexpr int kRatingPerStar = 51;

  // The parts every style arranges.
  struct Sections {
    QWidget* v1 = nullptr;
    QWidget* v2 = nullptr;
    QWidget* picturePage = nullptr;
    QWidget* lyricsPage = nullptr;
    QWidget* info = nullptr;
    QWidget* progress = nullptr;
    QWidget* buttons = nullptr;
  };

  void build();
  void rebuild();
  void arrange(const Sections& sections);
  void showPicturesArea();

  // Sections (editor_window_sections.cpp).
  QWidget* buildV1Section();
  QWidget* buildV2Section();
  QWidget* buildPicturePage();
  QWidget* buildLyricsPage();
  QWidget* buildInfoSection();
  QWidget* buildProgressPanel();
  QWidget* buildButtonRow();
  QLineEdit* addLine(QGridLayout* grid, int row, int column, Field field, const QString& label,
                     const QString& suffix = {});
  QPlainTextEdit* addText(QGridLayout* grid, int row, Field field, const QString& label,
                          const QString& suffix = {});
  QLabel* addWarning(QGridLayout* grid, int row, int column, CheckedField field,
                     const QString& suffix = {});
  void bindText(QPlainTextEdit* text, Field field, const QString& suffix);

  void fillFromController();
  void showWarnings();
  void showPicture();
  void showInfo();
  void showPosition();
  void showProgress(const ProgressPanel& panel);
  void loadTypedFile(const QString& path);

  ID3TagController& controller_;
  QUndoStack* undoStack_ = nullptr;
  int windowType_ = 1;
  std::multimap<Field, QLineEdit*> lines_;
  std::multimap<Field, QPlainTextEdit*> texts_;
  std::multimap<CheckedField, QLabel*> warnings_;
  std::map<QString, QLabel*> info_;
  QCheckBox* v1Enable_ = nullptr;
  QCheckBox* v2Enable_ = nullptr;
  QComboBox* v1Genre_ = nullptr;
  UndoComboBox* v2Genre_ = nullptr;
  QCheckBox* compilation_ = nullptr;
  QCheckBox* podcast_ = nullptr;
  RatingButton* rating_ = nullptr;
  QComboBox* advisory_ = nullptr;
  QTabWidget* v2Tabs_ = nullptr;
  QTabWidget* pictureTabs_ = nullptr;
  QDockWidget* picturesDrawer_ = nullptr;
  QDockWidget* lyricsDrawer_ = nullptr;
  QPushButton* picturesButton_ = nullptr;
  QPushButton* lyricsButton_ = nullptr;
  QWidget* picturePage_ = nullptr;
  DragImageView* pictureView_ = nullptr;
  QLabel* pictureText_ = nullptr;
  QScrollBar* pictureScroller_ = nullptr;
  DragTextField* fileNameField_ = nullptr;
  QWidget* progressPanel_ = nullptr;
  QLabel* progressText_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* closeTrack_ = nullptr;
  QLabel* counter_ = nullptr;
  QPushButton* save_ = nullptr;
  QString shownPath_;  // the track the undo steps were typed into
  bool filling_ = false;
  bool loadingTypedFile_ = false;
  bool hiddenForAlert_ = false;
};

}  // namespace tagwr::app
