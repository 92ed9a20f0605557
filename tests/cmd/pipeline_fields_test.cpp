// End-to-end tests of the field update: tagwrcmd sets, deletes and saves the
// fields of lame-encoded tracks, and mutagen (or the raw ID3v1 block) tells
// what reached the file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "pipeline_fixture.h"

namespace tagwr {
namespace {

using cmdtest::frameLine;
using cmdtest::PipelineTest;
using cmdtest::ProcessRun;

// A frame and a piece of its mutagen line; an empty piece means "absent".
using FrameExpectation = std::pair<std::string, std::string>;

// One run of the tool: the arguments that go before the track name, the dump lines that must
// contain a piece or be absent, and byte strings searched for in the whole file.
struct FieldCase {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<FrameExpectation> frames;
  // Bytes the file must hold where mutagen does not show the value.
  std::vector<std::string> raw = {};
};

class PipelineFields : public PipelineTest {
 protected:
  // frameLine returns "" for a frame the dump lacks, so an empty piece asks for exactly that,
  // while any other piece need only occur somewhere in the line; each failure prints the whole
  // dump.
  void expectFrames(const std::string& dump, const std::vector<FrameExpectation>& frames) {
    for (const auto& [id, piece] : frames) {
      const std::string line = frameLine(dump, id);
      if (piece.empty()) {
        EXPECT_EQ(line, "") << id << " should be absent\n" << dump;
      } else {
        EXPECT_NE(line.find(piece), std::string::npos)
            << id << ": wanted \"" << piece << "\" in \"" << line << "\"\n"
            << dump;
      }
    }
  }

  // Each search restarts one byte past the last hit, so overlapping matches are counted too: "aa"
  // in "aaa" counts 2.
  int countOf(const std::string& bytes, const std::string& what) {
    int count = 0;
    for (std::size_t at = bytes.find(what); at != std::string::npos;
         at = bytes.find(what, at + 1)) {
      ++count;
    }
    return count;
  }
};

TEST_F(PipelineFields, SetsEveryFieldGroup) {
  // Each case starts from a fresh copy of the track, so frames set by one case cannot show in the
  // next. -tr 3 with -ts 12 gives TRCK 3/12, and -sn 1 with -ss 2 gives TPOS 1/2. "2024x" is
  // expected back as 2024. -uf takes two values, owner and data, so "id-123" belongs to it and -cl
  // stands alone. The expected ratings equal the argument times 51: 4 gives 204 here, and 3 gives
  // 153 in DeleteFormsAndPodcastOff.
  const std::vector<FieldCase> cases = {
      {"texts and numbers",
       {"-ti", "Caf\xC3\xA9 \xE2\x98\x95",
        "-ar", "Caf\xC3\xA9",
        "-al", "Album",
        "-yr", "2024x",
        "-gn", "Rock",
        "-co", "one\\ntwo",
        "-cm", "Compos\xE9",
        "-cp", "Copyright",
        "-oa", "Original",
        "-en", "Encoder \xC3\xA9",
        "-ur", "http://example.com/",
        "-tr", "3",
        "-ts", "12"},
       {{"version", "version=2.3.0"},
        {"TIT2", "enc=1 text=Caf\xC3\xA9 \xE2\x98\x95"},  // U+2615 needs Unicode
        {"TPE1", "enc=0 text=Caf\xC3\xA9"},               // é fits ISO-8859-1
        {"TALB", "text=Album"},
        {"TYER", "text=2024"},
        {"TCON", "Rock"},
        {"COMM", "text=one\\ntwo"},
        {"TCOM", "enc=0 text=Compos\xC3\xA9"},  // an ISO-8859-1 argument
        {"TCOP", "text=Copyright"},
        {"TOPE", "text=Original"},
        {"TENC", "enc=0 text=Encoder \xC3\xA9"},  // stored as ISO-8859-1
        {"WXXX", "url=http://example.com/"},
        {"TRCK", "text=3/12"}}},
      {"second group",
       {"-cn",    "Conductor",
        "-lr",    "Lyricist",
        "-pb",    "Publisher",
        "-or",    "Orchestra",
        "-ct",    "Group",
        "-sb",    "Subtitle",
        "-es",    "LAME settings",
        "-sn",    "1",
        "-ss",    "2",
        "-is",    "USABC1234567890",
        "-ik",    "Abm7",
        "-bm",    "120",
        "-au",    "http://artist/",
        "-rt",    "4",
        "-uf",    "http://owner/",
        "id-123", "-cl"},
       {{"TPE3", "text=Conductor"},
        {"TEXT", "text=Lyricist"},
        {"TPUB", "text=Publisher"},
        {"TPE2", "text=Orchestra"},
        {"TIT1", "text=Group"},
        {"TIT3", "text=Subtitle"},
        {"TSSE", "text=LAME settings"},
        {"TPOS", "text=1/2"},
        {"TSRC", "text=USABC1234567"},  // 12 characters kept
        {"TKEY", "text=Abm"},           // 3 characters kept
        {"TBPM", "text=120"},
        {"WOAR", "url=http://artist/"},
        {"POPM", "rating=204"},
        {"UFID", "owner=http://owner/ data=id-123"},
        {"TCMP", "text=1"}}},
      {"ID3v2.4 only fields choose 2.4",
       {"-rc", "2020-05-06 07:08:09", "-rl", "2021", "-mo", "Happy", "-pn", "Notice"},
       {{"version", "version=2.4.0"},
        {"TDRC", "text=2020-05-06 07:08:09"},  // as mutagen shows it
        {"TDRL", "text=2021"},
        {"TMOO", "text=Happy"},
        {"TPRO", "text=Notice"}}},
      {"podcast",
       {"-pcon", "-pcid", "id-1", "-pcfd", "http://feed/", "-pcds", "D\xC3\xA9scription"},
       {{"PCST", "PCST"},
        {"TGID", "text=id-1"},
        {"WFED", "WFED"},
        {"TDES", "text=D\xC3\xA9scription"}},
       // The feed follows its encoding byte, which mutagen does not expect.
       {std::string("\0http://feed/", 13)}},
      {"lyrics", {"-ls", "First line"}, {{"USLT", "text=First line"}}},
      {"version 2.4 asked", {"-ti", "T", "-vn", "2.4"}, {{"version", "version=2.4.0"}}},
      {"version 2.3 asked", {"-ti", "T", "-vn", "2.3"}, {{"version", "version=2.3.0"}}},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case uses the same name; addTrack writes over what the previous case left.
    addTrack("song.mp3");
    std::vector<std::string> arguments = c.arguments;
    // The track name goes last, after every option and its values.
    arguments.push_back("song.mp3");
    const ProcessRun run = tool(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    // A successful set prints nothing once tool() has removed the run header.
    EXPECT_EQ(run.out, "");
    const std::string dump = this->dump("song.mp3");
    expectFrames(dump, c.frames);
    for (const std::string& piece : c.raw) {
      EXPECT_NE(read("song.mp3").find(piece), std::string::npos) << piece;
    }
    // The audio behind the tag is the encoder's, byte for byte.
    const std::string bytes = read("song.mp3");
    // Only the file's tail, as long as the encoder output, is compared. The tag may therefore
    // change size in front of the audio, but nothing may be written into the audio or appended
    // after it.
    EXPECT_EQ(bytes.substr(bytes.size() - cmdtest::lameTrackBytes().size()),
              cmdtest::lameTrackBytes());
  }
}

// Version 2.3 has no frame for the four fields below: the run names each one
// and the save, which did what was asked, succeeds.
TEST_F(PipelineFields, Version23NamesTheFieldsItCannotStore) {
  addTrack("song.mp3");
  // These are the four fields that chose 2.4 in SetsEveryFieldGroup; -vn 2.3 forces the older
  // version instead.
  const ProcessRun run = tool({"-ti", "T", "-rc", "2020-05-06", "-rl", "2021", "-mo", "Happy",
                               "-pn", "Notice", "-vn", "2.3", "song.mp3"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  // The messages follow a fixed order (record, release, produced notice, mood), not the order of
  // the arguments, where -mo came before -pn.
  EXPECT_EQ(run.out,
            "The field 'Record time' is not stored in version 2.3 tags\n"
            "The field 'Release time' is not stored in version 2.3 tags\n"
            "The field 'Produced notice' is not stored in version 2.3 tags\n"
            "The field 'Mood' is not stored in version 2.3 tags\n");
  // The date given to -rc still yields a TYER of its year in the 2.3 tag, while TDRC, TMOO and
  // TPRO must be absent.
  expectFrames(dump("song.mp3"), {{"version", "version=2.3.0"},
                                  {"TIT2", "text=T"},
                                  {"TYER", "text=2020"},
                                  {"TMOO", ""},
                                  {"TPRO", ""},
                                  {"TDRC", ""}});

  // Only the fields the track holds are named.
  addTrack("song.mp3");
  // Only -mo is asked for this time, so only Mood is named.
  const ProcessRun mood = tool({"-mo", "Calm", "-vn", "2.3", "song.mp3"});
  EXPECT_EQ(mood.exitStatus, 0) << mood.out;
  EXPECT_EQ(mood.out, "The field 'Mood' is not stored in version 2.3 tags\n");
}

// A 2.4 tag as other programs write it: two artists in one frame and the
// year in TDRC only. The report and the exports show both values joined and
// the year; a save keeps the two values and the record time.
TEST_F(PipelineFields, ValuesOfOtherWritersShowAndSurvive) {
  // The TPE1 text holds two values split by a zero byte.
  std::string tag = cmdtest::v23Tag(cmdtest::v23TextFrame("TPE1", std::string("Alice\0Bob", 9)) +
                                    cmdtest::v23TextFrame("TDRC", "2006-07-14"));
  // Byte 3 of the header is the major version. Both frame sizes (10 and 11) are under 128, where a
  // syncsafe size and a plain 32-bit size have the same bytes, so the frames stay valid as 2.4.
  tag[3] = 4;  // frames this small have the same size bytes in 2.4
  addTrack("song.mp3", tag);

  ProcessRun run = tool({"-d", "song.mp3"});
  ASSERT_EQ(run.exitStatus, 0) << run.out;
  // The expected text has two backslash characters between the names; the XML and the CSV below
  // expect the same joining.
  EXPECT_NE(run.out.find(" Artist: Alice\\\\Bob\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" Year: 2006\n"), std::string::npos) << run.out;
  ASSERT_EQ(tool({"-xml", "tags.xml", "song.mp3"}).exitStatus, 0);
  const std::string xml = read("tags.xml");
  EXPECT_NE(xml.find("Alice\\\\Bob"), std::string::npos) << xml;
  EXPECT_NE(xml.find(">2006<"), std::string::npos) << xml;
  ASSERT_EQ(tool({"-csv", "tags.csv", "song.mp3"}).exitStatus, 0);
  const std::string csv = read("tags.csv");
  // In the CSV row the artist is quoted, and one empty column lies between it and the year.
  EXPECT_NE(csv.find(",\"Alice\\\\Bob\",,2006,"), std::string::npos) << csv;

  // A save for an unrelated field must keep the tag at 2.4 and the two artist values as they were.
  run = tool({"-ti", "New", "song.mp3"});
  ASSERT_EQ(run.exitStatus, 0) << run.out;
  const std::string bytes = read("song.mp3");
  // Byte 3 of the file is still the major version 4 after the save.
  EXPECT_EQ(bytes.substr(3, 1), "\x04");
  // The 20 bytes are the whole 2.4 TPE1 frame: the id, size 10 (the encoding byte plus nine text
  // bytes), two flag bytes, the encoding byte, then both values with their zero separator.
  EXPECT_NE(bytes.find(std::string("TPE1\0\0\0\x0A\0\0\0Alice\0Bob", 20)), std::string::npos);
  // TDRC keeps its full value, not just the year that the report and exports show.
  expectFrames(dump("song.mp3"), {{"TIT2", "text=New"}, {"TDRC", "text=2006-07-14"}});
}

TEST_F(PipelineFields, DeleteFormsAndPodcastOff) {
  addTrack("song.mp3");
  // The check after this run only confirms the compilation flag from -cl; the other fields are
  // checked after the second run.
  ProcessRun run = tool({"-ti", "Title", "-ar", "Artist", "-co", "Note", "-pcon", "-pcid", "id",
                         "-tr", "4", "-rt", "3", "-cl", "song.mp3"});
  ASSERT_EQ(run.exitStatus, 0) << run.out;
  expectFrames(dump("song.mp3"), {{"TCMP", "text=1"}});
  // The double-dash forms delete a field, -pcof turns the podcast mark off, and -v makes the run
  // print its progress lines.
  run = tool({"--ti", "--co", "-pcof", "--pcid", "--tr", "--cl", "-v", "song.mp3"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.out.find("Updating the ID3 tag information for 'song.mp3'\n"), std::string::npos);
  EXPECT_NE(run.out.find("Successfully updated the ID3 tag information\n"), std::string::npos);
  // Fields left out of the second run survive: the artist, and the rating 3 stored as 153.
  expectFrames(dump("song.mp3"), {{"TIT2", ""},
                                  {"COMM", ""},
                                  {"PCST", ""},
                                  {"TGID", ""},
                                  {"TRCK", ""},
                                  {"TCMP", ""},
                                  {"TPE1", "text=Artist"},
                                  {"POPM", "rating=153"}});
}

TEST_F(PipelineFields, Version1OptionsTakeIso88591) {
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    cmdtest::V1Fields expected;
  };
  // The album is cut to 30 characters and "19999" to its first four, "1999". -n 263 keeps the low
  // 8 bits: 263 - 256 = 7. Where no genre is given the second case expects 255, and --g in the
  // third expects 12.
  const std::vector<Case> cases = {
      {"UTF-8 and ISO-8859-1 arguments, widths",
       {"-t", "Caf\xC3\xA9", "-a", "Caf\xE9", "-b", "An album name longer than thirty chars", "-y",
        "19999", "-c", "Comment", "-n", "7", "-g", "17"},
       {true, "Caf\xE9", "Caf\xE9", "An album name longer than thir", "1999", "Comment", 7, 17}},
      {"characters beyond ISO-8859-1 are dropped",
       {"-t", "\xE2\x98\x95 Tea", "-n", "263"},  // track: low 8 bits
       {true, " Tea", "", "", "", "", 7, 255}},
      {"delete forms", {"--t", "--g", "-n", "0"}, {true, "", "", "", "", "", 0, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    addTrack("v1.mp3");
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("v1.mp3");
    const ProcessRun run = tool(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    // readV1 takes the last 128 bytes; a zero at byte 125 marks the layout whose byte 126 holds
    // the track.
    const cmdtest::V1Fields v1 = cmdtest::readV1(file("v1.mp3"));
    EXPECT_TRUE(v1.present);
    EXPECT_EQ(v1.title, c.expected.title);
    EXPECT_EQ(v1.artist, c.expected.artist);
    EXPECT_EQ(v1.album, c.expected.album);
    EXPECT_EQ(v1.year, c.expected.year);
    EXPECT_EQ(v1.comment, c.expected.comment);
    EXPECT_EQ(v1.track, c.expected.track);
    EXPECT_EQ(v1.genre, c.expected.genre);
    // Only the ID3v1 block was asked for.
    EXPECT_EQ(dump("v1.mp3"), "no tag\n");
  }
}

TEST_F(PipelineFields, PicturesAddReplaceAndRemove) {
  addTrack("song.mp3");
  write("cover.png", cmdtest::tinyPng());
  write("back.jpg", cmdtest::tinyJpeg(3, 2));
  write("notes.txt", "not an image");

  ProcessRun run = tool({"-im", "cover.png", "song.mp3"});
  ASSERT_EQ(run.exitStatus, 0) << run.out;
  run = tool({"-im", "back.jpg", "song.mp3"});
  ASSERT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_EQ(countOf(read("song.mp3"), "APIC"), 2);
  run = tool({"-imd", "song.mp3"});
  EXPECT_NE(run.out.find(" Image type: png\n Image size: 1 x 1\n Image type: jpeg\n"
                         " Image size: 3 x 2\n"),
            std::string::npos)
      << run.out;

  // A replacement whose file cannot be added keeps the pictures; the other
  // fields are saved and the track is not renamed.
  run = tool({"song.mp3", "-ir", "missing.png", "-ti", "Kept", "-rename"});
  EXPECT_EQ(run.exitStatus, 5);
  EXPECT_EQ(run.out, "Failed to open the picture 'missing.png' (2)\n");
  EXPECT_TRUE(exists("song.mp3"));
  EXPECT_EQ(countOf(read("song.mp3"), "APIC"), 2);
  EXPECT_NE(frameLine(dump("song.mp3"), "TIT2").find("text=Kept"), std::string::npos);

  run = tool({"-im", "notes.txt", "song.mp3"});
  EXPECT_EQ(run.exitStatus, 5);
  EXPECT_EQ(run.out, "Invalid image type detected for 'notes.txt'\n");

  run = tool({"-ir", "cover.png", "song.mp3"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_EQ(countOf(read("song.mp3"), "APIC"), 1);
  EXPECT_NE(frameLine(dump("song.mp3"), "APIC").find("mime=image/png"), std::string::npos);
  EXPECT_NE(read("song.mp3").find(cmdtest::tinyPng()), std::string::npos);

  run = tool({"-rim", "song.mp3"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_EQ(countOf(read("song.mp3"), "APIC"), 0);
}

TEST_F(PipelineFields, LyricsAndCommentsFromTextFiles) {
  // "Ünï ☕" and a second line, as UTF-16 little-endian with its mark.
  const std::string utf16le("\xFF\xFE\xDC\x00n\x00\xEF\x00 \x00\x15&\n\x00L\x00", 16);
  // Both UTF-16 files begin with their byte order mark; the big-endian one holds a single line.
  const std::string utf16be("\xFE\xFF\x00\xDC\x00n\x00\xEF\x00 \x26\x15", 12);
  write("le.txt", utf16le);
  write("be.txt", utf16be);
  // The CR LF line end is kept; the dump shows it escaped as \r\n. Plain text is stored with
  // enc=0, and the UTF-16 files with enc=1.
  write("plain.txt", "Caf\xC3\xA9 lyrics\r\nline 2");
  struct Case {
    std::vector<std::string> arguments;
    std::string frame;
    std::string piece;
  };
  const std::vector<Case> cases = {
      {{"-ly", "le.txt"}, "USLT", "enc=1 desc= lang=eng text=\xC3\x9Cn\xC3\xAF \xE2\x98\x95\\nL"},
      {{"-ly", "plain.txt"}, "USLT", "enc=0 desc= lang=eng text=Caf\xC3\xA9 lyrics\\r\\nline 2"},
      {{"-cf", "be.txt"}, "COMM", "enc=1 desc= lang=eng text=\xC3\x9Cn\xC3\xAF \xE2\x98\x95"},
      {{"-rly"}, "USLT", ""},
  };
  // One track serves every case in turn, so the final -rly must remove the lyrics that the earlier
  // cases left.
  addTrack("song.mp3");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("song.mp3");
    const ProcessRun run = tool(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    expectFrames(dump("song.mp3"), {{c.frame, c.piece}});
  }
}

TEST_F(PipelineFields, TrimAndKeepDates) {
  addTrack("song.mp3");
  // Without -trim the spaces around the title are stored as given.
  ProcessRun run = tool({"-ti", "  padded  ", "song.mp3"});
  ASSERT_EQ(run.exitStatus, 0);
  EXPECT_NE(frameLine(dump("song.mp3"), "TIT2").find("text=  padded  "), std::string::npos);
  run = tool({"-ti", "  padded  ", "-trim", "song.mp3"});
  ASSERT_EQ(run.exitStatus, 0);
  // The whole line is compared, so no space may remain on either side.
  EXPECT_EQ(frameLine(dump("song.mp3"), "TIT2"), "TIT2 enc=0 text=padded");

  // The same fixed past second is used for both the access and the modification time.
  const timespec past[2] = {{978307200, 0}, {978307200, 0}};  // 2001-01-01
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "-kd" : "without -kd");
    // Reset before each run, so both runs start from the same modification time.
    ASSERT_EQ(utimensat(AT_FDCWD, file("song.mp3").c_str(), past, 0), 0);
    // Both runs change the ID3v2 and the ID3v1 title, so the file is rewritten either way; only
    // -kd differs.
    std::vector<std::string> arguments = {"-ti", keep ? "Kept" : "Changed", "-t", "V1"};
    if (keep) arguments.push_back("-kd");
    arguments.push_back("song.mp3");
    run = tool(arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.out;
    // With -kd the modification time must be back at the set value; without it the save leaves a
    // later one.
    struct stat info {};
    ASSERT_EQ(::stat(file("song.mp3").c_str(), &info), 0);
    if (keep) {
      EXPECT_EQ(info.st_mtim.tv_sec, 978307200);
    } else {
      EXPECT_GT(info.st_mtim.tv_sec, 978307200);
    }
  }
}

// A tag with a user text, a standard frame that has no field and a frame of
// a private identifier, saved in the three replace modes.
TEST_F(PipelineFields, ReplaceModesKeepWhatTheyPromise) {
  // The size 11 counts the encoding byte, "note", its zero terminator and "hello": 1 + 4 + 1 + 5.
  const std::string userText = std::string("TXXX\0\0\0\x0B\0\0\0note\0hello", 21);
  const std::string tag = cmdtest::v23Tag(userText + cmdtest::v23TextFrame("TDLY", "250") +
                                          cmdtest::v23TextFrame("XABC", "private"));
  struct Case {
    std::string mode;
    bool userText, standard, other;
  };
  // Mode 0 keeps none of the three frames, mode 1 keeps the user text and the standard frame, and
  // mode 2 keeps all three.
  const Case cases[] = {
      {"0", false, false, false}, {"1", true, true, false}, {"2", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("-tagtype " + c.mode);
    addTrack("song.mp3", tag);
    const ProcessRun run = tool({"-ti", "New", "-tagtype", c.mode, "song.mp3"});
    ASSERT_EQ(run.exitStatus, 0) << run.out;
    const std::string dump = this->dump("song.mp3");
    EXPECT_NE(frameLine(dump, "TIT2").find("text=New"), std::string::npos);
    EXPECT_EQ(frameLine(dump, "TXXX") == "TXXX enc=0 desc=note text=hello", c.userText) << dump;
    EXPECT_EQ(frameLine(dump, "TDLY") == "TDLY enc=0 text=250", c.standard) << dump;
    // XABC is looked for in the file's raw bytes rather than in the dump.
    EXPECT_EQ(read("song.mp3").find("XABC") != std::string::npos, c.other);
  }
}

}  // namespace
}  // namespace tagwr
