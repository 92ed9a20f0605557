/*
 * Three drop targets that accept only local files, offered as copies. The text field puts the
 * first file's path in its text and emits fileDropped. The text view reads the first file through
 * readDroppedText and replaces its text. The window emits trackFileDropped for each dropped track
 * file. Drags without URLs go to the Qt base class, so ordinary text dragging keeps working in the
 * field and the view.
 */
#include "app/controls/drop_targets.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "app/controls/dropped_files.h"

namespace tagwr::app {
namespace {

// File drops are copies: the dragged file stays where it is.
void acceptFileDrag(QDragMoveEvent* event, bool acceptable) {
  // Refused when the source does not allow copying, even if the file itself is acceptable.
  if (acceptable && (event->possibleActions() & Qt::CopyAction)) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace

DragTextField::DragTextField(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QStringLiteral("dragTextField"));
  setAccessibleName(QStringLiteral("File name"));
  setAcceptDrops(true);
}

bool DragTextField::takeDrop(const QMimeData& mime) {
  const QString path = firstDroppedFile(mime);
  if (path.isEmpty()) return false;
  setText(path);
  // The text is set before fileDropped, so a handler already reads the new path from the field.
  emit fileDropped(path);
  return true;
}

void DragTextField::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasUrls()) return QLineEdit::dragEnterEvent(event);
  acceptFileDrag(event, !firstDroppedFile(*event->mimeData()).isEmpty());
}

void DragTextField::dragMoveEvent(QDragMoveEvent* event) {
  if (!event->mimeData()->hasUrls()) return QLineEdit::dragMoveEvent(event);
  acceptFileDrag(event, !firstDroppedFile(*event->mimeData()).isEmpty());
}

void DragTextField::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) return QLineEdit::dropEvent(event);
  if (takeDrop(*event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

DragTextView::DragTextView(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("dragTextView"));
  setAccessibleName(QStringLiteral("Lyrics"));
  setAcceptDrops(true);
}

bool DragTextView::takeDrop(const QMimeData& mime) {
  const QString path = firstDroppedFile(mime);
  if (path.isEmpty()) return false;
  const std::optional<QString> text = readDroppedText(path);
  // A file that cannot be read leaves the view's text as it was, and the drop is refused.
  if (!text) return false;
  setPlainText(*text);
  return true;
}

void DragTextView::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasUrls()) return QPlainTextEdit::dragEnterEvent(event);
  acceptFileDrag(event, !firstDroppedFile(*event->mimeData()).isEmpty());
}

void DragTextView::dragMoveEvent(QDragMoveEvent* event) {
  if (!event->mimeData()->hasUrls()) return QPlainTextEdit::dragMoveEvent(event);
  acceptFileDrag(event, !firstDroppedFile(*event->mimeData()).isEmpty());
}

void DragTextView::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) return QPlainTextEdit::dropEvent(event);
  if (takeDrop(*event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

DragDropWindow::DragDropWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("dragDropWindow"));
  setAccessibleName(QStringLiteral("Editor window"));
  setAcceptDrops(true);
}

int DragDropWindow::takeDrop(const QMimeData& mime) {
  const QStringList tracks = droppedTrackFiles(mime);
  // One signal per track, in drag order; files that are not tracks are skipped silently.
  for (const QString& path : tracks) emit trackFileDropped(path);
  return static_cast<int>(tracks.size());
}

void DragDropWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Accepted when at least one dropped file is a track, even if others are not.
  acceptFileDrag(event, !droppedTrackFiles(*event->mimeData()).isEmpty());
}

void DragDropWindow::dropEvent(QDropEvent* event) {
  // Refused when no file was a track, so the source sees the drop as not done.
  if (takeDrop(*event->mimeData()) > 0) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

}  // namespace tagwr::app
