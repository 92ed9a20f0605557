/*
 * Tests loadPictureFile and exportPictures. loadPictureFile adds a file's bytes to a track when it
 * recognises the image type, and reports a refusal in the ExchangeResult message, which may carry
 * the path or a system error number. exportPictures writes a track's pictures out as files. It
 * names each file from a target path and the picture's format, and numbers the later ones. Further
 * cases check a file that cannot be created and a write cut short by a fault injected through
 * FaultFileSystem.
 */
#include "exchange/picture_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "exchange_fixtures.h"
#include "test_images.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using namespace tagwr::testing;

TEST(LoadPictureFile, AddsRecognisedImagesAndRefusesOthers) {
  ScratchFolder dir;
  const struct {
    const char* file;
    std::string data;
    const char* format;  // null: refused
    const char* message;
  } cases[] = {
      {"a.jpg", jpegImage(4, 4), "jpeg", ""},
      {"b.gif", gifImage(4, 4), "gif", ""},
      {"c.tif", tiffImage(4, 4, true), "tiff", ""},
      {"d.png", pngImage(4, 4, 8, 2), "png", ""},
      {"e.tif", tiffImage(4, 4, false), nullptr, "Invalid image type detected for '%s'"},
      {"f.bmp", bmpImage(4, 4, 24), nullptr, "Invalid image type detected for '%s'"},
      {"g.jpg", std::string("\xFF\xD8", 2), nullptr, "Failed to read the picture type (0)"},
  };
  // One track gathers the accepted pictures across all cases, so a refused file must leave the
  // count at the number added so far.
  ID3Tag track;
  int added = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir / c.file;
    writeBytes(path, c.data);
    const ExchangeResult result = loadPictureFile(track, path);
    // A little-endian TIFF and a BMP are refused as an invalid type, and a bare JPEG start is
    // refused because its type cannot be read.
    EXPECT_EQ(c.format != nullptr, result.ok());
    char expected[512];
    // Messages that name the file hold a %s for the path, which snprintf fills in; the other
    // messages come through unchanged.
    std::snprintf(expected, sizeof expected, c.message, path.c_str());
    EXPECT_EQ(expected, result.message());
    // ASSERT ends the test here, so picture(added) below is never asked for an entry that was not
    // added.
    ASSERT_EQ(added + (c.format != nullptr ? 1 : 0), track.pictureCount());
    if (c.format == nullptr) continue;
    const PictureEntry* picture = track.picture(added++);
    EXPECT_STREQ(c.format, picture->format);
    // The stored picture must be the file's bytes unchanged.
    EXPECT_EQ(c.data, std::string(reinterpret_cast<const char*>(picture->data.get()),
                                  static_cast<std::size_t>(picture->size)));
  }
}

TEST(LoadPictureFile, MissingFileIsReportedWithTheSystemError) {
  ScratchFolder dir;
  ID3Tag track;
  const ExchangeResult result = loadPictureFile(track, dir / "none.jpg");
  EXPECT_EQ(kPictureLoadFailed, result.code);
  // The number in parentheses is the system error of the failed open, and the track must be left
  // with no picture data.
  EXPECT_EQ("Failed to open the picture '" + (dir / "none.jpg") + "' (2)", result.message());
  EXPECT_EQ(nullptr, track.tagdata.picdata);
}

// One export: the pictures added in order with their formats, the target, whether all pictures or
// only the first are written, and the expected code, folder contents and message.
struct ExportCase {
  const char* what;
  const char* target;  // "" = the scratch folder itself
  std::vector<const char*> formats;
  bool all;
  int result;
  std::vector<std::string> files;  // what the folder holds afterwards
  const char* message;             // expected message, or null
};

TEST(ExportPictures, NamesFollowTheTargetAndTheTypes) {
  const ExportCase cases[] = {
      {"folder", "", {"jpeg", "jpeg"}, true, 0, {"Picture.jpg", "Picture1.jpg"}, nullptr},
      {"folder mixed",
       "",
       {"png", "gif", "tiff"},
       true,
       0,
       {"Picture.png", "Picture1.gif", "Picture2.tif"},
       nullptr},
      {"accepted extension",
       "cover.JPEG",
       {"jpeg", "jpeg"},
       true,
       0,
       {"cover.JPEG", "cover1.JPEG"},
       nullptr},
      {"written extension", "cover.jpg", {"jpeg"}, false, 0, {"cover.jpg"}, nullptr},
      {"tiff alternative", "scan.TIFF", {"tiff"}, false, 0, {"scan.TIFF"}, nullptr},
      {"no extension", "cover", {"jpeg", "jpeg"}, true, 0, {"cover.jpg", "cover1.jpg"}, nullptr},
      {"other extension", "cover.bmp", {"jpeg"}, false, 0, {"cover.bmp.jpg"}, nullptr},
      {"extension of another type",
       "cover.png",
       {"png", "jpeg"},
       true,
       0,
       {"cover.png", "cover.png1.jpg"},
       nullptr},
      {"first only", "art", {"png", "jpeg"}, false, 0, {"art.png"}, nullptr},
      {"bmp after png", "art", {"png", "bmp"}, true, 0, {"art.png", "art1.png"}, nullptr},
      {"bmp first", "art", {"bmp", "png"}, true, 14, {}, "Unsupported image to export"},
      {"unknown", "art", {"unknown"}, true, 14, {}, nullptr},
      {"no pictures", "art", {}, true, 0, {}, nullptr},
  };
  // The cases show these rules. A folder target gives "Picture". A target whose extension fits the
  // type is kept, with the index before the dot ("cover1.JPEG"); otherwise the type's extension is
  // appended ("cover.bmp.jpg"). A BMP after a PNG is written as "art1.png", but a BMP first gives
  // code 14 and writes nothing.
  for (const ExportCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    ID3Tag track;
    std::vector<std::string> contents;
    for (const char* format : c.formats) {
      // Each content text names its format and its position, so a file read back shows which
      // picture it holds.
      contents.push_back(std::string(format) + " picture " + std::to_string(contents.size()));
      const std::string& data = contents.back();
      ASSERT_TRUE(track.addPicture(reinterpret_cast<const std::uint8_t*>(data.data()),
                                   static_cast<std::int32_t>(data.size()), format, false));
    }
    // An empty target means the scratch folder itself, which brings in the "Picture" naming.
    const std::string target = c.target[0] == '\0' ? dir.path() : dir / c.target;
    const ExchangeResult result = exportPictures(track, target, c.all);
    EXPECT_EQ(c.result, result.code);
    EXPECT_EQ(c.files, listFolder(dir.path()));
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      // The i-th expected file must hold the i-th added picture, so every case lists its files in
      // that order.
      EXPECT_EQ(contents[i], readBytes(dir / c.files[i])) << c.files[i];
    }
    EXPECT_EQ(c.message != nullptr ? c.message : "", result.message());
  }
}

TEST(ExportPictures, FolderWithTrailingSlashGetsNoDoubleSlash) {
  ScratchFolder dir;
  ID3Tag track;
  const std::string data = jpegImage(2, 2);
  ASSERT_TRUE(track.addPicture(reinterpret_cast<const std::uint8_t*>(data.data()),
                               static_cast<std::int32_t>(data.size()), "jpeg", false));
  // A target ending in "/" is still a folder, and the file lands directly inside it as
  // Picture.jpg.
  EXPECT_EQ(0, exportPictures(track, dir.path() + "/", false).code);
  EXPECT_EQ(data, readBytes(dir / "Picture.jpg"));
}

TEST(ExportPictures, FileThatCannotBeCreatedGives11) {
  ScratchFolder dir;
  ID3Tag track;
  ASSERT_TRUE(track.addPicture(reinterpret_cast<const std::uint8_t*>("abcd"), 4, "png", false));
  // The folder "missing" does not exist, so creating cover.png fails. The message holds the full
  // name with the type's extension and the open's error number.
  const std::string target = dir / "missing/cover";
  const ExchangeResult result = exportPictures(track, target, true);
  EXPECT_EQ(11, result.code);
  EXPECT_TRUE(
      hasMessage(result, "Failed to write the tag image to the file '" + target + ".png' (2)"))
      << messagesText(result);
}

// A picture that does not reach the disk whole: its file is removed, the
// export goes on with the next picture and fails at the end.
TEST(ExportPictures, PictureNotWrittenWholeIsRemoved) {
  ScratchFolder dir;
  ID3Tag track;
  const std::string first = "first picture";
  const std::string second = "second picture";
  for (const std::string* data : {&first, &second}) {
    ASSERT_TRUE(track.addPicture(reinterpret_cast<const std::uint8_t*>(data->data()),
                                 static_cast<std::int32_t>(data->size()), "png", false));
  }
  FaultFileSystem faults;
  // The armed write fails with ENOSPC after writing part of its data. As the checks below show,
  // this hits the first picture only.
  faults.arm({.kind = FsCall::kWrite, .nth = 1, .error = ENOSPC, .partial = true});
  ExchangeResult result;
  {
    // The braces end this scope before the checks, so the listing and reading below run without
    // the armed fault.
    ThreadFileSystem scope(faults);
    result = exportPictures(track, dir / "cover", true);
  }
  EXPECT_EQ(11, result.code);
  // The message carries the error number and how much of the 13-byte "first picture" was written,
  // here 6 bytes.
  EXPECT_EQ("Failed to write the picture data to the file (28) (wrote 6 of 13)\n",
            messagesText(result));
  // cover.png was removed. The second picture still got the numbered name cover1.png, so numbering
  // follows position, not success.
  EXPECT_EQ(std::vector<std::string>{"cover1.png"}, listFolder(dir.path()));
  EXPECT_EQ(second, readBytes(dir / "cover1.png"));
}

}  // namespace
}  // namespace tagwr
