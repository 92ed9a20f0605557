/*
 * Table-driven checks of how a path is split into directory, file name and extension, and of how
 * pathJoin puts a directory and a name together. Both "/" and "\" act as separators.
 */
#include "support/path.h"

#include <gtest/gtest.h>

namespace tagwr {
namespace {

// One expected split; SCOPED_TRACE names the path on failure.
struct PathCase {
  const char* path;
  const char* directory;
  const char* fileName;
  const char* extension;
};

// A path with no separator has directory "." and a trailing separator gives an empty name.
// Repeated separators collapse, except a leading pair followed by more path. A dot that starts or
// ends the name, or sits in the directory, gives no extension.
TEST(Path, PartsFollowTheSeparatorRules) {
  const PathCase cases[] = {
      {"song.mp3", ".", "song.mp3", "mp3"},
      {"/song.mp3", "/", "song.mp3", "mp3"},
      {"music/album/", "music", "", ""},
      {"music/album/a.b.mp3", "music/album", "a.b.mp3", "mp3"},
      {"music//album", "music", "album", ""},
      {"//server/a.mp3", "//server", "a.mp3", "mp3"},
      {"//a.mp3", "/", "a.mp3", "mp3"},
      {"/", "/", "", ""},
      {"", ".", "", ""},
      {".hidden", ".", ".hidden", ""},
      {"dir.x/notes", "dir.x", "notes", ""},
      {"a.", ".", "a.", ""},
      {"C:\\Music\\track.MP3", "C:\\Music", "track.MP3", "MP3"},
      {"C:\\track.mp3", "C:\\", "track.mp3", "mp3"},
      {"x\\y/z.aiff", "x\\y", "z.aiff", "aiff"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(pathDirectory(c.path), c.directory);
    EXPECT_EQ(pathFileName(c.path), c.fileName);
    EXPECT_EQ(pathExtension(c.path), c.extension);
  }
}

// A separator is added only when the directory lacks one, and an empty directory leaves the name
// alone.
TEST(Path, JoinAddsOneSeparator) {
  EXPECT_EQ(pathJoin("a", "b.mp3"), "a/b.mp3");
  EXPECT_EQ(pathJoin("a/", "b.mp3"), "a/b.mp3");
  EXPECT_EQ(pathJoin("", "b.mp3"), "b.mp3");
}

}  // namespace
}  // namespace tagwr
