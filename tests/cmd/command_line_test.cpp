/*
 * Checks how scanCommandLine turns an argument list into a CommandLine: its ToolOptions, its track
 * list, and flags for refused values and missing files, with every message written to a given
 * FILE*. Each test runs with a scratch folder holding song.mp3 as the working folder, so a found
 * track reads "./song.mp3" and not-found messages quote that folder. The large table reads one
 * ToolOptions field per case through a Slot, which renders the field as text so that cases of
 * different types share one comparison.
 */
#include "cmd/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "cmd_test_support.h"
#include "support/log.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using cmdtest::CapturedOutput;
using cmdtest::WorkingFolder;
using testing::ScratchFolder;

// Distinguishes a field that was never given ("absent") from one set to the empty text, which
// shows as two quotes; delete forms depend on that difference.
std::string show(const OptionalText& text) { return text ? "\"" + *text + "\"" : "absent"; }
std::string show(int value) { return std::to_string(value); }

// One slot of the record, rendered for comparison.
struct Slot {
  const char* name;
  // Renders the chosen field of a scanned record as text for comparison with a case's expected
  // value.
  std::function<std::string(const ToolOptions&)> read;
};
// Stringizes the field name for the failure trace and builds the reader lambda, so each table row
// names its field only once.
#define SLOT(field)                                            \
  Slot {                                                       \
#field, [](const ToolOptions& o) { return show(o.field); } \
  }

// A case expects nothing printed and no tracks unless it says otherwise.
struct ScanCase {
  std::vector<std::string> arguments;
  Slot slot;
  std::string value;
  std::string output = "";  // "{cwd}" stands for the working folder
  std::vector<std::string> tracks = {};
};

// Searching resumes after the inserted text, so a replacement that contains `from` is not scanned
// again. For example, "in '{cwd}'" with "/tmp/x" becomes "in '/tmp/x'".
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// Builds the space-separated argument list used in failure traces.
std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

class ScanTest : public ::testing::Test {
 protected:
  // song.mp3 is written before the folder becomes the working folder. The WorkingFolder is held by
  // pointer so TearDown can restore the previous folder explicitly.
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    folder_.write("song.mp3");
    working_ = std::make_unique<WorkingFolder>(folder_.path());
  }
  void TearDown() override {
    working_.reset();
    // Verbosity options raise the log level limit (see VerbosityRaisesTheLogLevelLimit). Resetting
    // it here keeps one test's level from leaking into later ones.
    logSetLevelLimit(3);
  }

  // Every scan in a test writes to the same captured stream, so output() returns the messages of
  // all earlier scans in that test, in order.
  CommandLine scan(const std::vector<std::string>& arguments) {
    return scanCommandLine(arguments, output_.stream());
  }
  std::string output() { return output_.text(); }

  ScratchFolder folder_;
  std::unique_ptr<WorkingFolder> working_;
  CapturedOutput output_;
};

// Every case is scanned on its own; the slot, the messages printed and the
// track list must all match.
TEST_F(ScanTest, OptionsFillTheirSlots) {
  // "-ar" starts with a dash, so it is refused as -ti's value. -ti is then reported both as an
  // unknown command and as missing its value, and "-ar b" is scanned as its own option.
  const std::string kTiRefused =
      "Unknown command ti\nMissing value for -ti ('-ar' is read as an option)\n";
  // Some rows pin derived values: an overlong rating is clamped to INT_MAX; -tagtype 5 yields 2;
  // deleting the V1 track or genre stores 255 or 12; and two different -vn values yield 0. Unlike
  // text options, the single-letter V1 options report only the missing value, not an unknown
  // command.
  const std::vector<ScanCase> cases = {
      // Text options; prefix and name case do not matter; the last one wins.
      {{"-ti", "A title"}, SLOT(title), "\"A title\""},
      {{"-TI", "x"}, SLOT(title), "\"x\""},
      {{"/ti", "x"}, SLOT(title), "\"x\""},
      {{"/Ti", "x"}, SLOT(title), "\"x\""},
      {{"-ti", "one", "-ti", "two"}, SLOT(title), "\"two\""},
      {{"-ti", ""}, SLOT(title), "\"\""},
      {{"-ar", "a", "-al", "b"}, SLOT(album), "\"b\""},
      {{"-yr", "1999"}, SLOT(year), "\"1999\""},
      {{"-gn", "Rock"}, SLOT(genre), "\"Rock\""},
      {{"-cm", "x"}, SLOT(composer), "\"x\""},
      {{"-cp", "x"}, SLOT(copyright), "\"x\""},
      {{"-oa", "x"}, SLOT(origArtist), "\"x\""},
      {{"-en", "x"}, SLOT(encodedBy), "\"x\""},
      {{"-ur", "x"}, SLOT(url), "\"x\""},
      {{"-ls", "x"}, SLOT(lyrics), "\"x\""},
      {{"-cn", "x"}, SLOT(conductor), "\"x\""},
      {{"-lr", "x"}, SLOT(lyricist), "\"x\""},
      {{"-pb", "x"}, SLOT(publisher), "\"x\""},
      {{"-or", "x"}, SLOT(orchestra), "\"x\""},
      {{"-ct", "x"}, SLOT(contentGroup), "\"x\""},
      {{"-sb", "x"}, SLOT(subtitle), "\"x\""},
      {{"-es", "x"}, SLOT(encoderSettings), "\"x\""},
      {{"-is", "x"}, SLOT(isrc), "\"x\""},
      {{"-rc", "x"}, SLOT(recordTime), "\"x\""},
      {{"-rl", "x"}, SLOT(releaseTime), "\"x\""},
      {{"-ik", "x"}, SLOT(initialKey), "\"x\""},
      {{"-bm", "120"}, SLOT(bpm), "\"120\""},
      {{"-au", "x"}, SLOT(artistUrl), "\"x\""},
      {{"-mo", "x"}, SLOT(mood), "\"x\""},
      {{"-pn", "x"}, SLOT(producedNotice), "\"x\""},
      {{"-iw", "x"}, SLOT(iswc), "\"x\""},
      {{"-pcid", "x"}, SLOT(podcastId), "\"x\""},
      {{"-pcfd", "x"}, SLOT(podcastFeed), "\"x\""},
      {{"-pcds", "x"}, SLOT(podcastDescription), "\"x\""},
      {{"-co", "a\\nb"}, SLOT(comment), "\"a\nb\""},
      // A text option without a usable value is not taken.
      {{"-ti"}, SLOT(title), "absent", "Unknown command ti\nMissing value for -ti\n"},
      {{"-ti", "-ar", "b"}, SLOT(title), "absent", kTiRefused},
      {{"-ti", "-ar", "b"}, SLOT(artist), "\"b\"", kTiRefused},
      {{"-co", "/x"},
       SLOT(comment),
       "absent",
       "Unknown command co\nMissing value for -co ('/x' is read as an option)\nUnknown command "
       "x\n"},
      // The single-letter V1 options ignore themselves instead.
      {{"-t", "Title"}, SLOT(v1Title), "\"Title\""},
      {{"-a", "x", "-b", "y"}, SLOT(v1Album), "\"y\""},
      {{"-y", "20011"}, SLOT(v1Year), "\"20011\""},
      {{"-c", "x"}, SLOT(v1Comment), "\"x\""},
      {{"-t"}, SLOT(v1Title), "absent", "Missing value for -t\n"},
      {{"-c", "-ti", "x"},
       SLOT(title),
       "\"x\"",
       "Missing value for -c ('-ti' is read as an option)\n"},
      // Numbers: leading digits; a value that is no number stays an argument.
      {{"-tr", "7"}, SLOT(track), "7"},
      {{"-tr", "12abc"}, SLOT(track), "12"},
      {{"-ts", "10"}, SLOT(trackCount), "10"},
      {{"-sn", "1"}, SLOT(setNumber), "1"},
      {{"-ss", "2"}, SLOT(setCount), "2"},
      {{"-rt", "99999999999"}, SLOT(rating), std::to_string(INT_MAX)},
      {{"-tr", "song.mp3"},
       SLOT(track),
       "-1",
       "Missing value for -tr ('song.mp3' is not a number)\n",
       {"./song.mp3"}},
      {{"-tr", "x"},
       SLOT(track),
       "-1",
       "Missing value for -tr ('x' is not a number)\n"
       "No files were found matching 'x' in '{cwd}'\n"},
      {{"-tr"}, SLOT(track), "-1", "Unknown command tr\nMissing value for -tr\n"},
      {{"-rt", "-5"},
       SLOT(rating),
       "-1",
       "Unknown command rt\nMissing value for -rt ('-5' is read as an option)\nUnknown command "
       "5\n"},
      {{"-n", "0"}, SLOT(v1Track), "0"},
      {{"-g", "17"}, SLOT(v1Genre), "17"},
      {{"-n"}, SLOT(v1Track), "-1", "Missing value for -n\n"},
      {{"-g", "-d"}, SLOT(displayTags), "1", "Missing value for -g ('-d' is read as an option)\n"},
      {{"-n", "song.mp3"},
       SLOT(v1Track),
       "-1",
       "Missing value for -n ('song.mp3' is not a number)\n",
       {"./song.mp3"}},
      {{"-tagtype", "1"}, SLOT(replaceMode), "1"},
      {{"-tagtype", "5"}, SLOT(replaceMode), "2"},
      {{"-tagtype"}, SLOT(replaceMode), "0", "Missing value for -tagtype\n"},
      // Delete forms.
      {{"--ti"}, SLOT(title), "\"\""},
      {{"--TI"}, SLOT(title), "\"\""},
      {{"-ti", "x", "--ti"}, SLOT(title), "\"\""},
      {{"--co"}, SLOT(comment), "\"\""},
      {{"--pcds"}, SLOT(podcastDescription), "\"\""},
      {{"--t"}, SLOT(v1Title), "\"\""},
      {{"--tr"}, SLOT(track), "0"},
      {{"--ts"}, SLOT(trackCount), "0"},
      {{"--sn"}, SLOT(setNumber), "0"},
      {{"--ss"}, SLOT(setCount), "0"},
      {{"--n"}, SLOT(v1Track), "255"},
      {{"--g"}, SLOT(v1Genre), "12"},
      {{"--ad"}, SLOT(advisory), "0"},
      {{"--uf"}, SLOT(ufidOwner), "\"\""},
      {{"--uf"}, SLOT(ufidId), "\"\""},
      {{"--rt"}, SLOT(rating), "-1", "Unknown delete command rt\n"},
      {{"--cf"}, SLOT(comment), "absent", "Unknown delete command cf\n"},
      {{"--"}, SLOT(title), "absent"},
      // Compilation: -1 not given, 0 clear, above 0 set.
      {{}, SLOT(compilation), "-1"},
      {{"-cl"}, SLOT(compilation), "1"},
      {{"-cl", "-cl"}, SLOT(compilation), "2"},
      {{"--cl"}, SLOT(compilation), "0"},
      {{"--cl", "-cl"}, SLOT(compilation), "1"},
      {{"-cl", "--cl"}, SLOT(compilation), "0"},
      // Unique file identifier: both values or nothing.
      {{"-uf", "owner", "id"}, SLOT(ufidOwner), "\"owner\""},
      {{"-uf", "owner", "id"}, SLOT(ufidId), "\"id\""},
      {{"-uf", "owner", "-d"},
       SLOT(ufidOwner),
       "absent",
       "Unknown command uf\nMissing value for -uf ('-d' is read as an option)\n"
       "No files were found matching 'owner' in '{cwd}'\n"},
      // Version to write.
      {{"-vn", "2.3"}, SLOT(writeVersion), "3"},
      {{"-vn", "2.4"}, SLOT(writeVersion), "4"},
      {{"-vn", "2.4", "-vn", "3"}, SLOT(writeVersion), "0"},
      {{"-vn"}, SLOT(verbosity), "1", "Missing value for -vn\n"},
      // Advisory takes whatever follows.
      {{"-ad", "1"}, SLOT(advisory), "1"},
      {{"-ad", "2x"}, SLOT(advisory), "2"},
      {{"-ad", "x"}, SLOT(advisory), "0"},
      {{"-ad", "-d"}, SLOT(displayTags), "0"},
      {{"-ad"}, SLOT(advisory), "-1", "Unknown command ad\nMissing value for -ad\n"},
      // Files and pictures.
      {{"-im", "-pic.png"}, SLOT(pictureFile), "\"-pic.png\""},
      {{"-ir", "p.png"}, SLOT(pictureFile), "\"p.png\""},
      {{"-rim", "-ir", "p.png"}, SLOT(removeImages), "2"},
      {{"-im"}, SLOT(pictureFile), "absent", "Unknown command im\nMissing value for -im\n"},
      {{"-out", "copy.mp3"}, SLOT(outputFile), "\"copy.mp3\""},
      {{"-export", "/x.tdf"}, SLOT(exportFile), "\"/x.tdf\""},
      // Reports.
      {{"-d", "-d"}, SLOT(displayTags), "2"},
      {{"-imd"}, SLOT(displayImages), "1"},
      {{"-m"}, SLOT(displayInfo), "1"},
      {{"-m", "NOVBR"}, SLOT(noVbr), "1"},
      {{"-m", "song.mp3"}, SLOT(noVbr), "0", "", {"./song.mp3"}},
      // Optional words after a file value.
      {{"-import", "a.tdf", "ALL"}, SLOT(importAll), "1"},
      {{"-import", "a.tdf", "song.mp3"}, SLOT(importFile), "\"a.tdf\"", "", {"./song.mp3"}},
      {{"-import"},
       SLOT(importFile),
       "absent",
       "Unknown command import\nMissing value for -import\n"},
      {{"-csv", "o.csv", "1"}, SLOT(csvVersion), "1"},
      {{"-csv", "o.csv"}, SLOT(csvVersion), "2"},
      {{"-xml", "o.xml", "noimg", "1"}, SLOT(xmlNoImages), "1"},
      {{"-xml", "o.xml", "noimg", "1"}, SLOT(xmlVersion), "1"},
      {{"-xml", "o.xml", "1"}, SLOT(xmlVersion), "1"},
      {{"-xml", "o.xml", "1", "noimg"},
       SLOT(xmlNoImages),
       "0",
       "No files were found matching 'noimg' in '{cwd}'\n"},
      {{"-imex", "pic", "all"}, SLOT(imageExportAll), "1"},
      {{"-imex", "pic"}, SLOT(imageExportFile), "\"pic\""},
      // Renaming: a name right after -rename is its format.
      {{"-rename"}, SLOT(renameMode), "1"},
      {{"-rename", "UTF8"}, SLOT(renameMode), "2"},
      {{"-rename", "utf8", "%N %T"}, SLOT(renameFormat), "\"%N %T\""},
      {{"-rename", "song.mp3"}, SLOT(renameFormat), "\"song.mp3\""},
      {{"song.mp3", "-rename"}, SLOT(renameFormat), "absent", "", {"./song.mp3"}},
      {{"-rename", "-d"}, SLOT(renameFormat), "absent"},
      // Flags and counters.
      {{"-check"}, SLOT(streamCheck), "1"},
      {{"-check", "FIX"}, SLOT(streamCheck), "2"},
      {{"-pcon"}, SLOT(podcastMark), "1"},
      {{"-pcof"}, SLOT(podcastMark), "2"},
      {{"-mlen"}, SLOT(showLength), "1"},
      {{"-mbtr"}, SLOT(showBitRate), "1"},
      {{"-mfrq"}, SLOT(showFrequency), "1"},
      {{"-mchn"}, SLOT(showChannels), "1"},
      {{"-folder"}, SLOT(folder), "1"},
      {{"-rmape"}, SLOT(removeApe), "1"},
      {{"-rm1"}, SLOT(removeV1), "1"},
      {{"-rm2"}, SLOT(removeV2), "1"},
      {{"-rly"}, SLOT(removeLyrics), "1"},
      {{"-kd"}, SLOT(keepDates), "1"},
      {{"-trim"}, SLOT(trim), "1"},
      {{"-iac"}, SLOT(ignoreAiffCorruption), "1"},
      {{"-e"}, SLOT(stopOnError), "1"},
      {{"-trash"}, SLOT(trash), "1"},
      {{"-v1v2"}, SLOT(copyV1ToV2), "1"},
      {{"-V2V1"}, SLOT(copyV2ToV1), "1"},
      // Verbosity, help and version.
      {{"-v"}, SLOT(verbosity), "1"},
      {{"-vv"}, SLOT(verbosity), "2"},
      {{"-VVV"}, SLOT(verbosity), "3"},
      {{"-vxv"}, SLOT(verbosity), "1"},
      {{"/v", "-verbose"}, SLOT(verbosity), "2"},
      {{"-v", "-vv"}, SLOT(verbosity), "3"},
      {{"-ver"}, SLOT(versionWanted), "1"},
      {{"-ver"}, SLOT(verbosity), "0"},
      {{"--version"}, SLOT(versionWanted), "1"},
      {{}, SLOT(helpWanted), "1"},
      {{"-d"}, SLOT(helpWanted), "0"},
      {{"-h"}, SLOT(helpWanted), "1"},
      {{"/H"}, SLOT(helpWanted), "1"},
      {{"-?"}, SLOT(helpWanted), "1"},
      {{"/?"}, SLOT(helpWanted), "1"},
      {{"--help"}, SLOT(helpWanted), "1"},
      {{"-??"}, SLOT(helpWanted), "0", "Unknown command ??\n"},
      // Unknown arguments.
      {{"-xyz"}, SLOT(title), "absent", "Unknown command xyz\n"},
      {{"-gone.mp3"}, SLOT(title), "absent", "File not found -gone.mp3\n"},
      {{"-gone.AIFF"}, SLOT(title), "absent", "File not found -gone.AIFF\n"},
  };
  for (const ScanCase& c : cases) {
    // Each case gets a fresh capture so its messages are compared alone, unlike the fixture's
    // shared scan().
    CapturedOutput out;
    CommandLine result = scanCommandLine(c.arguments, out.stream());
    // The trace covers the checks that follow and names the arguments and the slot if one of them
    // fails.
    SCOPED_TRACE("arguments: " + joined(c.arguments) + "; slot " + c.slot.name);
    EXPECT_EQ(c.slot.read(result.options), c.value);
    EXPECT_EQ(out.text(), replaceAll(c.output, "{cwd}", folder_.path()));
    EXPECT_EQ(result.tracks, c.tracks);
  }
}

// "x" is no number, so -tr stays -1 and "x" falls through to a file search that fails. -ti still
// takes "T", song.mp3 is found, and the trailing -rt has no value, so both the value flag and the
// missing-file flag are set.
TEST_F(ScanTest, TrailingValuesAfterTheirOptionAreReadAsArguments) {
  CommandLine result = scan({"-tr", "x", "-ti", "T", "song.mp3", "-rt"});
  EXPECT_EQ(result.options.track, -1);
  EXPECT_EQ(result.options.title, "T");
  EXPECT_EQ(result.tracks, (TrackList{"./song.mp3"}));
  EXPECT_EQ(output(),
            "Missing value for -tr ('x' is not a number)\nNo files were found matching 'x' in '" +
                folder_.path() + "'\nUnknown command rt\nMissing value for -rt\n");
  EXPECT_TRUE(result.valueMissing);
  EXPECT_TRUE(result.fileMissing);
}

// Tracks follow argument order and a repeated file stays repeated. An existing file whose name
// starts with a dash is taken as a track, not an option.
TEST_F(ScanTest, TracksKeepTheOrderOfTheArguments) {
  folder_.write("b.mp3");
  folder_.write("-dash.mp3");
  CommandLine result = scan({"b.mp3", "-dash.mp3", "song.mp3", "b.mp3"});
  EXPECT_EQ(result.tracks, (TrackList{"./b.mp3", "./-dash.mp3", "./song.mp3", "./b.mp3"}));
  EXPECT_EQ(output(), "");
  EXPECT_FALSE(result.fileMissing);
}

// One missing file among found ones is enough to set the flag. An unknown option such as "-xyz"
// does not set it.
TEST_F(ScanTest, MissingFilesAreRemembered) {
  struct Case {
    std::vector<std::string> arguments;
    bool missing;
  };
  const std::vector<Case> cases = {
      {{"song.mp3"}, false},      {{"-xyz"}, false},     {{"gone.mp3"}, true},
      {{"nofolder/a.mp3"}, true}, {{"-gone.mp3"}, true}, {{"gone.mp3", "song.mp3"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.arguments));
    EXPECT_EQ(scan(c.arguments).fileMissing, c.missing);
  }
}

TEST_F(ScanTest, VerbosityRaisesTheLogLevelLimit) {
  // From a limit of 2, a plain display option leaves the limit alone, while "-vv" lifts it to 3.
  logSetLevelLimit(2);
  scan({"-d"});
  EXPECT_EQ(logLevelLimit(), 2u);
  scan({"-vv"});
  EXPECT_EQ(logLevelLimit(), 3u);
}

TEST_F(ScanTest, AbsolutePathIsATrackNotAnOption) {
  folder_.write("vocal.mp3");
  std::string absolute = folder_.file("vocal.mp3");
  // A leading "/" begins an absolute path here. The path is still read as a track, while the later
  // "/ti" is still read as an option.
  CommandLine result = scan({absolute, "/ti", "T"});
  EXPECT_EQ(result.tracks, TrackList{absolute});
  EXPECT_EQ(result.options.title, "T");
  EXPECT_EQ(output(), "");
}

// A path whose first folder begins with "v" must not count as "-v".
TEST_F(ScanTest, AbsolutePathBeginningWithVIsNoVerbosity) {
  // The scratch folder must sit under /var so that its path begins with "/v". The test is skipped
  // when that location is not writable.
  if (access("/var/tmp", W_OK) != 0) GTEST_SKIP() << "/var/tmp is not writable";
  ScratchFolder varFolder("/var/tmp");
  ASSERT_TRUE(varFolder.ok());
  varFolder.write("x.mp3");

  CommandLine found = scan({varFolder.file("x.mp3")});
  EXPECT_EQ(found.tracks, TrackList{varFolder.file("x.mp3")});
  EXPECT_EQ(found.options.verbosity, 0);

  std::string missing = varFolder.file("gone.mp3");
  // Neither missing path counts as verbosity: the one with a track extension and the extensionless
  // "notes" are both reported as files not found in the scratch folder.
  CommandLine notFound = scan({missing, varFolder.path() + "/notes"});
  EXPECT_TRUE(notFound.tracks.empty());
  EXPECT_EQ(notFound.options.verbosity, 0);
  EXPECT_TRUE(notFound.fileMissing);
  EXPECT_EQ(output(), "No files were found matching 'gone.mp3' in '" + varFolder.path() +
                          "'\nNo files were found matching 'notes' in '" + varFolder.path() +
                          "'\n");

  // Without a folder or a track extension the verbosity form still counts.
  EXPECT_EQ(scan({"/vvv"}).options.verbosity, 3);
}

// "--" ends the options: a file named like an option, picked up by an
// unquoted "*", must stay a file and never act as one.
TEST_F(ScanTest, DoubleDashEndsTheOptions) {
  // These files are named like options so that, after "--", they must be read as tracks. The
  // trailing "-v" becomes a file search that fails rather than a verbosity flag.
  folder_.write("-rm2");
  folder_.write("--ti");
  CommandLine result = scan({"-d", "--", "-rm2", "--ti", "song.mp3", "-v"});
  EXPECT_EQ(result.options.displayTags, 1);
  EXPECT_EQ(result.options.removeV2, 0);
  EXPECT_FALSE(result.options.title.has_value());
  EXPECT_EQ(result.options.verbosity, 0);
  EXPECT_EQ(result.tracks, (TrackList{"./-rm2", "./--ti", "./song.mp3"}));
  EXPECT_EQ(output(), "No files were found matching '-v' in '" + folder_.path() + "'\n");
  EXPECT_TRUE(result.fileMissing);

  CommandLine patterns = scan({"--", "-*"});
  // Expansion order is not checked, so the tracks are sorted first. "./--ti" sorts before "./-rm2"
  // because '-' comes before 'r'.
  std::sort(patterns.tracks.begin(), patterns.tracks.end());
  EXPECT_EQ(patterns.tracks, (TrackList{"./--ti", "./-rm2"}));
}

// On Linux "/" begins every absolute path, so an argument with a second "/"
// is a file or a pattern, never an option.
TEST_F(ScanTest, AbsolutePatternIsExpanded) {
  folder_.write("a.mp3");
  // A pattern in an absolute path expands to absolute file paths, sorted here because expansion
  // order is not part of the check.
  CommandLine result = scan({"-ti", "X", folder_.path() + "/*.mp3"});
  std::sort(result.tracks.begin(), result.tracks.end());
  EXPECT_EQ(result.tracks, (TrackList{folder_.file("a.mp3"), folder_.file("song.mp3")}));
  EXPECT_EQ(result.options.title, "X");
  EXPECT_EQ(output(), "");

  // A pattern under a folder that does not exist gets a different message from a file missing in
  // an existing folder. Neither it nor the following "/ti" counts as verbosity.
  CommandLine missing = scan({"/vanished-folder/x.mp3", "/ti", "T"});
  EXPECT_TRUE(missing.tracks.empty());
  EXPECT_EQ(missing.options.verbosity, 0);
  EXPECT_EQ(missing.options.title, "T");
  EXPECT_TRUE(missing.fileMissing);
  EXPECT_EQ(output(), "Failed to find the file using '/vanished-folder/x.mp3'\n");
}

// A value the option refuses (missing, beginning with "-" or "/", or no
// number) leaves the option undone: the scan says which option lacked its
// value and remembers it, so that the run does not report success.
TEST_F(ScanTest, RefusedValuesAreReported) {
  struct Case {
    std::vector<std::string> arguments;
    std::string output;  // "{cwd}" stands for the working folder
    bool refused;
  };
  // Each refused value sets valueMissing. The last two rows show values that were accepted and
  // optional words left out without any refusal: -im takes "-pic.png", -ad takes "-d", and -rename
  // and -csv leave "-d" to be read as an option.
  const std::vector<Case> cases = {
      {{"-ti", "-5 dB"},
       "Unknown command ti\nMissing value for -ti ('-5 dB' is read as an option)\n"
       "Unknown command 5 dB\n",
       true},
      {{"-TI"}, "Unknown command TI\nMissing value for -TI\n", true},
      {{"-co", "/x"},
       "Unknown command co\nMissing value for -co ('/x' is read as an option)\n"
       "Unknown command x\n",
       true},
      {{"-t", "-d"}, "Missing value for -t ('-d' is read as an option)\n", true},
      {{"-tr", "x"},
       "Missing value for -tr ('x' is not a number)\n"
       "No files were found matching 'x' in '{cwd}'\n",
       true},
      {{"-rt", "-5"},
       "Unknown command rt\nMissing value for -rt ('-5' is read as an option)\n"
       "Unknown command 5\n",
       true},
      {{"-tagtype"}, "Missing value for -tagtype\n", true},
      {{"-uf", "owner", "-d"},
       "Unknown command uf\nMissing value for -uf ('-d' is read as an option)\n"
       "No files were found matching 'owner' in '{cwd}'\n",
       true},
      {{"-vn"}, "Missing value for -vn\n", true},
      {{"-ad"}, "Unknown command ad\nMissing value for -ad\n", true},
      {{"-im"}, "Unknown command im\nMissing value for -im\n", true},
      // Values that were taken, and optional words that were not given.
      {{"-ti", "x", "-tr", "3", "-im", "-pic.png", "-ad", "-d"}, "", false},
      {{"-rename", "-d", "-m", "-check", "-csv", "o.csv", "-d"}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.arguments));
    CapturedOutput out;
    CommandLine result = scanCommandLine(c.arguments, out.stream());
    EXPECT_EQ(out.text(), replaceAll(c.output, "{cwd}", folder_.path()));
    EXPECT_EQ(result.valueMissing, c.refused);
  }
}

TEST_F(ScanTest, CommentFileAndLyricsFileFailuresLeaveTheSlot) {
  // -cf and -ly read their text from a file. When the file cannot be opened the slot keeps its
  // earlier value, so the comment stays "kept" and the lyrics stay absent. The number in
  // parentheses is compared exactly as printed.
  CommandLine result = scan({"-co", "kept", "-cf", "gone.txt", "-ly", "gone.txt"});
  EXPECT_EQ(result.options.comment, "kept");
  EXPECT_FALSE(result.options.lyrics.has_value());
  EXPECT_EQ(output(),
            "Failed to open the comments file 'gone.txt' (2)\n"
            "Failed to open the lyrics file 'gone.txt' (2)\n");

  CapturedOutput folderOutput;
  // Naming a folder gets past the open step but fails at the read, which gives a different
  // message.
  scanCommandLine({"-cf", ".", "-ly", "."}, folderOutput.stream());
  EXPECT_EQ(folderOutput.text(),
            "Failed to read the comments data (21)\nFailed to read the lyrics data (21)\n");
}

TEST_F(ScanTest, FileValueOptionsAtTheEndFallThrough) {
  // With no file name after it, -cf is reported as an unknown command and as missing its value,
  // and the comment slot stays absent.
  CommandLine result = scan({"-cf"});
  EXPECT_FALSE(result.options.comment.has_value());
  EXPECT_EQ(output(), "Unknown command cf\nMissing value for -cf\n");
}

}  // namespace
}  // namespace tagwr
