// The group editor's window: a thin view over MultipleTagController. Every
// field has its change box beside it: the V1 genre is a menu and the V2
// genre the application's editable UndoComboBox, both offering the genre
// lists of the preferences; the comment, subtitle and podcast description
// are multi-line, the rest line edits. The compilation
// and podcast boxes and the picture holder (which takes dropped picture
// files) have change boxes too. Then come the enable and option boxes, the
// defaults button, the counters, the track list and the progress panel.
// Typing goes to the controller; the controller's signals refill the view.
// The window holds no state of its own beyond its widgets, whose
// objectNames (for example "v2TitleField", "v2TitleChange", "pictureView",
// "trackList", "progressBar") let tests and accessibility tools find them.
// Its title is the controller's, shown again after every load. Track files
// dropped on the window join the group (addTrack); picture files dropped on
// the picture holder become the group's picture.
//
// Threading: main thread only.
#pragma once

#include <array>
#include <vector>

#include <QWidget>

#include "app/group_fields.h"

class QCheckBox;
class QLabel;
class QMimeData;
class QProgressBar;
class QPushButton;
class QTableView;

namespace tagwr::app {

class DragImageView;
class MultipleTagController;
struct ProgressPanel;

class GroupWindow : public QWidget {
  Q_OBJECT

 public:
  explicit GroupWindow(MultipleTagController& controller, QWidget* parent = nullptr);

  // The object name stem of a field ("v2Title"); the field is stem +
  // "Field", its change box stem + "Change".
  static QString fieldName(GroupField field);

  // Adds every track or tag data file `mime` carries to the group; returns
  // how many there were.
  int takeDrop(const QMimeData& mime);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // A group with unsaved changes, or one still updating, asks before it
  // closes; the window then closes only when the controller says so.
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* makeField(GroupField field);
  QWidget* buildPictureSection();
  void showFieldText(GroupField field, const QString& text);
  void showPicture(const GroupFields& fields);
  void refill();
  void showProgress(const ProgressPanel& panel);
  void setControlsEnabled(bool enabled);
  void setV1Enabled(bool enabled);

  MultipleTagController& controller_;
  bool closeApproved_ = false;  // the controller asked for the close
  std::array<QWidget*, kGroupFieldCount> fields_{};
  std::array<QCheckBox*, kGroupFieldCount> boxes_{};
  QCheckBox* compilation_ = nullptr;
  QCheckBox* compilationChange_ = nullptr;
  QCheckBox* podcast_ = nullptr;
  QCheckBox* podcastChange_ = nullptr;
  DragImageView* picture_ = nullptr;
  QCheckBox* pictureChange_ = nullptr;
  QPushButton* removePicture_ = nullptr;
  QPushButton* defaults_ = nullptr;
  std::vector<QWidget*> controls_;  // disabled while an update runs
  QCheckBox* enableV1_ = nullptr;
  QCheckBox* enableV2_ = nullptr;
  QCheckBox* replacePictures_ = nullptr;
  QCheckBox* numberIsrc_ = nullptr;
  QCheckBox* titleFromFile_ = nullptr;
  QCheckBox* copyV2ToV1_ = nullptr;
  QLabel* tracks_ = nullptr;
  QLabel* size_ = nullptr;
  QLabel* length_ = nullptr;
  QTableView* list_ = nullptr;
  QLabel* progressText_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool filling_ = false;
};

}  // namespace tagwr::app
