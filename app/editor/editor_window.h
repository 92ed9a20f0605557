// The single-track editor's window: thin widgets bound to an
// ID3TagController. Every text field edits one Field of the controller (the
// user tab's fields edit the same Field as their twins, so each pair mirrors
// the other while typing); the window redraws itself from the controller's
// signals and forwards its buttons. Each widget has an objectName (tests
// find them by it) and an accessible name.
//
// Layout: the ID3v1 section, the ID3v2 section with the tabs "ID3 v2
// Standard", "Extended", "Podcast" (and the user tab with "Show user tab"),
// the pictures and lyrics as tabs ("Picture", "Lyrics"), the track
// information, then the play controls, the track navigation and the save
// and revert buttons.
//
// Threading: main thread only.
#pragma once

#include <map>

#include <QLabel>
#include <QMainWindow>

#include "app/editor/field_checks.h"
#include "app/editor/track_fields.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace tagwr::app {

class ID3TagController;

class EditorWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The window does not own the controller; it must outlive the window.
  explicit EditorWindow(ID3TagController& controller, QWidget* parent = nullptr);
  ~EditorWindow() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* buildV1Section();
  QWidget* buildV2Section();
  QWidget* buildPictureSection();
  QWidget* buildInfoSection();
  QWidget* buildButtonRow();
  QLineEdit* addLine(QGridLayout* grid, int row, int column, Field field, const QString& label,
                     const QString& suffix = {});
  QPlainTextEdit* addText(QGridLayout* grid, int row, Field field, const QString& label,
                          const QString& suffix = {});
  QLabel* addWarning(QGridLayout* grid, int row, int column, CheckedField field,
                     const QString& suffix = {});
  void fillFromController();
  void showWarnings();
  void showPicture();
  void showInfo();
  void showPosition();

  ID3TagController& controller_;
  std::multimap<Field, QLineEdit*> lines_;
  std::multimap<Field, QPlainTextEdit*> texts_;
  std::multimap<CheckedField, QLabel*> warnings_;
  std::map<QString, QLabel*> info_;
  QCheckBox* v1Enable_ = nullptr;
  QCheckBox* v2Enable_ = nullptr;
  QComboBox* v1Genre_ = nullptr;
  QComboBox* v2Genre_ = nullptr;
  QCheckBox* compilation_ = nullptr;
  QCheckBox* podcast_ = nullptr;
  QSpinBox* rating_ = nullptr;
  QComboBox* advisory_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* pictureText_ = nullptr;
  QScrollBar* pictureScroller_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* closeTrack_ = nullptr;
  QLabel* counter_ = nullptr;
  QPushButton* save_ = nullptr;
  bool filling_ = false;
};

}  // namespace tagwr::app
