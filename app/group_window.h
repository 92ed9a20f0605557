// The group editor's window: a thin view over MultipleTagController. Every
// field is a line edit with its change box beside it, then the enable and
// option boxes, the counters, the track list and the progress panel. Typing
// goes to the controller; the controller's signals refill the view. The
// window holds no state of its own beyond its widgets, whose objectNames
// (for example "v2TitleField", "v2TitleChange", "trackList",
// "progressBar") let tests and accessibility tools find them.
//
// Threading: main thread only.
#pragma once

#include <array>

#include <QWidget>

#include "app/group_fields.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace tagwr::app {

class MultipleTagController;
struct ProgressPanel;

class GroupWindow : public QWidget {
  Q_OBJECT

 public:
  explicit GroupWindow(MultipleTagController& controller, QWidget* parent = nullptr);

  // The object name stem of a field ("v2Title"); the field is stem +
  // "Field", its change box stem + "Change".
  static QString fieldName(GroupField field);

 private:
  void refill();
  void showProgress(const ProgressPanel& panel);
  void setControlsEnabled(bool enabled);
  void setV1Enabled(bool enabled);

  MultipleTagController& controller_;
  std::array<QLineEdit*, kGroupFieldCount> fields_{};
  std::array<QCheckBox*, kGroupFieldCount> boxes_{};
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
