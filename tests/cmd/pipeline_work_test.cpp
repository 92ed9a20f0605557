// End-to-end tests of the kinds of work a pass does besides the field
// update: reports, stream check, exports, removal, copying between the tag
// versions, import and the MPEG value output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pipeline_fixture.h"

namespace tagwr {
namespace {

using cmdtest::frameLine;
using cmdtest::PipelineTest;
using cmdtest::ProcessRun;

// The fixture's helpers (tool, addTrack, read, write, dump, file, exists) are used through every
// test here. This class only adds a way to build a track whose tags were written by the tool
// itself.
class PipelineWork : public PipelineTest {
 protected:
  // A track tagged by the tool itself.
  void addTaggedTrack(const std::string& name, const std::vector<std::string>& fields) {
    // The fields are written by a real run of the tool on a plain track, so later tests read back
    // what the tool wrote and not hand-built bytes.
    addTrack(name);
    std::vector<std::string> arguments = fields;
    arguments.push_back(name);
    const ProcessRun run = tool(arguments);
    // Because this ASSERT sits in a void helper, a failure returns only from the helper; the
    // calling test goes on and fails later on its own checks.
    ASSERT_EQ(run.exitStatus, 0) << run.out;
  }
};

// Every case below must leave song.mp3 byte for byte as it was. Reading, the reports and the
// options that do no work must not rewrite the track.
TEST_F(PipelineWork, DisplayAndReportsReadWithoutChanging) {
  addTaggedTrack("song.mp3", {"-ti", "Song %s %d", "-t", "V1 title"});
  // Snapshot taken once, after tagging, and compared after each case at the end of the loop.
  const std::string before = read("song.mp3");
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> pieces;
    std::vector<std::string> absent;
  };
  // "pieces" must each appear somewhere in standard output and "absent" must not. This lets each
  // option show which report sections it turns on and which it leaves out, for example -d shows
  // tags but no "File information".
  const std::vector<Case> cases = {
      // Nothing to do: tags and track information.
      {{"song.mp3"},
       {"Track information for 'song.mp3'\n",
        "\nID3 Version 1 tag data:\n Track: \n Title: V1 title\n", " Title: Song %s %d\n",
        "\nFile information:\n", " Frequency: 44.100 kHz\n"},
       {"Image details"}},
      {{"-d", "song.mp3"}, {" Title: Song %s %d\n"}, {"File information"}},
      {{"-m", "song.mp3"}, {" Type: MPEG-1 layer 3\n", " Channels: Mono\n"}, {"tag data:"}},
      {{"-m", "novbr", "song.mp3"}, {" Type: MPEG-1 layer 3\n"}, {}},
      {{"-imd", "song.mp3"}, {"\nNo images found\n"}, {}},
      // -folder and -rmape alone do no work either.
      {{"-folder", "-rmape", "song.mp3"}, {"Track information for 'song.mp3'\n"}, {}},
  };
  for (const Case& c : cases) {
    // The trace names only the first argument, so the two "-m" cases share a label; the failing
    // message still prints the piece and the whole output.
    SCOPED_TRACE(c.arguments[0]);
    const ProcessRun run = tool(c.arguments);
    EXPECT_EQ(run.exitStatus, 0);
    for (const std::string& piece : c.pieces) {
      EXPECT_NE(run.out.find(piece), std::string::npos) << piece << "\n" << run.out;
    }
    for (const std::string& piece : c.absent) {
      EXPECT_EQ(run.out.find(piece), std::string::npos) << piece << "\n" << run.out;
    }
    EXPECT_EQ(read("song.mp3"), before);
  }
}

// -m alone walks the whole stream; with "novbr" the walk stops after 1000
// frames of one bit rate. A rate change after frame 1100 tells them apart.
TEST_F(PipelineWork, TrackInformationScansTheWholeStreamUnlessNovbr) {
  // Averaging explains the first expectation: (1100 * 128 + 200 * 64) / 1300 = 153600 / 1300 ≈ 118
  // kbps over 1300 frames. The quick scan with "novbr" stops inside the first 1100 frames and
  // reports 128.
  std::string stream = testing::mpegFrames(1100, {.mode = 3});
  stream += testing::mpegFrames(200, {.kbps = 64, .mode = 3});
  write("vbr.mp3", stream);
  ProcessRun run = tool({"-m", "vbr.mp3"});
  EXPECT_NE(run.out.find(" Bitrate: 118 kbps (VBR average)\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" Frames: 1300\n"), std::string::npos);
  run = tool({"-m", "novbr", "vbr.mp3"});
  EXPECT_NE(run.out.find(" Bitrate: 128 kbps (CBR quick)\n"), std::string::npos) << run.out;
}

// A 4096-byte run of 'x' has the .mp3 name but no readable stream, while notes.txt does not have a
// track's name at all. The cases show the first failing the pass with status 1 and the second only
// being skipped.
TEST_F(PipelineWork, UnreadableTracksFailTheirPass) {
  write("text.mp3", std::string(4096, 'x'));
  write("notes.txt", "plain text");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"text.mp3"}, 1, "Failed to read the information from the file './text.mp3'.\n"},
      {{"-d", "text.mp3"}, 1, "Failed to read the information from the file './text.mp3'.\n"},
      {{"-ti", "T", "text.mp3"}, 1, ""},
      {{"-csv", "out.csv", "text.mp3"}, 1, ""},
      // A file that is not a track is skipped, not failed.
      {{"-ti", "T", "notes.txt"}, 0, "File type is not supported for ./notes.txt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const ProcessRun run = tool(c.arguments);
    EXPECT_EQ(run.exitStatus, c.status);
    // Engine errors reach standard output through the log; the tool's own
    // message comes last.
    EXPECT_EQ(run.out.substr(run.out.size() - std::min(run.out.size(), c.out.size())), c.out)
        << run.out;
  }
  // Even the -ti case, which asked for an update, must not touch the unreadable file.
  EXPECT_EQ(read("text.mp3"), std::string(4096, 'x'));
}

// -check reports on standard error and encodes its verdict in the status: 0 for a clean stream, 4
// when a stream error is found, and 1 when the track cannot be opened, is empty, is a folder or is
// not audio.
TEST_F(PipelineWork, StreamCheckStatuses) {
  addTrack("clean.mp3");
  // Garbage between two frames of the stream.
  const std::string frames = testing::mpegFrames(40, {.mode = 3});
  // 300 bytes of filler are spliced into the stream at byte 417 * 20 = 8340, between the first
  // part of the frames and the rest.
  write("broken.mp3",
        frames.substr(0, 417 * 20) + std::string(300, '\x55') + frames.substr(417 * 20));
  write("empty.mp3", "");
  write("text.mp3", std::string(5000, 'x'));
  // A folder with a track's name must be reported the same way as an empty file.
  std::filesystem::create_directory(file("folder.mp3"));

  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string errPiece;
  };
  const std::vector<Case> cases = {
      {{"-check", "clean.mp3"}, 0, "Information: MPEG 1 Layer III"},
      {{"-check", "broken.mp3"}, 4, "Warning: An MPEG stream error has been detected"},
      {{"-check", "empty.mp3"}, 1, "Error: Cannot open track './empty.mp3' or it is empty"},
      {{"-check", "folder.mp3"}, 1, "Error: Cannot open track './folder.mp3' or it is empty"},
      {{"-check", "text.mp3"}, 1, "Error: Unknown audio format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    const ProcessRun run = tool(c.arguments);
    EXPECT_EQ(run.exitStatus, c.status) << run.err;
    EXPECT_NE(run.err.find(c.errPiece), std::string::npos) << run.err;
  }

  // The repair keeps the original beside the rebuilt track.
  const ProcessRun fix = tool({"-check", "fix", "broken.mp3"});
  EXPECT_EQ(fix.exitStatus, 4);
  // The backup holds the damaged file unchanged: the clean frames plus the 300 inserted bytes.
  EXPECT_EQ(read("broken.mp3.bak").size(), frames.size() + 300);
  // The rebuilt track is shorter than the undamaged stream, so the repair drops more than the
  // filler alone. A second check then finds nothing and returns 0.
  EXPECT_LT(read("broken.mp3").size(), frames.size());
  EXPECT_EQ(tool({"-check", "broken.mp3"}).exitStatus, 0);
}

// An export must never overwrite an existing file. When tags.tdf already exists, the data goes to
// tags-1.tdf, and the old file must still read "keep me".
TEST_F(PipelineWork, TagDataExportGoesToAFreeName) {
  addTaggedTrack("song.mp3", {"-ti", "Exported", "-t", "V1"});
  write("tags.tdf", "keep me");
  ProcessRun run = tool({"-export", "tags.tdf", "-v", "song.mp3"});
  EXPECT_EQ(run.exitStatus, 0);
  // With -v the V2 part is reported as exported before the V1 part, which matches the file layout
  // checked below: ID3v2 first, the 128-byte ID3v1 block last.
  EXPECT_TRUE(cmdtest::containsInOrder(
      run.out, {"Exporting tag data to: tags-1.tdf\n\n", "Successfully exported the V2 tag data\n",
                "Successfully exported the V1 tag data\n"}))
      << run.out;
  EXPECT_EQ(read("tags.tdf"), "keep me");
  const std::string exported = read("tags-1.tdf");
  // 138 is the least size that can hold both parts: a 10-byte ID3v2 header plus the 128-byte ID3v1
  // block. The V1 block starts with "TAG" followed by the title "V1", hence "TAGV1".
  ASSERT_GT(exported.size(), 138u);
  EXPECT_EQ(exported.substr(0, 3), "ID3");
  EXPECT_EQ(exported.substr(exported.size() - 128, 5), "TAGV1");
  EXPECT_NE(frameLine(dump("tags-1.tdf"), "TIT2").find("text=Exported"), std::string::npos);

  // The export file can be read back as a track and imported.
  run = tool({"-d", "tags-1.tdf"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.out.find(" Title: Exported\n"), std::string::npos) << run.out;

  // A target in a missing folder fails the pass with status 3 and a single message on standard
  // output.
  run = tool({"-export", "no/such/folder/tags.tdf", "song.mp3"});
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_EQ(run.out, "Failed to write the tag data to the file 'no/such/folder/tags.tdf' (2)\n");
}

// One test covers CSV, XML and picture export, because they share the same tracks and images. The
// final failure cases show that all three exports use status 11.
TEST_F(PipelineWork, CsvXmlAndPictureExports) {
  write("cover.png", cmdtest::tinyPng());
  write("back.jpg", cmdtest::tinyJpeg(5, 4));
  for (const char* name : {"a1.mp3", "a2.mp3", "a3.mp3"}) {
    addTaggedTrack(name, {"-ti", std::string("Title ") + name, "-ar", "Smith, John"});
  }
  // The tool expands the wildcard "a?.mp3" itself, since no shell runs between the test and the
  // tool.
  ProcessRun run = tool({"-csv", "tags.csv", "a?.mp3"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  const std::string csv = read("tags.csv");
  // The CSV starts with the UTF-8 byte order mark.
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  int lines = 0;
  // Rows end in CRLF. Starting the next search at at + 1 steps past the match just found. Three
  // tracks give four lines, so one line is there besides the track rows.
  for (std::size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 4);
  for (const char* title : {"Title a1.mp3", "Title a2.mp3", "Title a3.mp3"}) {
    EXPECT_NE(csv.find(title), std::string::npos);
  }
  // The comma inside the artist makes the value appear quoted.
  EXPECT_NE(csv.find("\"Smith, John\""), std::string::npos);

  // The second -im, given in a separate run, adds a second picture instead of replacing the PNG,
  // so pics.mp3 ends up with two images. The -imex checks below rely on this.
  addTaggedTrack("pics.mp3", {"-ti", "R&B <live>", "-im", "cover.png"});
  ASSERT_EQ(tool({"-im", "back.jpg", "pics.mp3"}).exitStatus, 0);
  for (bool images : {true, false}) {
    SCOPED_TRACE(images ? "with images" : "noimg");
    std::vector<std::string> arguments = {"-xml", "tags.xml"};
    if (!images) arguments.push_back("noimg");
    arguments.push_back("pics.mp3");
    run = tool(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const std::string xml = read("tags.xml");
    // Both "&" and "<" ">" in the title appear escaped in the XML.
    EXPECT_NE(xml.find("R&amp;B &lt;live&gt;"), std::string::npos);
    // "noimg" leaves out the picture elements. The same tags.xml is overwritten on each pass.
    EXPECT_EQ(xml.find("<picture") != std::string::npos, images);
    // xmllint --noout only parses the file, so status 0 means the export is well-formed in both
    // forms.
    const ProcessRun lint = cmdtest::runProgram({"xmllint", "--noout", file("tags.xml")});
    EXPECT_EQ(lint.exitStatus, 0) << lint.err;
  }

  // The name "art" is a base: with "all", the first image becomes art.png and the next one
  // art1.jpg, each with its own type's extension.
  run = tool({"-imex", "art", "all", "-v", "pics.mp3"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.out.find("Exporting tag images to: art\n\n"), std::string::npos) << run.out;
  EXPECT_EQ(read("art.png"), cmdtest::tinyPng());
  EXPECT_EQ(read("art1.jpg"), cmdtest::tinyJpeg(5, 4));
  std::filesystem::create_directory(file("pictures"));
  // When the target is an existing folder, images go inside it under the name Picture. Without
  // "all", only the first image is written, so Picture1.jpg must not exist.
  run = tool({"-imex", "pictures", "pics.mp3"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(read("pictures/Picture.png"), cmdtest::tinyPng());
  EXPECT_FALSE(exists("pictures/Picture1.jpg"));

  // The exports' own failure statuses, and their messages on standard
  // output (the log's echo).
  run = tool({"-csv", "no/dir/x.csv", "a1.mp3"});
  EXPECT_EQ(run.exitStatus, 11);
  EXPECT_EQ(run.out, "Failed to write the tag data to the CSV file 'no/dir/x.csv' (2)\n");
  run = tool({"-xml", "no/dir/x.xml", "a1.mp3"});
  EXPECT_EQ(run.exitStatus, 11);
  EXPECT_EQ(run.out, "Failed to write the tag data to the XML file 'no/dir/x.xml' (2)\n");
  run = tool({"-imex", "no/dir/x", "pics.mp3"});
  EXPECT_EQ(run.exitStatus, 11);
  EXPECT_EQ(run.out, "Failed to write the tag image to the file 'no/dir/x.png' (2)\n");
}

// Each case starts from a fresh song.mp3 with an ID3v2.3 tag in front and an APE tag plus an ID3v1
// block at the end. The flags give which of the three tags must remain after the removal options.
TEST_F(PipelineWork, RemovalOfTags) {
  // The APE tag is built as a header followed by an identical footer, and nothing between them.
  const std::string ape = [] {
    std::string footer = "APETAGEX";
    footer += std::string("\xD0\x07\0\0", 4);  // version 2000
    footer += std::string("\x20\0\0\0", 4);    // size: the footer alone
    footer += std::string(4, '\0') + std::string(12, '\0');
    std::string header = footer;
    return header + footer;
  }();
  const std::string audio = cmdtest::lameTrackBytes();
  struct Case {
    std::vector<std::string> arguments;
    bool v2, ape, v1;
  };
  const std::vector<Case> cases = {
      {{"-rm1"}, true, true, false},
      {{"-rm1", "-rmape"}, true, false, false},
      {{"-rm2", "-ti", "Ignored"}, false, true, true},
      {{"-rm1", "-rm2", "-rmape"}, false, false, false},
  };
  for (const Case& c : cases) {
    // The trace label joins the first two arguments when there are two, so the "-rm1" cases can be
    // told apart.
    SCOPED_TRACE(c.arguments[0] + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
    addTrack("song.mp3", cmdtest::v23Tag(cmdtest::v23TextFrame("TIT2", "Old")),
             ape + cmdtest::v1Block("V1", "", 1, 2));
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("-v");
    arguments.push_back("song.mp3");
    const ProcessRun run = tool(arguments);
    EXPECT_EQ(run.exitStatus, 0);
    // The success line appears in every case, including the one that removes only the APE tag
    // along with V1.
    EXPECT_NE(run.out.find("Successfully removed the ID3 tag information\n"), std::string::npos)
        << run.out;
    const std::string bytes = read("song.mp3");
    EXPECT_EQ(bytes.rfind("ID3", 0) == 0, c.v2);
    EXPECT_EQ(bytes.find("APETAGEX") != std::string::npos, c.ape);
    EXPECT_EQ(cmdtest::readV1(file("song.mp3")).present, c.v1);
    // Whatever was removed, the audio frames themselves must survive intact.
    EXPECT_NE(bytes.find(audio), std::string::npos);
    // With -rm2, the title given by -ti never reaches the file; in the other cases the string is
    // simply never given.
    EXPECT_EQ(bytes.find("Ignored"), std::string::npos);
  }
}

// Copying between tag versions goes both ways. Copying V1 to V2 keeps the text as plain
// single-byte frames. Copying V2 to V1 narrows the text and maps the genre name to its ID3v1
// number.
TEST_F(PipelineWork, CopyBetweenTagVersions) {
  addTrack("v1.mp3", "", cmdtest::v1Block("Old title", "Old artist", 4, 17));
  ProcessRun run = tool({"-v1v2", "-v", "v1.mp3"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.out.find("Copied ID3 tag information from V1 to V2\n"), std::string::npos);
  const std::string dump = this->dump("v1.mp3");
  EXPECT_EQ(frameLine(dump, "TIT2"), "TIT2 enc=0 text=Old title");
  EXPECT_EQ(frameLine(dump, "TPE1"), "TPE1 enc=0 text=Old artist");
  // Only the presence of "text=4" is checked here, not the whole line, unlike the title and artist
  // above.
  EXPECT_NE(frameLine(dump, "TRCK").find("text=4"), std::string::npos);

  addTaggedTrack("v2.mp3",
                 {"-ti", "Caf\xC3\xA9 \xE2\x98\x95", "-ar", "Band", "-tr", "9", "-gn", "rock"});
  run = tool({"-v2v1", "v2.mp3"});
  EXPECT_EQ(run.exitStatus, 0);
  const cmdtest::V1Fields v1 = cmdtest::readV1(file("v2.mp3"));
  EXPECT_EQ(v1.title, "Caf ");  // reduced to printable ASCII
  EXPECT_EQ(v1.artist, "Band");
  EXPECT_EQ(v1.track, 9);
  // "rock" given by name becomes the ID3v1 genre number 17.
  EXPECT_EQ(v1.genre, 17);

  // Without a source tag nothing changes.
  addTrack("bare.mp3");
  // Without a V2 tag to copy from, the copy is still reported, but the pass then finds nothing to
  // change. The file stays exactly as addTrack wrote it.
  run = tool({"-v2v1", "-v", "bare.mp3"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(
      cmdtest::containsInOrder(run.out, {"Updating the ID3 tag information for 'bare.mp3'\n",
                                         "Copied ID3 tag information from V2 to V1\n",
                                         "No changes are required for track './bare.mp3'\n"}))
      << run.out;
  EXPECT_EQ(read("bare.mp3"), cmdtest::lameTrackBytes());
}

// Each case re-tags target.mp3 from scratch. Without "all", the import keeps the target's title,
// track, composer and lyrics. Source artist, picture and a V1 tag still arrive in every case. With
// "all", from the track or from the .tdf export, every field comes from the source, including the
// V1 title.
TEST_F(PipelineWork, ImportWithAndWithoutAll) {
  write("cover.png", cmdtest::tinyPng());
  addTaggedTrack("source.mp3", {"-ti", "Source title", "-ar", "Source artist", "-tr", "5", "-cm",
                                "Source composer", "-ls", "Source lyrics", "-im", "cover.png", "-t",
                                "V1 source"});
  // The same source data, exported to a .tdf file, is imported in the third case, to show that
  // both kinds of source give the same result.
  ASSERT_EQ(tool({"-export", "source.tdf", "source.mp3"}).exitStatus, 0);
  struct Case {
    std::vector<std::string> arguments;
    std::string title, track, composer, lyrics, v1Title;
  };
  const std::vector<Case> cases = {
      {{"-import", "source.mp3"}, "Target title", "9", "Target composer", "Target lyrics", ""},
      {{"-import", "source.mp3", "all"},
       "Source title",
       "5",
       "Source composer",
       "Source lyrics",
       "V1 source"},
      {{"-import", "source.tdf", "all"},
       "Source title",
       "5",
       "Source composer",
       "Source lyrics",
       "V1 source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    addTaggedTrack("target.mp3", {"-ti", "Target title", "-ar", "Target artist", "-tr", "9", "-cm",
                                  "Target composer", "-ls", "Target lyrics"});
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("target.mp3");
    const ProcessRun run = tool(arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.out;
    const std::string dump = this->dump("target.mp3");
    EXPECT_NE(frameLine(dump, "TIT2").find("text=" + c.title), std::string::npos) << dump;
    EXPECT_NE(frameLine(dump, "TPE1").find("text=Source artist"), std::string::npos) << dump;
    EXPECT_NE(frameLine(dump, "TRCK").find("text=" + c.track), std::string::npos) << dump;
    EXPECT_NE(frameLine(dump, "TCOM").find("text=" + c.composer), std::string::npos) << dump;
    EXPECT_NE(frameLine(dump, "USLT").find("text=" + c.lyrics), std::string::npos) << dump;
    EXPECT_NE(frameLine(dump, "APIC").find("mime=image/png"), std::string::npos) << dump;
    // The ID3v1 tag comes with the import; its title only with "all".
    const cmdtest::V1Fields v1 = cmdtest::readV1(file("target.mp3"));
    EXPECT_TRUE(v1.present);
    EXPECT_EQ(v1.title, c.v1Title);
  }

  // A source without tag data fails the pass and changes nothing.
  addTrack("bare.mp3");
  const std::string before = read("target.mp3");
  // A missing file and a track without tags both fail the pass with status 1 and leave target.mp3
  // unchanged.
  for (const char* source : {"missing.mp3", "bare.mp3"}) {
    SCOPED_TRACE(source);
    const ProcessRun run = tool({"-import", source, "target.mp3"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.out.find(std::string("Failed to import the tag data from '") + source + "'\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(read("target.mp3"), before);
  }
}

// An AIFF track has no ID3v1 tag: its ID3v2 tag goes into the "ID3 " chunk,
// an import saves only that, and an ID3v1 option fails the update.
TEST_F(PipelineWork, AiffTracks) {
  // The ID3v2 path works for AIFF, including -d and -m. The report shows no "No ID3 Version 1 tag
  // found" line, because the format has no V1 tag at all.
  write("sound.aif", cmdtest::aiffFile());
  ProcessRun run = tool({"-ti", "Aiff title", "sound.aif"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_NE(frameLine(dump("sound.aif"), "TIT2").find("text=Aiff title"), std::string::npos);
  run = tool({"-d", "-m", "sound.aif"});
  EXPECT_NE(run.out.find(" Title: Aiff title\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("No ID3 Version 1 tag found"), std::string::npos);
  EXPECT_NE(run.out.find(" Sample size: 16 bit\n"), std::string::npos);

  addTaggedTrack("source.mp3", {"-ar", "Source artist", "-t", "V1"});
  run = tool({"-import", "source.mp3", "sound.aif"});
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_NE(frameLine(dump("sound.aif"), "TPE1").find("text=Source artist"), std::string::npos);

  // Asking for a V1 field on an AIFF fails the update with status 2.
  run = tool({"-t", "V1 title", "sound.aif"});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.out.find("Failed to update the V1 tag data for './sound.aif' (1)\n"),
            std::string::npos)
      << run.out;
}

// The -m* value options print bare values, one per line, for the first track named only. Four
// options over two tracks give four lines, not eight.
TEST_F(PipelineWork, MpegValuesForTheFirstTrackOnly) {
  addTrack("one.mp3");
  addTrack("two.mp3");
  const ProcessRun run = tool({"-mlen", "-mbtr", "-mfrq", "-mchn", "one.mp3", "two.mp3"});
  EXPECT_EQ(run.exitStatus, 0);
  // For one.mp3 these are, in option order: length 2, bit rate 64000, frequency 44100 and 1
  // channel.
  EXPECT_EQ(run.out, "2\n64000\n44100\n1\n");
  // -v does not add its usual progress lines in this mode; only the value is printed.
  const ProcessRun single = tool({"-mfrq", "-v", "two.mp3"});
  EXPECT_EQ(single.out, "44100\n");
  // Printing the values must not touch the track.
  EXPECT_EQ(read("one.mp3"), cmdtest::lameTrackBytes());
}

}  // namespace
}  // namespace tagwr
