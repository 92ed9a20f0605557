// The editors' file drop targets. DragTextField is the file-name field: a
// dropped file's path becomes its text and fileDropped asks the editor to
// load it. DragTextView is the lyrics view: a dropped file's text replaces
// its text (textChanged follows, as for typing). DragDropWindow is the
// editor window: every dropped track or tag data file is handed on through
// trackFileDropped, which the editor passes to the application controller.
#pragma once

#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>

namespace tagwr::app {

class DragTextField : public QLineEdit {
  Q_OBJECT

 public:
  explicit DragTextField(QWidget* parent = nullptr);

  // Takes the first dropped file; returns whether there was one.
  bool takeDrop(const QMimeData& mime);

 signals:
  void fileDropped(const QString& path);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

class DragTextView : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit DragTextView(QWidget* parent = nullptr);

  // Takes the text of the first dropped file; returns whether it could.
  bool takeDrop(const QMimeData& mime);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

class DragDropWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit DragDropWindow(QWidget* parent = nullptr);

  // Hands on every dropped track file; returns how many there were.
  int takeDrop(const QMimeData& mime);

 signals:
  void trackFileDropped(const QString& path);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

}  // namespace tagwr::app
