// A scratch folder with MP3, AIFF and tag data files made in code, and the
// checks every save test makes: the bytes a save must produce, the
// original left untouched, no temporary file left behind.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/testing/fault_file_system.h"

#include "support/file.h"
#include "support/unicode_text.h"
#include "tag/id3_tag.h"
#include "tests/tag/id3v2_writer_fixtures.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr::testing {

// The tag a track starts with: version 3, a few 8-bit texts and a picture.
inline void fillOldTag(ID3Tag& tag) {
  TagData& d = tag.tagdata;
  d.enabled = true;
  setNarrow(d.title, "Old title");
  setNarrow(d.artist, "Old artist");
  setNarrow(d.album, "Old album");
  std::snprintf(d.year, sizeof d.year, "1999");
  d.track = 2;
  d.tracks = 10;
  setNarrow(d.genre, "Rock");
  const std::uint8_t png[] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13};
  tag.addPicture(png, sizeof png, "png", false);
}

// The bytes writeV2 produces for `tag`.
inline std::string renderedTag(const ID3Tag& tag, int version, bool trim = false,
                               int replaceMode = 0) {
  ScratchFolder folder;
  File file;
  EXPECT_TRUE(file.open(folder / "tag", O_RDWR | O_CREAT | O_TRUNC, 0644));
  EXPECT_NE(0u, tag.writeV2(file, version, trim, replaceMode));
  file.close();
  return readBytes(folder / "tag");
}

inline std::string oldTagBytes() {
  ID3Tag tag;
  fillOldTag(tag);
  return renderedTag(tag, 3);
}

inline std::string v1Block(const std::string& title) {
  std::string block(128, '\0');
  block.replace(0, 3, "TAG");
  block.replace(3, title.size(), title);
  block[126] = 5;
  block[127] = 17;
  return block;
}

// The audio of the MP3 fixtures, with an APE tag and an ID3v1 block behind
// it: everything a save must carry over unchanged.
inline std::string mp3Tail() {
  const std::string apeFooter = std::string("APETAGEX") + std::string(24, '\x01');
  return mpegFrames(40) + std::string("APETAGEX") + std::string(24, '\x02') + "item" + apeFooter +
         v1Block("V1 title");
}

// Equality of two byte strings, reported by size and first difference
// rather than by the whole content.
inline ::testing::AssertionResult sameBytes(const std::string& expected,
                                            const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  return ::testing::AssertionFailure() << "expected " << expected.size() << " bytes, got "
                                       << actual.size() << ", first difference at " << at;
}

inline int fileMode(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return -1;
  return static_cast<int>(status.st_mode & 07777);
}

// Names in `folder` that look like temporary files of a save.
inline std::vector<std::string> leftovers(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& name : listFolder(folder)) {
    const std::size_t dot = name.rfind(".t");
    if (dot != std::string::npos && dot + 2 < name.size() &&
        name.find_first_not_of("0123456789", dot + 2) == std::string::npos) {
      names.push_back(name);
    }
  }
  return names;
}

// Opens `path` into `track` as the tool does (full scan, write check).
inline void openTrack(ID3Tag& track, const std::string& path) {
  track.open(path.c_str(), 0, nullptr, true);
  ASSERT_NE(nullptr, track.path) << path;
}

// Makes every call of every kind that `rewrite` makes fail in turn (and the
// transfer kinds after moving half of their bytes). After each run either
// the rewrite went through (0, or 7 after the replacement) and `path`
// holds `rewritten`, or it failed and `path` is still `original`, with
// `errorLine` and the note in the log; never anything else, and never a
// temporary file left behind. `path` is reset to `original` before each run.
inline void sweepEveryFailure(const std::string& path, const std::string& original,
                              const std::string& rewritten, const char* errorLine,
                              const std::function<int()>& rewrite) {
  const std::string folder = path.substr(0, path.rfind('/'));
  FaultFileSystem faults;
  std::vector<int> counts(kFsCallKinds);
  writeBytes(path, original);
  {
    ScopedFileSystem scoped(faults);
    faults.disarm();
    ASSERT_EQ(0, rewrite());
    for (int kind = 0; kind < kFsCallKinds; ++kind) counts[kind] = faults.calls(FsCall(kind));
  }
  ASSERT_TRUE(sameBytes(rewritten, readBytes(path)));
  for (int kind = 0; kind < kFsCallKinds; ++kind) {
    const FsCall call = FsCall(kind);
    const bool transfer = call == FsCall::kWrite || call == FsCall::kRead ||
                          call == FsCall::kCopyFileRange || call == FsCall::kPwrite ||
                          call == FsCall::kPread;
    for (int nth = 1; nth <= counts[kind]; ++nth) {
      for (bool partial : {false, true}) {
        if (partial && !transfer) continue;
        writeBytes(path, original);
        LogCapture log;
        int result = -1;
        {
          ScopedFileSystem scoped(faults);
          faults.arm({call, nth, EIO, partial});
          result = rewrite();
          faults.disarm();
        }
        const std::string where = std::string(fsCallName(call)) + " #" + std::to_string(nth) +
                                  (partial ? " partial" : "") + " gave " + std::to_string(result);
        const std::string now = readBytes(path);
        if (result == 0 || result == ID3Tag::kSaveNotVerified) {
          EXPECT_TRUE(sameBytes(rewritten, now)) << where;
        } else {
          EXPECT_TRUE(sameBytes(original, now)) << where;
          EXPECT_TRUE(log.has(errorLine)) << where << "\n" << log.all();
          EXPECT_TRUE(log.has("NOTE: the original file has not been altered.")) << where;
        }
        EXPECT_TRUE(leftovers(folder).empty()) << where;
      }
    }
  }
}

}  // namespace tagwr::testing
