// The ID3v2 reader on tags written by an independent implementation
// (mutagen), in versions 2.3 and 2.4.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/unicode_text.h"
#include "tag/id3_tag.h"
#include "tests/tag/id3v2_reader_fixture.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"

// The test's own environment, passed unchanged to the spawned interpreter so it finds its modules
// the same way a shell would.
extern char** environ;

namespace tagwr {
namespace {

namespace fs = std::filesystem;

// Writes v23.mp3 and v24.mp3 into the folder given as the first argument, each an empty file
// holding only the same set of frames; for 2.3 the frames are converted by update_to_v23 before
// saving. The picture data is the 8-byte PNG signature plus 40 bytes, 48 in all, the size checked
// below.
constexpr const char* kScript = R"PY(
import sys
import mutagen.id3 as id3

png = b"\x89PNG\r\n\x1a\n" + bytes(range(40))
for version in (3, 4):
    path = "%s/v2%d.mp3" % (sys.argv[1], version)
    open(path, "wb").close()
    tags = id3.ID3()
    tags.add(id3.TIT2(encoding=3, text="Caf\u00e9 \u20ac"))
    tags.add(id3.TPE1(encoding=0, text="Plain Artist"))
    tags.add(id3.TALB(encoding=1, text="Album \u00c4"))
    tags.add(id3.TRCK(encoding=3, text="3/12"))
    tags.add(id3.TPOS(encoding=3, text="1/2"))
    tags.add(id3.TCON(encoding=3, text="Rock"))
    tags.add(id3.TDRC(encoding=3, text="2006-07-14"))
    tags.add(id3.TCMP(encoding=3, text="1"))
    tags.add(id3.TBPM(encoding=3, text="120"))
    tags.add(id3.COMM(encoding=3, lang="eng", desc="iTunNORM", text=" 0000044E 00000061"))
    tags.add(id3.COMM(encoding=3, lang="eng", desc="", text="h\u00e9llo w\u00f6rld"))
    tags.add(id3.USLT(encoding=3, lang="eng", desc="", text="la la \u266b"))
    tags.add(id3.TXXX(encoding=3, desc="MusicBrainz Album Id", text="abc-123"))
    tags.add(id3.WXXX(encoding=3, desc="", url="http://example.org/"))
    tags.add(id3.APIC(encoding=3, mime="image/png", type=3, desc="Cover", data=png))
    tags.add(id3.POPM(email="rater@example.org", rating=196, count=5))
    tags.add(id3.UFID(owner="http://musicbrainz.org", data=b"\x01\x02\x03"))
    tags.add(id3.TLAN(encoding=3, text="eng"))
    if version == 3:
        tags.update_to_v23()
    tags.save(path, v2_version=version)
)PY";

// Runs `program` with `args`; true when it exits with status 0.
bool run(const std::vector<std::string>& args) {
  // The pointers come from the strings in args, which outlive both the spawn and the wait; the
  // const_cast only fits the char* type posix_spawn takes.
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  // posix_spawn needs a null-terminated argument list.
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so the first argument must be a full path; a program that
  // cannot be started gives false.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  // An error from waitpid counts as failure, as does any exit other than a normal one with status
  // 0.
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a fresh scratch folder in which both tagged files have been written by mutagen
// before the test body runs.
class MutagenTags : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    dir_ = folder_.path();
    // The temporary stream is closed at the end of the statement, so the script is fully on disk
    // before python3 reads it.
    std::ofstream(dir_ / "make.py") << kScript;
    // A missing interpreter or mutagen module fails the test here instead of skipping it.
    ASSERT_TRUE(run({"/usr/bin/python3", (dir_ / "make.py").string(), dir_.string()}))
        << "mutagen (python3-mutagen) could not write the test tags";
  }

  // The tag at the start of the file, as the track opener hands it over.
  std::unique_ptr<ID3Tag> readFile(const std::string& name) {
    const std::vector<std::uint8_t> bytes = fileBytes(dir_ / name);
    EXPECT_GE(bytes.size(), 10u);
    // A file too short for a header yields an empty tag, so the checks below fail on values
    // instead of reading out of range.
    if (bytes.size() < 10) return std::make_unique<ID3Tag>();
    // Bytes 6 to 9 hold a synchsafe size of 7 bits each, not counting the 10-byte header; for
    // example 00 00 02 01 gives 2*128+1 = 257, so 267 bytes are taken.
    const std::size_t size =
        10 + ((bytes[6] << 21) | (bytes[7] << 14) | (bytes[8] << 7) | bytes[9]);
    EXPECT_LE(size, bytes.size());
    // Clamped to the file length so a size that is too large cannot read past the buffer.
    const std::vector<std::uint8_t> tagBytes(bytes.begin(),
                                             bytes.begin() + std::min(size, bytes.size()));
    return testing::readTag(tagBytes);
  }

  testing::ScratchFolder folder_;
  fs::path dir_;
};

TEST_F(MutagenTags, ValuesOfBothVersions) {
  for (int version : {3, 4}) {
    SCOPED_TRACE(version);
    // The log is captured per version so that the "Failed" check at the end sees only this read.
    testing::LogCapture log;
    auto tag = readFile("v2" + std::to_string(version) + ".mp3");
    const TagData& d = tag->tagdata;
    EXPECT_TRUE(tag->v2loaded);
    EXPECT_EQ(version, tag->version);
    EXPECT_EQ("Caf\u00e9 \u20ac", toUtf8(d.title));
    EXPECT_EQ("Plain Artist", toUtf8(d.artist));
    // The artist was written with encoding 0, so it must not be flagged as Unicode.
    EXPECT_EQ(0, d.artist.unicode);
    EXPECT_EQ("Album \u00c4", toUtf8(d.album));
    EXPECT_EQ(3, d.track);
    EXPECT_EQ(12, d.tracks);
    EXPECT_EQ(1, d.set);
    EXPECT_EQ(2, d.sets);
    EXPECT_EQ("Rock", toUtf8(d.genre));
    if (version == 3) {
      EXPECT_STREQ("2006", d.year);  // mutagen turns TDRC into TYER/TDAT for 2.3
    } else {
      ASSERT_NE(nullptr, d.recordtime);
      EXPECT_STREQ("2006-07-14", d.recordtime.get());
    }
    EXPECT_TRUE(d.compilation);
    ASSERT_NE(nullptr, d.bpm);
    EXPECT_STREQ("120", d.bpm.get());
    EXPECT_EQ("h\u00e9llo w\u00f6rld", toUtf8(d.comment));
    EXPECT_EQ("la la \u266b", toUtf8(d.lyrics));
    ASSERT_NE(nullptr, d.usertext);
    ASSERT_EQ(1, d.usertext->count);
    EXPECT_EQ("MusicBrainz Album Id", toUtf8(d.usertext->at(0)->description));
    EXPECT_EQ("abc-123", toUtf8(d.usertext->at(0)->value));
    ASSERT_NE(nullptr, d.url);
    EXPECT_STREQ("http://example.org/", d.url.get());
    ASSERT_EQ(1, tag->pictureCount());
    EXPECT_STREQ("png", tag->picture(0)->format);
    // 48 is the 8-byte signature plus the 40 following bytes.
    EXPECT_EQ(48, tag->picture(0)->size);
    ASSERT_NE(nullptr, d.popularity.email);
    EXPECT_STREQ("rater@example.org", d.popularity.email.get());
    // Only the rating is checked; the play count of 5 is not.
    EXPECT_EQ(196, d.popularity.rate);
    ASSERT_NE(nullptr, d.uniqueid.owner);
    EXPECT_STREQ("http://musicbrainz.org", d.uniqueid.owner.get());
    EXPECT_EQ(3, d.uniqueid.datasize);
    EXPECT_EQ(3, d.uniqueid.data[2]);
    // TLAN has no field and is kept.
    ASSERT_NE(nullptr, d.privdata);
    bool keptLanguage = false;
    // TLAN may sit anywhere among the kept frames, so every entry is searched by identifier.
    for (int i = 0; i < d.privdata->count; ++i) {
      keptLanguage = keptLanguage || std::string(d.privdata->at(i)->id) == "TLAN";
    }
    EXPECT_TRUE(keptLanguage);
    // Any logged line containing "Failed" means some frame was not read cleanly.
    for (const std::string& line : log.lines()) {
      EXPECT_EQ(std::string::npos, line.find("Failed")) << line;
    }
  }
}

}  // namespace
}  // namespace tagwr
