// Pictures between tracks and image files: loading an image file into a
// track's picture list, and writing a track's pictures to image files named
// after a target (a file name or a folder). The image type always comes from
// the first bytes of the data, never from a file name.
#pragma once

#include <cstdio>
#include <string>

#include "tag/id3_tag.h"

namespace tagwr {

// Reads the whole image file at `path` and appends it to the picture list of
// `track`, with the type word its magic bytes give (JPEG, GIF, big-endian
// TIFF or PNG; see picture_type.h). Returns true when the picture was added.
// Messages go to `out`: "Failed to open the picture '%s' (%d)", "Failed to
// read the picture type (%d)", "Invalid image type detected for '%s'",
// "Failed to read the picture data (%d)", with the system error number.
bool loadPictureFile(ID3Tag& track, const std::string& path, std::FILE* out = stdout);

enum PictureExportResult : int {
  kPictureExportDone = 0,           // written, or the track has no pictures
  kPictureExportCreateFailed = 11,  // an image file could not be created or written
  kPictureExportMissingEntry = 13,  // a picture entry is missing from the list
  kPictureExportUnsupported = 14,   // a picture's type cannot be exported
};

// Writes the first picture of `track`, or with `all` every picture, to image
// files named after `target`:
//   - an existing folder: <folder>/Picture.jpg, Picture1.png, ...;
//   - a name ending in the picture's extension or its alternative (".jpg"
//     or ".jpeg", ".tif" or ".tiff", ".gif", ".png"; any case): that name
//     for the first picture, the number put before the extension for later
//     ones (cover.JPEG, cover1.JPEG);
//   - any other name: the name + number + extension (cover.jpg, cover1.jpg;
//     cover.bmp gives cover.bmp.jpg).
// The number is the picture's zero-based index, left out for the first one.
// The extension comes from the first letter of the picture's format word; a
// picture of another type ends the export with kPictureExportUnsupported
// when it is the first, and otherwise takes the previous picture's
// extension. Existing files are replaced.
int exportPictures(const ID3Tag& track, const std::string& target, bool all);

}  // namespace tagwr
