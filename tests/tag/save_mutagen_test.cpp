// Saved tags checked by an independent reader and writer (mutagen): what
// saveV2 writes in versions 2.3 and 2.4 reads back the same there, the
// audio behind the tag stays as it was, and tags mutagen wrote are read,
// kept and saved again by the engine.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/unicode_text.h"
#include "tag/id3_tag.h"
#include "tests/tag/save_v2_fixture.h"
#include "tests/testing/scratch_folder.h"

// Declared so that posix_spawn hands the test's own environment to the interpreter, the same
// environment the import probe in SetUp ran with.
extern char** environ;

namespace tagwr {
namespace {

using testing::ScratchFolder;

// Fixed interpreter path. SetUp checks that it is executable and that mutagen.id3 imports, and
// skips the test otherwise, so a machine without mutagen skips rather than fails.
constexpr const char* kPython = "/usr/bin/python3";

// "dump PATH": one line per frame, "key<TAB>json", the json with sorted keys
// and the text as UTF-8. "write PATH VERSION": the tag of the second test.
constexpr const char* kScript = R"PY(
import json, sys
import mutagen.id3 as id3

def dump(path):
    tags = id3.ID3(path, translate=False)
    print("VERSION\t%d" % tags.version[1])
    print("SIZE\t%d" % tags.size)
    for frame in tags.values():
        if isinstance(frame, id3.APIC):
            value = {"mime": frame.mime, "type": int(frame.type), "desc": frame.desc,
                     "data": frame.data.hex()}
        elif isinstance(frame, id3.UFID):
            value = {"owner": frame.owner, "data": frame.data.hex()}
        elif isinstance(frame, id3.POPM):
            value = {"email": frame.email, "rating": frame.rating}
            if hasattr(frame, "count"):
                value["count"] = frame.count
        elif isinstance(frame, id3.PCST):
            value = {"value": frame.value}
        elif isinstance(frame, id3.MCDI):
            value = {"data": frame.data.hex()}
        elif isinstance(frame, (id3.COMM, id3.USLT)):
            value = {"lang": frame.lang, "desc": frame.desc,
                     "text": frame.text if isinstance(frame.text, str) else list(frame.text)}
        elif isinstance(frame, id3.WXXX):
            value = {"desc": frame.desc, "url": frame.url}
        elif isinstance(frame, id3.UrlFrame):
            value = {"url": frame.url}
        elif isinstance(frame, id3.TCON):
            value = {"genres": frame.genres, "text": list(frame.text)}
        elif isinstance(frame, id3.TXXX):
            value = {"desc": frame.desc, "text": list(frame.text)}
        elif isinstance(frame, id3.TextFrame):
            value = {"text": [str(t) for t in frame.text]}
        else:
            value = {"raw": frame._writeData().hex()}
        print("%s\t%s" % (frame.HashKey, json.dumps(value, ensure_ascii=False, sort_keys=True)))
    for raw in tags.unknown_frames:
        print("UNKNOWN:%s\t%s" % (raw[:4].decode("latin-1"), raw[10:].hex()))

def write(path, version):
    tags = id3.ID3()
    tags.add(id3.TIT2(encoding=3, text="UTF-8 \u00e9 \U0001F3B5"))
    tags.add(id3.TPE1(encoding=2 if version == 4 else 1, text="Big \u0416 endian"))
    tags.add(id3.TALB(encoding=0, text="Latin \u00e9"))
    tags.add(id3.TRCK(encoding=0, text="4/9"))
    tags.add(id3.TPOS(encoding=0, text="2/3"))
    tags.add(id3.TCON(encoding=0, text="(17)Rock"))
    tags.add(id3.COMM(encoding=1, lang="eng", desc="", text="two\nlines \u20ac"))
    tags.add(id3.USLT(encoding=1, lang="eng", desc="", text="la la \u266b"))
    tags.add(id3.TXXX(encoding=1, desc="Key \u00e9", text="Value \u20ac"))
    tags.add(id3.UFID(owner="http://musicbrainz.org", data=b"\x01\x02\x03"))
    tags.add(id3.POPM(email="", rating=153))
    tags.add(id3.APIC(encoding=0, mime="image/png", type=3, desc="",
                      data=b"\x89PNG\r\n\x1a\n" + bytes(range(24))))
    tags.add(id3.TBPM(encoding=0, text="120"))
    tags.add(id3.TLAN(encoding=0, text="eng"))
    if version == 4:
        tags.add(id3.TDRC(encoding=3, text="2006-07-14T09:30"))
        tags.add(id3.TMOO(encoding=3, text="Calm"))
    else:
        tags.add(id3.TYER(encoding=0, text="2006"))
    tags.save(path, v2_version=version, padding=lambda info: 64)

def write_kept(path, version):
    tags = id3.ID3()
    tags.add(id3.TIT2(encoding=0, text="Old"))
    tags.add(id3.TPE1(encoding=1, text=["Alice", "B\u00f6b"]))
    tags.add(id3.TALB(encoding=0, text=["One", "Two"]))
    tags.add(id3.COMM(encoding=1, lang="deu", desc="Notiz", text="Hallo"))
    tags.add(id3.USLT(encoding=3, lang="fra", desc="Paroles", text="la la"))
    tags.add(id3.POPM(email="user@example.com", rating=196, count=42))
    tags.add(id3.APIC(encoding=3, mime="image/png", type=3, desc="Front \u2713",
                      data=b"\x89PNG\r\n\x1a\n" + bytes(range(24))))
    tags.add(id3.APIC(encoding=0, mime="image/jpeg", type=4, desc="Back",
                      data=b"\xff\xd8\xff\xe0" + bytes(range(8))))
    tags.add(id3.UFID(owner="http://owner.example/", data=b""))
    if version == 4:
        tags.add(id3.TDRC(encoding=3, text="2006-07-14"))
    tags.save(path, v2_version=version, padding=lambda info: 64)

if sys.argv[1] == "dump":
    dump(sys.argv[2])
elif sys.argv[1] == "write-kept":
    write_kept(sys.argv[2], int(sys.argv[3]))
else:
    write(sys.argv[2], int(sys.argv[3]))
)PY";

// Runs `args` (the program first); true when it exits with status 0.
// Its standard output goes to `output` when given.
bool runProgram(std::vector<std::string> args, std::string* output) {
  // `args` is taken by value so that its strings outlive the spawn and data() yields the non-const
  // char* that posix_spawn wants. The vector of pointers is closed with nullptr, as posix_spawn
  // requires.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // A single pipe carries the child's standard output back. Standard error is not redirected and
  // still goes to the test's own stream.
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, the write end becomes descriptor 1, and the read end is closed there so the
  // child holds only the writer.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = 0;
  // posix_spawn reports failure through its return value, not errno. The check is delayed until
  // after the pipe ends are closed, so a failed spawn leaks no descriptor.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end before reading. Otherwise read would never see
  // end-of-file, because a writer would still be open.
  close(pipeFds[1]);
  std::string out;
  char buffer[4096];
  // Reads until end-of-file (0) or an error (-1). Draining the pipe before waitpid keeps a child
  // with long output from blocking on a full pipe.
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  close(pipeFds[0]);
  if (spawned != 0) return false;
  int status = 0;
  // `output` is filled only when the child was actually spawned. A child killed by a signal fails
  // WIFEXITED and counts as failure.
  waitpid(pid, &status, 0);
  if (output != nullptr) *output = out;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Writes the script into the folder on first use and reuses it afterwards. The extra arguments
// follow the script path, so {"dump", p} runs python3 <folder>/oracle.py dump p.
bool runScript(const std::string& folder, const std::vector<std::string>& args,
               std::string* output) {
  const std::string script = folder + "/oracle.py";
  if (!testing::exists(script)) testing::writeBytes(script, kScript);
  std::vector<std::string> all = {kPython, script};
  all.insert(all.end(), args.begin(), args.end());
  return runProgram(all, output);
}

// EXPECT rather than ASSERT, because this function returns a value. A failed run still returns
// whatever lines were printed, so the mismatches show up in the caller. Lines without a tab are
// skipped, and when a key repeats, the last line wins.
std::map<std::string, std::string> dumpTags(const std::string& folder, const std::string& path) {
  std::string out;
  EXPECT_TRUE(runScript(folder, {"dump", path}, &out)) << out;
  std::map<std::string, std::string> frames;
  std::size_t pos = 0;
  while (pos < out.size()) {
    // Example: "VERSION\t3\nSIZE\t120" gives end 9, the line "VERSION\t3", and tab 7, so the key
    // is VERSION and the value is 3. The last line has no newline, so end is npos, substr takes
    // the rest, and pos jumps to size, which ends the loop.
    const std::size_t end = out.find('\n', pos);
    const std::string line = out.substr(pos, end - pos);
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) frames[line.substr(0, tab)] = line.substr(tab + 1);
    pos = end == std::string::npos ? out.size() : end + 1;
  }
  return frames;
}

// Lowercase hex, the same form as Python's bytes.hex(), so that expected values can be compared as
// plain strings. Example: byte 0xFF gives digits[15] twice, "ff".
std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

class SaveMutagen : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp also skips the test body. The access check avoids a spawn when the
    // interpreter path is not executable.
    if (access(kPython, X_OK) != 0 || !runProgram({kPython, "-c", "import mutagen.id3"}, nullptr)) {
      GTEST_SKIP() << "mutagen (python3-mutagen) is not available";
    }
    // Each test rewrites this file once per version before opening it.
    track_ = folder_ / "song.mp3";
  }

  ScratchFolder folder_;
  std::string track_;
};

// One picture to add: its format word and its bytes.
struct Picture {
  const char* format;
  std::string bytes;
};

// Lengths are given explicitly where the bytes hold a NUL, which would otherwise end the literal:
// 4 + 8 = 12 for jpeg and tiff, and 8 + 7 = 15 for png. The gif and bmp bytes have no NUL and use
// plain literals.
const Picture kPictures[] = {
    {"jpeg", std::string("\xFF\xD8\xFF\xE0jpegdata", 12)},
    {"png", std::string("\x89PNG\r\n\x1a\npngdata", 15)},
    {"gif", "GIF89agifdata"},
    {"tiff", std::string("MM\x00\x2Atiffdata", 12)},
    {"bmp", "BMbmpdata"},
};

// Mixes 8-bit (setNarrow) and wide (setWide) texts, so that both kinds of text pass through the
// save. It also sets every field the first test expects back from mutagen.
void fillForMutagen(ID3Tag& track) {
  TagData& d = track.tagdata;
  d.enabled = true;
  setNarrow(d.title, "Caf\xE9 latin");
  setWide(d.artist, u"Emoji \U0001F3B5 \u266B");
  setWide(d.album, u"\u00C4lbum \u20AC");
  setWide(d.comment, u"line one\nline \u00E9");
  setWide(d.lyrics, u"wide\nlyrics \u00E9");
  setNarrow(d.genre, "Rock");
  d.set = 1;
  d.sets = 2;
  d.track = 3;
  d.tracks = 12;
  std::snprintf(d.year, sizeof d.year, "2006");
  d.compilation = true;
  d.popularity.rate = 204;
  setText(d.uniqueid.owner, "http://musicbrainz.org");
  // datasize must match the four bytes copied. The dump then shows them as "010203ff".
  std::memcpy(d.uniqueid.data, "\x01\x02\x03\xFF", 4);
  d.uniqueid.datasize = 4;
  d.podcast = true;
  setNarrow(d.podcastid, "podcast-id");
  setWide(d.podcastdesc, u"Pod \u00E9pisode");
  setText(d.podcastfeed, "http://feed.example.org/");
  d.advisory = 1;
  setText(d.iswc, "T-034.524.680-1");
  track.setRecordTime("2006-07-14T09:30");
  track.setReleaseTime("2006-08-01");
  setText(d.mood, "Calm");
  setText(d.producednotice, "2006 Label");
  d.usertext = std::make_unique<UserTextArray>();
  auto plain = std::make_unique<UserTextEntry>();
  setNarrow(plain->description, "Plain key");
  setNarrow(plain->value, "plain value");
  d.usertext->append(std::move(plain));
  auto mixed = std::make_unique<UserTextEntry>();
  setNarrow(mixed->description, "Mixed k\xE9y");
  setWide(mixed->value, u"\u4E2D\u6587 \U0001F600");
  d.usertext->append(std::move(mixed));
  while (track.pictureCount() > 0) track.removePicture(0);
  // Added in table order, jpeg first. The expected map finds the jpeg under "APIC:" with an empty
  // description and type 0.
  for (const Picture& p : kPictures) {
    track.addPicture(reinterpret_cast<const std::uint8_t*>(p.bytes.data()),
                     static_cast<std::int32_t>(p.bytes.size()), p.format, false);
  }
}

TEST_F(SaveMutagen, ReadsWhatTheEngineSaved) {
  for (int version : {3, 4}) {
    // Each version starts from the same file, the old 2.3 tag followed by the tail, so the 2.4
    // pass does not start from the 2.3 result.
    testing::writeBytes(track_, testing::oldTagBytes() + testing::mp3Tail());
    ID3Tag track;
    testing::openTrack(track, track_);
    fillForMutagen(track);
    if (version == 3) {
      // Version 3 has no frames for these (their loss fails the verification).
      track.tagdata.mood.reset();
      track.tagdata.producednotice.reset();
    }
    // A save counts as done only when it returns 0. The argument values are the same ones the
    // second test uses.
    ASSERT_EQ(0, track.saveV2(false, version, false, false, 1, nullptr));
    auto frames = dumpTags(folder_.path(), track_);
    // Suffix on every failure message, telling which version's pass failed.
    const std::string v = " in 2." + std::to_string(version);
    EXPECT_EQ(std::to_string(version), frames["VERSION"]) << v;

    // The audio, the APE tag and the ID3v1 block follow the tag unchanged.
    const std::string file = testing::readBytes(track_);
    // mutagen's SIZE marks where its tag ends. The tail must start exactly there and be
    // byte-for-byte the one written before the save.
    const std::size_t tagSize = std::stoul(frames["SIZE"]);
    EXPECT_TRUE(testing::sameBytes(testing::mp3Tail(), file.substr(tagSize))) << v;

    // Values as the script prints them: JSON with sorted keys and UTF-8 text. track/tracks become
    // "3/12", the genre "Rock" comes back as "(17)Rock", and compilation becomes TCMP "1". TRTG
    // and TSWC are frames mutagen does not parse, so they appear as the hex of their payload.
    const std::map<std::string, std::string> expected = {
        {"TIT2", R"({"text": ["Café latin"]})"},
        {"TPE1", R"({"text": ["Emoji 🎵 ♫"]})"},
        {"TALB", R"({"text": ["Älbum €"]})"},
        {"TRCK", R"({"text": ["3/12"]})"},
        {"TPOS", R"({"text": ["1/2"]})"},
        {"TCON", R"({"genres": ["Rock"], "text": ["(17)Rock"]})"},
        {"COMM::eng", R"({"desc": "", "lang": "eng", "text": ["line one\nline é"]})"},
        {"USLT::eng", R"({"desc": "", "lang": "eng", "text": "wide\nlyrics é"})"},
        {"TCMP", R"({"text": ["1"]})"},
        {"POPM:", R"({"email": "", "rating": 204})"},
        {"UFID:http://musicbrainz.org",
         R"({"data": "010203ff", "owner": "http://musicbrainz.org"})"},
        {"PCST", R"({"value": 0})"},
        {"TGID", R"({"text": ["podcast-id"]})"},
        {"TDES", R"({"text": ["Pod épisode"]})"},
        {"TXXX:Plain key", R"({"desc": "Plain key", "text": ["plain value"]})"},
        {"TXXX:Mixed kéy", R"({"desc": "Mixed kéy", "text": ["中文 😀"]})"},
        {"UNKNOWN:TRTG", "0031"},
        {"UNKNOWN:TSWC", hex(std::string("\0T-034.524.680-1", 16))},
        {"APIC:", "{\"data\": \"" + hex(kPictures[0].bytes) +
                      R"(", "desc": "", "mime": "image/jpeg", "type": 0})"},
    };
    // frames[key] inserts "" for a missing key, so a missing frame fails as a mismatch against the
    // expected value.
    for (const auto& [key, value] : expected) EXPECT_EQ(value, frames[key]) << key << v;
    // The other pictures, each with its own type.
    int pictures = 0;
    // Every APIC entry must carry the data and mime of one of the five pictures. Because frames is
    // a map, pictures that shared a key would collapse into one, and the count of 5 would fail.
    for (const auto& [key, value] : frames) {
      // rfind with position 0 serves as a starts-with test.
      if (key.rfind("APIC:", 0) != 0) continue;
      ++pictures;
      bool known = false;
      for (const Picture& p : kPictures) {
        const bool data = value.find("\"data\": \"" + hex(p.bytes) + "\"") != std::string::npos;
        const bool mime =
            value.find(std::string("\"mime\": \"image/") + p.format + "\"") != std::string::npos;
        known = known || (data && mime);
      }
      EXPECT_TRUE(known) << value << v;
    }
    EXPECT_EQ(5, pictures) << v;
    if (version == 4) {
      // mutagen shows the recording time with a space where the engine's value had a T.
      EXPECT_EQ(R"({"text": ["2006-07-14 09:30"]})", frames["TDRC"]);
      EXPECT_EQ(R"({"text": ["2006-08-01"]})", frames["TDRL"]);
      EXPECT_EQ(R"({"text": ["Calm"]})", frames["TMOO"]);
      EXPECT_EQ(R"({"text": ["2006 Label"]})", frames["TPRO"]);
    } else {
      EXPECT_EQ(R"({"text": ["2006"]})", frames["TYER"]);
      // A 2.3 save must leave out all four of these 2.4-only frames.
      for (const char* key : {"TDRC", "TDRL", "TMOO", "TPRO"})
        EXPECT_EQ(0u, frames.count(key)) << key;
    }
  }
}

TEST_F(SaveMutagen, KeepsWhatMutagenWrote) {
  for (int version : {3, 4}) {
    // The file holds only the tail. mutagen then writes a fresh tag in front of it.
    testing::writeBytes(track_, testing::mp3Tail());
    std::string out;
    ASSERT_TRUE(runScript(folder_.path(), {"write", track_, std::to_string(version)}, &out)) << out;
    const auto before = dumpTags(folder_.path(), track_);
    const std::string v = " in 2." + std::to_string(version);
    // Everything behind mutagen's tag (mutagen also updated the ID3v1 block).
    const std::string behind = testing::readBytes(track_).substr(std::stoul(before.at("SIZE")));

    ID3Tag track;
    testing::openTrack(track, track_);
    // Everything below reads tagdata, which is meaningful only if the 2.x tag was loaded.
    ASSERT_TRUE(track.v2loaded) << v;
    EXPECT_EQ("UTF-8 \u00E9 \U0001F3B5", toUtf8(track.tagdata.title)) << v;
    EXPECT_EQ("Big \u0416 endian", toUtf8(track.tagdata.artist)) << v;
    // The album was written in encoding 0, so it arrives as 8-bit text and is compared byte for
    // byte, with \xE9 for é.
    EXPECT_STREQ("Latin \xE9", track.tagdata.album.narrow()) << v;
    // "4/9" splits into track 4 and tracks 9, and "2/3" gives set 2.
    EXPECT_EQ(4, track.tagdata.track);
    EXPECT_EQ(9, track.tagdata.tracks);
    EXPECT_EQ(2, track.tagdata.set);
    EXPECT_STREQ("Rock", track.tagdata.genre.narrow());
    EXPECT_EQ("two\nlines \u20AC", toUtf8(track.tagdata.comment)) << v;
    EXPECT_EQ(153, track.tagdata.popularity.rate);
    EXPECT_EQ(1, track.pictureCount());
    if (version == 4) {
      EXPECT_STREQ("2006-07-14T09:30", track.tagdata.recordtime.get());
      EXPECT_STREQ("Calm", track.tagdata.mood.get());
    } else {
      EXPECT_STREQ("2006", track.tagdata.year);
    }

    // Saved again by the engine in the same version, with the frames it
    // has no field for kept: mutagen reads the same values.
    ASSERT_EQ(0, track.saveV2(false, version, false, false, 1, nullptr)) << v;
    auto after = dumpTags(folder_.path(), track_);
    // These frames must come back as exact copies of mutagen's values. The TXXX key includes its
    // description.
    for (const char* key : {"TIT2", "TPE1", "TALB", "TRCK", "TPOS", "COMM::eng", "USLT::eng",
                            "TXXX:Key é", "UFID:http://musicbrainz.org", "TBPM", "TLAN"}) {
      EXPECT_EQ(before.at(key), after[key]) << key << v;
    }
    EXPECT_EQ(R"({"genres": ["Rock"], "text": ["(17)Rock"]})", after["TCON"]) << v;
    EXPECT_EQ(R"({"email": "", "rating": 153})", after["POPM:"]) << v;
    // Sorted keys put data, desc and mime before "type". Cutting both strings at the position
    // found in `before` compares only those three fields.
    const std::string apic = before.at("APIC:");
    // The engine keeps the image and its type word, not the picture type.
    EXPECT_EQ(apic.substr(0, apic.find("\"type\"")),
              after["APIC:"].substr(0, apic.find("\"type\"")));
    if (version == 4) {
      EXPECT_EQ(before.at("TDRC"), after["TDRC"]);
      EXPECT_EQ(before.at("TMOO"), after["TMOO"]);
    } else {
      EXPECT_EQ(before.at("TYER"), after["TYER"]);
    }
    const std::string file = testing::readBytes(track_);
    // Whatever stood behind mutagen's tag must stand unchanged behind the engine's tag.
    EXPECT_TRUE(testing::sameBytes(behind, file.substr(std::stoul(after["SIZE"])))) << v;
  }
}

// A save changes what the user changed and nothing else: picture types and
// descriptions, the language and descriptor of comments and lyrics, the
// e-mail and play counter of the popularimeter, every value of a text frame
// and a unique file identifier whose identifier is empty all come back as
// mutagen wrote them. A 2.4 tag that keeps its year in TDRC only shows that
// year.
TEST_F(SaveMutagen, KeepsWhatTheUserDidNotTouch) {
  for (int version : {3, 4}) {
    const std::string v = " in 2." + std::to_string(version);
    testing::writeBytes(track_, testing::mp3Tail());
    std::string out;
    // Writes the tag with multi-value texts, described comments and lyrics, two described
    // pictures, a full POPM and an empty UFID.
    ASSERT_TRUE(runScript(folder_.path(), {"write-kept", track_, std::to_string(version)}, &out))
        << out;
    const auto before = dumpTags(folder_.path(), track_);

    ID3Tag track;
    testing::openTrack(track, track_);
    // The 2.4 tag has no year frame, only TDRC. The engine must show the year taken from it and
    // keep the full date.
    if (version == 4) {
      EXPECT_STREQ("2006", track.tagdata.year) << v;
      EXPECT_STREQ("2006-07-14", track.tagdata.recordtime.get()) << v;
    }
    setNarrow(track.tagdata.title, "New");
    // The expected POPM below shows rating 5 stored as 255.
    track.setRating(5);
    // Unlike the other saves, this one passes 0 as the fifth argument.
    ASSERT_EQ(0, track.saveV2(false, version, false, false, 0, nullptr)) << v;

    auto after = dumpTags(folder_.path(), track_);
    EXPECT_EQ(R"({"text": ["New"]})", after["TIT2"]) << v;
    // The rating is the user's; the e-mail and the counter stay.
    EXPECT_EQ(R"({"count": 42, "email": "user@example.com", "rating": 255})",
              after["POPM:user@example.com"])
        << v;
    for (const char* key : {"TPE1", "TALB", "COMM:Notiz:deu", "USLT:Paroles:fra",
                            "APIC:Front \u2713", "APIC:Back", "UFID:http://owner.example/"}) {
      // ASSERT first, so that before.at cannot throw for a frame mutagen did not write.
      ASSERT_EQ(1u, before.count(key)) << key << v;
      EXPECT_EQ(before.at(key), after[key]) << key << v;
    }
    if (version == 4) {
      // In 2.4 the two artists stay two values, and in 2.3 mutagen reads them as one text joined
      // by "/".
      EXPECT_EQ(R"({"text": ["Alice", "Böb"]})", after["TPE1"]);
      EXPECT_EQ(before.at("TDRC"), after["TDRC"]);
    } else {
      EXPECT_EQ(R"({"text": ["Alice/Böb"]})", after["TPE1"]);
    }

    // Read back by the engine: the values it shows.
    ID3Tag back;
    testing::openTrack(back, track_);
    // The C++ literal "\\\\" is two backslash characters. The engine joins the 2.4 values with
    // those, and the 2.3 ones with "/".
    EXPECT_EQ(version == 4 ? "Alice\\\\B\u00F6b" : "Alice/B\u00F6b", toUtf8(back.tagdata.artist))
        << v;
    ASSERT_EQ(2, back.pictureCount());
    // Keyed by description, so the check holds whichever order the engine loads the two pictures
    // in.
    std::map<std::string, int> pictureTypes;
    for (int i = 0; i < 2; ++i) {
      pictureTypes[toUtf8(back.picture(i)->description)] = back.picture(i)->type;
    }
    EXPECT_EQ((std::map<std::string, int>{{"Front \u2713", 3}, {"Back", 4}}), pictureTypes) << v;
    // The comment language and the play counter are kept as text and must match what mutagen
    // wrote.
    EXPECT_STREQ("deu", back.tagdata.commentlanguage);
    EXPECT_STREQ("42", back.tagdata.popularity.counter.get());
  }
}

}  // namespace
}  // namespace tagwr
