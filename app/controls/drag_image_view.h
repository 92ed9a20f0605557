// The picture holder widget of the editors and the preferences window. It
// shows the picture of its PictureHolder (which holds every rule of taking
// a picture), takes dropped picture files and hands its picture out by
// dragging: to a folder as a file "Picture.<type>" (or "Picture-<n>.<type>"),
// and to another picture holder of the application as the picture itself.
#pragma once

#include <QFrame>
#include <QPoint>
#include <memory>

#include "app/controls/picture_holder.h"

class QMimeData;
class QTemporaryDir;

namespace tagwr::app {

class DragImageView : public QFrame {
  Q_OBJECT

 public:
  // The private drag type that carries a picture's bytes between holders.
  static constexpr const char* kPictureMimeType = "application/x-tagwright-picture";

  explicit DragImageView(QWidget* parent = nullptr);
  ~DragImageView() override;

  PictureHolder& holder() { return *m_pHolder; }
  const PictureHolder& holder() const { return *m_pHolder; }

  // The holder's operations, under the names the editors use.
  void setAllowedImageTypes(const QStringList& extensions) {
    m_pHolder->setAllowedImageTypes(extensions);
  }
  void setAskUserForImageConversion(bool ask) { m_pHolder->setAskUserForImageConversion(ask); }
  void setAction(ImageConversionQuestion question) { m_pHolder->setAction(std::move(question)); }
  bool setImageWithData(const QByteArray& data) { return m_pHolder->setImageWithData(data); }
  bool setImageWithData(const QByteArray& data, bool checkType) {
    return m_pHolder->setImageWithData(data, checkType);
  }
  const QByteArray& getImageData() const { return m_pHolder->getImageData(); }
  qsizetype getImageDataSize() const { return m_pHolder->getImageDataSize(); }
  const QString& getImageType() const { return m_pHolder->getImageType(); }
  void setImageType(const QString& type) { m_pHolder->setImageType(type); }
  void removeImage();
  void setDrawBorder(bool draw);

  // What a drop of `mime` would do: take a file (a copy), take a picture of
  // another holder (a move), or nothing.
  enum class DropKind { kNone, kFile, kPicture };
  static DropKind dropKindFor(const QMimeData& mime);
  // Takes the first file or the carried picture with type checking; on
  // success emits imageDropped. Returns whether the picture was taken.
  bool takeDrop(const QMimeData& mime);

  // The drag data for this holder's picture: the private picture type, and
  // the URL of the picture written as a file into a fresh temporary folder
  // (kept until the next drag or until the view goes). Null when empty.
  std::unique_ptr<QMimeData> createDragData();

  QSize sizeHint() const override;

 signals:
  // "DragImageViewDidChange": a picture was set.
  void imageDidChange();
  // "DragImageViewDrop": a dropped picture was accepted.
  void imageDropped();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  PictureHolder* m_pHolder;  // child object
  std::unique_ptr<QTemporaryDir> m_pDragFolder;
  QPoint m_pressPosition;
  bool m_bPressed = false;
  bool m_bHighlighted = false;
  bool m_bDrawBorder = false;
};

}  // namespace tagwr::app
