/*
 * Checks fileTypeFromPath against a table of paths. Only the extension of the last path part
 * counts, compared without regard to case on its first four characters, dot included. So .mp3x
 * reads as MP3, and .aiff and .aifc read as AIFF. A later extension such as .bak, or a dot inside
 * a folder name, gives None, and a bare .mp3 still counts as MP3.
 */
#include "tag/file_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwr {
namespace {

TEST(FileTypeFromPath, ExtensionDecidesOnItsFirstFourCharacters) {
  struct Case {
    std::string path;
    TrackFileType type;
  };
  const std::vector<Case> cases = {
      {"song.mp3", TrackFileType::Mp3},
      {"/music/SONG.MP3", TrackFileType::Mp3},
      {"song.mp3.bak.Mp3", TrackFileType::Mp3},
      {"song.mp3x", TrackFileType::Mp3},
      {"song.aif", TrackFileType::Aiff},
      {"song.aiff", TrackFileType::Aiff},
      {"song.AIFC", TrackFileType::Aiff},
      {"data.tdf", TrackFileType::Tdf},
      {"data.TDF", TrackFileType::Tdf},
      {"song.mp", TrackFileType::None},
      {"song.mp3.bak", TrackFileType::None},
      {"song", TrackFileType::None},
      {"", TrackFileType::None},
      {".mp3", TrackFileType::Mp3},
      {"album.mp3/notes", TrackFileType::None},
      {"./song", TrackFileType::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(fileTypeFromPath(c.path), c.type);
  }
}

}  // namespace
}  // namespace tagwr
