/*
 * Draws the picture of its PictureHolder and moves pictures in and out by drag and drop. A drop is
 * sorted by dropKindFor and handed to the holder by takeDrop. A drag starts when the left button
 * moves past the start distance, and createDragData packs the picture both as private bytes and as
 * a file in a temporary folder. The holder's imageDidChange repaints the view and is passed on.
 */
#include "app/controls/drag_image_view.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include "app/controls/picture_export.h"

namespace tagwr::app {
namespace {

// Skips URLs that are not local files; an empty text means the drag carries no local file.
QString firstLocalFile(const QMimeData& mime) {
  for (const QUrl& url : mime.urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

}  // namespace

DragImageView::DragImageView(QWidget* parent) : QFrame(parent), m_pHolder(new PictureHolder(this)) {
  setObjectName(QStringLiteral("dragImageView"));
  setAccessibleName(QStringLiteral("Picture"));
  setAcceptDrops(true);
  setFrameShape(QFrame::NoFrame);
  connect(m_pHolder, &PictureHolder::imageDidChange, this, [this] {
    update();
    emit imageDidChange();
  });
}

DragImageView::~DragImageView() = default;

void DragImageView::removeImage() {
  m_pHolder->removeImage();
  update();
}

void DragImageView::setDrawBorder(bool draw) {
  m_bDrawBorder = draw;
  setFrameShape(draw ? QFrame::Box : QFrame::NoFrame);
}

DragImageView::DropKind DragImageView::dropKindFor(const QMimeData& mime) {
  // Another holder's drag also carries the picture as a file; the picture
  // itself is taken then.
  if (mime.hasFormat(QString::fromLatin1(kPictureMimeType))) return DropKind::kPicture;
  if (!firstLocalFile(mime).isEmpty()) return DropKind::kFile;
  return DropKind::kNone;
}

bool DragImageView::takeDrop(const QMimeData& mime) {
  bool taken = false;
  switch (dropKindFor(mime)) {
    case DropKind::kFile:
      taken = m_pHolder->setImageWithFile(firstLocalFile(mime));
      break;
    case DropKind::kPicture:
      // true is passed as checkType, so a picture from another holder is type-checked too.
      taken = m_pHolder->setImageWithData(mime.data(QString::fromLatin1(kPictureMimeType)), true);
      break;
    case DropKind::kNone:
      break;
  }
  if (taken) emit imageDropped();
  return taken;
}

std::unique_ptr<QMimeData> DragImageView::createDragData() {
  if (!m_pHolder->hasImage()) return nullptr;
  auto mime = std::make_unique<QMimeData>();
  mime->setData(QString::fromLatin1(kPictureMimeType), m_pHolder->getImageData());
  // Replacing the pointer destroys the previous folder, which QTemporaryDir removes with its file
  // by default, so only the latest drag's file is kept.
  m_pDragFolder = std::make_unique<QTemporaryDir>();
  if (m_pDragFolder->isValid()) {
    const QString path = writePictureToFolder(m_pHolder->getImageData(), m_pHolder->getImageType(),
                                              m_pDragFolder->path());
    // When the folder or the file cannot be made, the drag still carries the private type and can
    // reach other holders, just not folders.
    if (!path.isEmpty()) mime->setUrls({QUrl::fromLocalFile(path)});
  }
  return mime;
}

QSize DragImageView::sizeHint() const { return {200, 200}; }

void DragImageView::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  // A 2-pixel margin inside the contents keeps the picture off the frame and the highlight.
  const QRect area = contentsRect().adjusted(2, 2, -2, -2);
  const QImage& image = m_pHolder->image();
  if (!image.isNull() && area.isValid()) {
    QSize size = image.size();
    // Only shrinks: a 400x100 picture in a 196x196 area becomes 196x49, while a 50x50 one stays at
    // its own size, centred.
    if (size.width() > area.width() || size.height() > area.height()) {
      size.scale(area.size(), Qt::KeepAspectRatio);
    }
    QRect target(QPoint(), size);
    target.moveCenter(area.center());
    painter.drawImage(target, image);
  }
  if (m_bHighlighted) {
    painter.setPen(QPen(palette().highlight(), 3));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
  }
}

void DragImageView::dragEnterEvent(QDragEnterEvent* event) {
  // A drag that started here is refused, so the picture is not dropped back on itself.
  if (event->source() == this) return event->ignore();
  switch (dropKindFor(*event->mimeData())) {
    case DropKind::kFile:
      if (!(event->possibleActions() & Qt::CopyAction)) return event->ignore();
      event->setDropAction(Qt::CopyAction);
      break;
    case DropKind::kPicture:
      // Another holder's picture is proposed as a move; a file must allow copying and is never
      // moved.
      event->setDropAction(Qt::MoveAction);
      break;
    case DropKind::kNone:
      return event->ignore();
  }
  event->accept();
  m_bHighlighted = true;
  update();
}

void DragImageView::dragLeaveEvent(QDragLeaveEvent* event) {
  m_bHighlighted = false;
  update();
  QFrame::dragLeaveEvent(event);
}

void DragImageView::dropEvent(QDropEvent* event) {
  m_bHighlighted = false;
  update();
  if (takeDrop(*event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void DragImageView::mousePressEvent(QMouseEvent* event) {
  // Only a left press arms a drag; the position is the start point for the distance check.
  m_bPressed = event->button() == Qt::LeftButton;
  m_pressPosition = event->position().toPoint();
  QFrame::mousePressEvent(event);
}

void DragImageView::mouseMoveEvent(QMouseEvent* event) {
  if (!m_bPressed || !(event->buttons() & Qt::LeftButton) ||
      (event->position().toPoint() - m_pressPosition).manhattanLength() <
          QApplication::startDragDistance()) {
    return QFrame::mouseMoveEvent(event);
  }
  // Disarmed first so one press starts at most one drag, also when there is no picture to drag.
  m_bPressed = false;
  std::unique_ptr<QMimeData> mime = createDragData();
  if (!mime) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(mime.release());
  if (!m_pHolder->image().isNull()) {
    drag->setPixmap(QPixmap::fromImage(
        m_pHolder->image().scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  // Blocks until the drop ends; copy is the default when the target leaves the choice open.
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

}  // namespace tagwr::app
