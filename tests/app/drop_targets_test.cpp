/*
 * Tests the drag-and-drop controls and picture export against real files in temporary folders.
 * Small helpers write and read those files and build a file drag whose URL list always ends with a
 * web URL that is not a local file, so every file drop here also carries one entry the control
 * must pass over. The export tests check how picture files are named and where naming gives up.
 * The DragImageView tests cover building drag data, choosing the drop kind, taking drops and
 * answering drag-enter events. The text field, text view and window tests check which dropped
 * files each one takes, and the last tests check names and painting.
 */
#include "app/controls/drop_targets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <vector>

#include "app/controls/drag_image_view.h"
#include "app/controls/picture_export.h"
#include "app/controls/rating_button.h"
#include "app/controls/undo_combo_box.h"
#include "app/controls/undo_text_field.h"
#include "picture_samples.h"

namespace tagwr::app {
namespace {

using testing::encoded;
using testing::patternImage;
using testing::redPixelGif;

// A failed open is recorded as a test failure with the path, but the path is still returned, so
// the caller goes on with a file that may not exist.
QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
  const QString path = folder.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
  return path;
}

// An empty array stands for a file that could not be opened, so a missing file compares equal to
// an empty one.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// For paths {a, b} the drag holds three URLs: a, b, then the web URL, which no control should
// treat as a file.
std::unique_ptr<QMimeData> filesDrag(const QStringList& paths) {
  auto mime = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
  urls.append(QUrl("https://example.org/not-a-file.mp3"));
  mime->setUrls(urls);
  return mime;
}

// The first write takes the bare name and later ones add "-n", skipping names already taken: after
// Picture.png and Picture-1.png, with Picture-2.png made by hand, the third write lands on
// Picture-3.png and leaves "taken" as it was.
TEST(PictureExport, NamesThePictureFileAfterItsTypeAndNeverReplacesOne) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QByteArray png = encoded(patternImage(2, 2), "PNG");
  EXPECT_EQ(writePictureToFolder(png, "png", folder.path()), folder.filePath("Picture.png"));
  EXPECT_EQ(writePictureToFolder("second", "png", folder.path()), folder.filePath("Picture-1.png"));
  writeFile(folder, "Picture-2.png", "taken");
  EXPECT_EQ(writePictureToFolder("third", "png", folder.path()), folder.filePath("Picture-3.png"));
  EXPECT_EQ(readFile(folder.filePath("Picture.png")), png);
  EXPECT_EQ(readFile(folder.filePath("Picture-2.png")), "taken");
  EXPECT_EQ(readFile(folder.filePath("Picture-3.png")), "third");

  // The type may also be given as a MIME type; "image/jpeg" gives the extension "jpeg".
  EXPECT_EQ(writePictureToFolder("jpeg", "image/jpeg", folder.path()),
            folder.filePath("Picture.jpeg"));
}

// Picture.gif plus Picture-1.gif to Picture-98.gif make 99 files, so the next write takes
// Picture-99.gif; after that no name is free, an empty string comes back and the folder holds
// exactly 100 files.
TEST(PictureExport, GivesUpAfterPicture99) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  writeFile(folder, "Picture.gif", "0");
  for (int n = 1; n <= 98; ++n) writeFile(folder, QString("Picture-%1.gif").arg(n), "n");
  EXPECT_EQ(writePictureToFolder("last", "gif", folder.path()), folder.filePath("Picture-99.gif"));
  EXPECT_EQ(writePictureToFolder("none", "gif", folder.path()), QString());
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 100);

  // A destination folder that does not exist also gives an empty string.
  EXPECT_EQ(writePictureToFolder("x", "png", folder.filePath("missing")), QString());
}

// Drag data carries the picture twice: the raw bytes under kPictureMimeType, and one file URL to a
// copy written under the type-based name.
TEST(DragImageView, DragsItsPictureOutAsAFileAndAsThePictureItself) {
  DragImageView view;
  EXPECT_EQ(view.createDragData(), nullptr) << "an empty holder has nothing to drag";
  const QByteArray png = encoded(patternImage(3, 3), "PNG");
  ASSERT_TRUE(view.setImageWithData(png));
  const std::unique_ptr<QMimeData> mime = view.createDragData();
  ASSERT_NE(mime, nullptr);
  EXPECT_EQ(mime->data(DragImageView::kPictureMimeType), png);
  ASSERT_EQ(mime->urls().size(), 1);
  const QString file = mime->urls()[0].toLocalFile();
  EXPECT_EQ(QFileInfo(file).fileName(), "Picture.png");
  EXPECT_EQ(readFile(file), png);
}

// Only the first dropped file is looked at. A text file first refuses the drop even with a GIF
// behind it, while the GIF first is taken, converted to PNG and reported once through each signal.
TEST(DragImageView, TakesTheFirstDroppedPictureFileWithTypeChecking) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  DragImageView view;
  int drops = 0;
  int changes = 0;
  QObject::connect(&view, &DragImageView::imageDropped, [&] { ++drops; });
  QObject::connect(&view, &DragImageView::imageDidChange, [&] { ++changes; });

  const QString notes = writeFile(folder, "notes.txt", "no picture here");
  const QString gif = writeFile(folder, "pixel.gif", redPixelGif());
  // The kind depends on the drag holding file URLs, not on what the files contain, so a text file
  // alone still counts as a file drop.
  EXPECT_EQ(DragImageView::dropKindFor(*filesDrag({notes})), DragImageView::DropKind::kFile);
  EXPECT_FALSE(view.takeDrop(*filesDrag({notes, gif})));
  EXPECT_EQ(drops, 0);

  EXPECT_TRUE(view.takeDrop(*filesDrag({gif, notes})));
  EXPECT_EQ(view.getImageType(), "png") << "checked GIF pictures are converted";
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(changes, 1);

  // A BMP file is refused even though it decodes as a picture.
  const QByteArray bmp = encoded(patternImage(2, 2), "BMP");
  EXPECT_FALSE(view.takeDrop(*filesDrag({writeFile(folder, "p.bmp", bmp)})))
      << "BMP is not one of the application's picture types";

  // A picture dragged from another holder is taken as the picture itself, with its bytes
  // unchanged.
  DragImageView other;
  ASSERT_TRUE(other.setImageWithData(encoded(patternImage(2, 2), "JPG")));
  const std::unique_ptr<QMimeData> fromOther = other.createDragData();
  EXPECT_EQ(DragImageView::dropKindFor(*fromOther), DragImageView::DropKind::kPicture);
  EXPECT_TRUE(view.takeDrop(*fromOther));
  EXPECT_EQ(view.getImageData(), other.getImageData());
  EXPECT_EQ(drops, 2);

  EXPECT_EQ(DragImageView::dropKindFor(QMimeData()), DragImageView::DropKind::kNone);
}

// What a drag entering the holder is answered with: files only when the
// drag allows copying, another holder's picture as a move.
TEST(DragImageView, AcceptsFileDragsThatAllowCopyingAndPicturesAsMoves) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  DragImageView view;
  const std::unique_ptr<QMimeData> files = filesDrag({writeFile(folder, "p.gif", redPixelGif())});
  // The event is ignored before sending so that isAccepted reflects only the view's answer; an
  // accepted event yields the action the view chose, otherwise IgnoreAction.
  auto enter = [&](const QMimeData& mime, Qt::DropActions actions) {
    QDragEnterEvent event(QPoint(5, 5), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    event.ignore();
    QApplication::sendEvent(&view, &event);
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
  };
  // A file drag that allows copying is answered with copy, one that allows only moving is refused,
  // another holder's picture is answered with move, and plain text is refused.
  EXPECT_EQ(enter(*files, Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
  EXPECT_EQ(enter(*files, Qt::MoveAction), Qt::IgnoreAction);
  QMimeData picture;
  picture.setData(DragImageView::kPictureMimeType, redPixelGif());
  EXPECT_EQ(enter(picture, Qt::CopyAction | Qt::MoveAction), Qt::MoveAction);
  QMimeData text;
  text.setText("words");
  EXPECT_EQ(enter(text, Qt::CopyAction), Qt::IgnoreAction);

  int drops = 0;
  QObject::connect(&view, &DragImageView::imageDropped, [&] { ++drops; });
  // A full drop event, not only takeDrop, reaches the view's handler and counts as one drop.
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, files.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(drops, 1);
}

// Of two dropped files only the first is taken: it becomes the text and is emitted once. A drag
// with no URLs is refused.
TEST(DragTextField, TakesTheFirstDroppedFilesPath) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  DragTextField field;
  std::vector<QString> dropped;
  QObject::connect(&field, &DragTextField::fileDropped,
                   [&](const QString& path) { dropped.push_back(path); });
  const QString first = writeFile(folder, "one.mp3", "");
  const QString second = writeFile(folder, "two.mp3", "");
  EXPECT_TRUE(field.takeDrop(*filesDrag({first, second})));
  EXPECT_EQ(field.text(), first);
  EXPECT_EQ(dropped, std::vector<QString>{first});
  EXPECT_FALSE(field.takeDrop(QMimeData()));
}

// A UTF-8 file is decoded as UTF-8. The lone byte 0xE9, which is not valid UTF-8, still comes out
// as "é". A missing file is refused and leaves the text as it was.
TEST(DragTextView, TakesTheTextOfTheFirstDroppedFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  DragTextView lyrics;
  int changes = 0;
  QObject::connect(&lyrics, &QPlainTextEdit::textChanged, [&] { ++changes; });

  EXPECT_TRUE(lyrics.takeDrop(*filesDrag({writeFile(folder, "utf8.txt", "Caf\xC3\xA9\nline 2")})));
  EXPECT_EQ(lyrics.toPlainText(), QString::fromUtf16(u"Caf\u00E9\nline 2"));
  EXPECT_GT(changes, 0);

  EXPECT_TRUE(lyrics.takeDrop(*filesDrag({writeFile(folder, "latin.txt", "Caf\xE9")})));
  EXPECT_EQ(lyrics.toPlainText(), QString::fromUtf16(u"Caf\u00E9"));

  EXPECT_FALSE(lyrics.takeDrop(*filesDrag({folder.filePath("missing.txt")})));
  EXPECT_EQ(lyrics.toPlainText(), QString::fromUtf16(u"Caf\u00E9"));
}

// Only the track and tag data extensions are handed on, matched without regard to case: mp3, AIFF,
// tdf and MP3 pass, while .txt, the name without an extension and the web URL do not. The return
// value counts the files handed on.
TEST(DragDropWindow, HandsOnEveryDroppedTrackAndTagDataFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  DragDropWindow window;
  std::vector<QString> opened;
  QObject::connect(&window, &DragDropWindow::trackFileDropped,
                   [&](const QString& path) { opened.push_back(path); });
  const QStringList files = {folder.filePath("a.mp3"),  folder.filePath("b.txt"),
                             folder.filePath("c.AIFF"), folder.filePath("d.tdf"),
                             folder.filePath("e"),      folder.filePath("f.MP3")};
  EXPECT_EQ(window.takeDrop(*filesDrag(files)), 4);
  EXPECT_EQ(opened, (std::vector<QString>{files[0], files[2], files[3], files[5]}));
  EXPECT_EQ(window.takeDrop(*filesDrag({folder.filePath("b.txt")})), 0);
}

// Each control must carry both names; setTextFieldName replaces the accessible name.
TEST(CustomControls, EveryControlHasAnObjectNameAndAnAccessibleName) {
  DragImageView picture;
  UndoTextField text;
  UndoComboBox combo;
  RatingButton rating;
  DragTextField fileName;
  DragTextView lyrics;
  DragDropWindow window;
  for (const QWidget* widget : std::initializer_list<const QWidget*>{
           &picture, &text, &combo, &rating, &fileName, &lyrics, &window}) {
    EXPECT_FALSE(widget->objectName().isEmpty()) << widget->metaObject()->className();
    EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->metaObject()->className();
  }
  text.setTextFieldName("V2 title");
  EXPECT_EQ(text.accessibleName(), "V2 title");
}

// A 300x100 image in a 120x80 view scales by min(120/300, 80/100) = 0.4 to 120x40 and is centred
// into rows 20 to 59. The red half then covers x 0 to 59 and the blue half x 60 to 119, while row
// 10 lies above the image.
TEST(CustomControls, PaintTheirContents) {
  DragImageView picture;
  picture.resize(120, 80);
  picture.setDrawBorder(true);
  QImage halves(300, 100, QImage::Format_RGB32);
  halves.fill(Qt::red);
  for (int y = 0; y < 100; ++y) {
    for (int x = 150; x < 300; ++x) halves.setPixel(x, y, qRgb(0, 0, 255));
  }
  ASSERT_TRUE(picture.setImageWithData(encoded(halves, "PNG")));
  // Scaled into the view keeping its proportions, centred.
  const QImage shown = picture.grab().toImage();
  EXPECT_EQ(shown.pixel(30, 40), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(90, 40), qRgb(0, 0, 255));
  EXPECT_NE(shown.pixel(30, 10), qRgb(255, 0, 0));

  // A rating of 255 must paint differently from the unset rating.
  RatingButton rating;
  rating.resize(100, 20);
  const QImage empty = rating.grab().toImage();
  rating.setRating(255);
  EXPECT_NE(rating.grab().toImage(), empty) << "filled stars differ from empty ones";
}

}  // namespace
}  // namespace tagwr::app
