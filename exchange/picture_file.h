// Pictures between tracks and image files: loading an image file into a
// track's picture list, and writing a track's pictures to image files named
// after a target (a file name or a folder). The image type always comes from
// the first bytes of the data, never from a file name.
//
// Neither operation prints or logs: their messages come back in the result.
// Threading: a track is used by one thread at a time; image files are
// read and written through File (support/file.h).
#pragma once

#include <string>

#include "exchange/exchange_result.h"
#include "tag/id3_tag.h"

namespace tagwr {

enum PictureLoadResult : int {
  kPictureLoadDone = 0,    // the picture was added
  kPictureLoadFailed = 1,  // see the message
};

// Reads the whole image file at `path` and appends it to the picture list of
// `track`, with the type word its magic bytes give (JPEG, GIF, big-endian
// TIFF or PNG; see picture_type.h). On failure the code is
// kPictureLoadFailed with one error: "Failed to open the picture '%s' (%d)",
// "Failed to read the picture type (%d)", "Invalid image type detected for
// '%s'" or "Failed to read the picture data (%d)", with the system error
// number. (The tool prints these on standard output.)
ExchangeResult loadPictureFile(ID3Tag& track, const std::string& path);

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
// extension. Existing files are replaced. The code is one of
// PictureExportResult, with the errors "Unsupported image to export",
// "Failed to write the tag image to the file '%s' (%d)" and "Failed to write
// the picture data to the file (%d) (wrote %d of %d)". An image file this
// export created and could not write whole is removed again.
ExchangeResult exportPictures(const ID3Tag& track, const std::string& target, bool all);

}  // namespace tagwr
