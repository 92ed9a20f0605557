/*
 * Checks how PictureHolder takes in picture bytes and how the interlaced PNG encoder works. The
 * type is found from the leading bytes. An optional check limits the type to an allowed set, and a
 * checked GIF or TIFF may be converted to PNG, optionally after a question asked through an action
 * built by askImageConversionWith. ScriptedDialogs stands in for the user: answerNext queues a
 * button, and asked records every question shown. Sample pictures come from picture_samples.h.
 */
#include "app/controls/picture_holder.h"

#include <gtest/gtest.h>

#include <QImage>

#include "app/controls/interlaced_png.h"
#include "picture_samples.h"
#include "scripted_dialogs.h"

namespace tagwr::app {
namespace {

using testing::encoded;
using testing::patternImage;
using testing::redPixelGif;

// The explicit size keeps embedded NUL bytes; the QByteArray constructor that takes only a char
// pointer stops at the first NUL.
QByteArray bytesOf(const char* text, int size) { return QByteArray(text, size); }

// One row per input. The unchecked column is the type after loading without the check, and the
// checked column is the type after loading with it. The two can differ, because the checked path
// may convert the picture.
struct TypeCase {
  const char* name;
  QByteArray data;
  const char* typeUnchecked;  // "" = refused
  const char* typeChecked;    // with the application's picture types
};

// gtest prints the row's name in failure output instead of dumping the data bytes.
void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.name; }

class PictureHolderTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(PictureHolderTypes, AreFoundFromTheFirstBytesAndChecked) {
  const TypeCase& c = GetParam();
  PictureHolder unchecked;
  // An empty expected type means the load must return false.
  EXPECT_EQ(unchecked.setImageWithData(c.data), *c.typeUnchecked != '\0');
  // The holder is fresh, so a refused load leaves the empty type.
  EXPECT_EQ(unchecked.getImageType(), QString::fromLatin1(c.typeUnchecked));
  if (*c.typeUnchecked != '\0') {
    // Without the check an accepted picture is stored byte for byte, never converted.
    EXPECT_EQ(unchecked.getImageData(), c.data);
  }

  PictureHolder checked;
  // The second argument turns on the check against the application's picture types.
  EXPECT_EQ(checked.setImageWithData(c.data, true), *c.typeChecked != '\0');
  EXPECT_EQ(checked.getImageType(), QString::fromLatin1(c.typeChecked));
}

// A TIFF that Qt cannot decode: the conversion fails and the bytes stay.
const QByteArray kOpaqueTiff = bytesOf("MM\0*\0\0\0\x08junk", 12);

// Reading the rows: the GIF is converted to PNG when checked. The undecodable TIFF keeps its type
// and bytes because its conversion fails. BMP passes only the unchecked path. The last four inputs
// are refused both ways.
INSTANTIATE_TEST_SUITE_P(
    PictureHolder, PictureHolderTypes,
    ::testing::Values(TypeCase{"jpeg", encoded(patternImage(4, 4), "JPG"), "jpeg", "jpeg"},
                      TypeCase{"png", encoded(patternImage(4, 4), "PNG"), "png", "png"},
                      // Checked GIF and TIFF pictures are converted without a question.
                      TypeCase{"gif", redPixelGif(), "gif", "png"},
                      TypeCase{"big-endian tiff", kOpaqueTiff, "tiff", "tiff"},
                      // BMP is not one of the application's types.
                      TypeCase{"bmp", encoded(patternImage(4, 4), "BMP"), "bmp", ""},
                      TypeCase{"little-endian tiff", bytesOf("II*\0\x08\0\0\0", 8), "", ""},
                      TypeCase{"text", QByteArray("not a picture"), "", ""},
                      TypeCase{"three bytes", bytesOf("\xFF\xD8\xFF", 3), "", ""},
                      TypeCase{"empty", QByteArray(), "", ""}));

// "JPG" admits the jpeg type and "tif" admits the tiff type. Each call replaces the whole set, so
// PNG is refused after the second call.
TEST(PictureHolder, AllowedTypesAreNamedByExtensionsInAnyCaseAndReplaceTheOldSet) {
  PictureHolder holder;
  holder.setAllowedImageTypes({"JPG", "Png", "bmp"});
  EXPECT_TRUE(holder.setImageWithData(encoded(patternImage(2, 2), "BMP"), true));
  EXPECT_TRUE(holder.setImageWithData(encoded(patternImage(2, 2), "JPG"), true));
  // The GIF is refused although "Png" is allowed, so the check is on the detected type and not on
  // what conversion would give.
  EXPECT_FALSE(holder.setImageWithData(redPixelGif(), true));

  holder.setAllowedImageTypes({"tif"});
  EXPECT_FALSE(holder.setImageWithData(encoded(patternImage(2, 2), "PNG"), true));
  EXPECT_TRUE(holder.setImageWithData(kOpaqueTiff, true));
  EXPECT_EQ(holder.getImageType(), "tiff");
}

// A refused load changes neither the data, the type, the size nor the signal count.
TEST(PictureHolder, ARefusedPictureLeavesTheHolderAsItWas) {
  PictureHolder holder;
  int changes = 0;
  QObject::connect(&holder, &PictureHolder::imageDidChange, [&] { ++changes; });
  const QByteArray png = encoded(patternImage(3, 2), "PNG");
  ASSERT_TRUE(holder.setImageWithData(png, true));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(holder.pixelSize(), QSize(3, 2));

  EXPECT_FALSE(holder.setImageWithData(QByteArray("garbage!"), true));
  EXPECT_EQ(holder.getImageData(), png);
  EXPECT_EQ(holder.getImageType(), "png");
  EXPECT_EQ(holder.getImageDataSize(), png.size());
  EXPECT_EQ(changes, 1);

  // Removing the picture empties the type and leaves a null image.
  holder.removeImage();
  EXPECT_FALSE(holder.hasImage());
  EXPECT_EQ(holder.getImageType(), "");
  EXPECT_TRUE(holder.image().isNull());
}

// The answer is the button text the scripted dialog returns. The taken field is the expected
// return of setImageWithData.
struct ConversionCase {
  const char* answer;
  bool taken;
  const char* type;  // of the holder afterwards
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.answer; }

class PictureHolderConversion : public ::testing::TestWithParam<ConversionCase> {};

// The holder first holds a JPEG, so a cancelled GIF load can be seen to keep it.
TEST_P(PictureHolderConversion, AsksBeforeConvertingAGif) {
  const ConversionCase& c = GetParam();
  testing::ScriptedDialogs dialogs;
  PictureHolder holder;
  holder.setAskUserForImageConversion(true);
  holder.setAction(askImageConversionWith(dialogs, nullptr));
  const QByteArray jpeg = encoded(patternImage(2, 2), "JPG");
  ASSERT_TRUE(holder.setImageWithData(jpeg, true));
  // A JPEG load asks nothing.
  ASSERT_TRUE(dialogs.asked.empty()) << "only GIF and TIFF are converted";
  int changes = 0;
  // The counter is connected after the JPEG load, so only the GIF load is counted.
  QObject::connect(&holder, &PictureHolder::imageDidChange, [&] { ++changes; });

  dialogs.answerNext(c.answer);
  EXPECT_EQ(holder.setImageWithData(redPixelGif(), true), c.taken);

  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.unexpected, 0);
  const Question& question = dialogs.asked[0];
  EXPECT_EQ(question.title, "Would you like to convert the image to PNG?");
  EXPECT_EQ(question.text,
            "Please note: If you click 'No', the image will be added in the original format.");
  EXPECT_EQ(question.buttons, QStringList({"Yes", "Cancel", "No"}));
  EXPECT_EQ(holder.getImageType(), c.type);
  // Only an accepted picture emits imageDidChange.
  EXPECT_EQ(changes, c.taken ? 1 : 0);
  if (holder.getImageType() == "jpeg") {
    EXPECT_EQ(holder.getImageData(), jpeg);
  }
  if (holder.getImageType() == "gif") {
    EXPECT_EQ(holder.getImageData(), redPixelGif());
  }
  if (holder.getImageType() == "png") {
    // The converted data must begin with the PNG file signature.
    EXPECT_TRUE(holder.getImageData().startsWith("\x89PNG"));
    EXPECT_EQ(holder.image().pixel(0, 0), qRgb(255, 0, 0));
  }
}

// Cancel refuses the GIF and keeps the JPEG. No stores the GIF bytes unchanged. Yes converts the
// GIF to PNG.
INSTANTIATE_TEST_SUITE_P(PictureHolder, PictureHolderConversion,
                         ::testing::Values(ConversionCase{"Cancel", false, "jpeg"},
                                           ConversionCase{"No", true, "gif"},
                                           ConversionCase{"Yes", true, "png"}));

// When asking is off, or when no action is set, the GIF is converted silently, and the scripted
// dialogs see no question.
TEST(PictureHolder, ConvertsWithoutAskingWhenAskingIsOffOrNoQuestionIsSet) {
  testing::ScriptedDialogs dialogs;
  PictureHolder notAsking;
  notAsking.setAction(askImageConversionWith(dialogs, nullptr));
  EXPECT_TRUE(notAsking.setImageWithData(redPixelGif(), true));
  EXPECT_EQ(notAsking.getImageType(), "png");

  PictureHolder noQuestion;
  noQuestion.setAskUserForImageConversion(true);
  EXPECT_TRUE(noQuestion.setImageWithData(redPixelGif(), true));
  EXPECT_EQ(noQuestion.getImageType(), "png");
  EXPECT_TRUE(dialogs.asked.empty());
}

// Without the type check there is no conversion and no question, even with asking turned on.
TEST(PictureHolder, ConvertingWithoutTypeCheckingNeverHappens) {
  testing::ScriptedDialogs dialogs;
  PictureHolder holder;
  holder.setAskUserForImageConversion(true);
  holder.setAction(askImageConversionWith(dialogs, nullptr));
  EXPECT_TRUE(holder.setImageWithData(redPixelGif()));
  EXPECT_EQ(holder.getImageType(), "gif");
  EXPECT_TRUE(dialogs.asked.empty());
}

TEST(InterlacedPng, DecodesToTheSamePixelsAndIsMarkedInterlaced) {
  // Sizes below 8 leave some of the seven passes without pixels.
  for (const QSize size : {QSize(1, 1), QSize(3, 5), QSize(9, 9), QSize(17, 3)}) {
    const QImage original = patternImage(size.width(), size.height());
    const QByteArray png = encodeInterlacedPng(original);
    // 33 bytes cover the 8-byte signature and the 25-byte IHDR chunk (4 length, 4 type, 13 data, 4
    // CRC).
    ASSERT_GT(png.size(), 33) << size.width() << "x" << size.height();
    // Offset 12 is after the 8-byte signature and the 4-byte chunk length.
    EXPECT_EQ(png.mid(12, 4), "IHDR");
    // Offset 28 is 16 plus width 4, height 4, bit depth, colour type, compression and filter (one
    // byte each). That byte is the interlace method, and 1 is Adam7.
    EXPECT_EQ(png.at(28), 1) << "Adam7";
    const QImage decoded = QImage::fromData(png, "PNG");
    ASSERT_EQ(decoded.size(), size);
    // The decoded image is brought to patternImage's format before comparing, so only pixels
    // decide.
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), original)
        << size.width() << "x" << size.height();
  }
  // A null image encodes to no bytes at all.
  EXPECT_TRUE(encodeInterlacedPng(QImage()).isEmpty());
}

}  // namespace
}  // namespace tagwr::app
