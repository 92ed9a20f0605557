/*
 * Tests the CSV export of a track's V2 tag data. csvField quotes a single value, and exportCsv
 * appends one row per track to a table. exportCsv writes a byte-order mark and the header first
 * when the file is new or empty. A version below 2 writes the 34 columns of kHeaderV1, while 2
 * adds the five V2-only ones. exportCsv returns its code and messages in an ExchangeResult instead
 * of logging them: 0 on success, 11 when opening or writing fails. Python's csv module reads one
 * table back to confirm the quoting.
 */
#include "exchange/csv_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange_fixtures.h"
#include "tests/testing/fault_file_system.h"
#include "tests/testing/log_capture.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr {
namespace {

using namespace tagwr::testing;

// The header is written as-is. "Set/Disc" stays unquoted even though csvField quotes slashes, as
// the byte comparisons show.
const std::string kHeaderV1 =
    "Track,Tracks,Title,Artist,Album,Year,Genre,Comment,Composer,Copyright,Original artist,"
    "Encoded by,URL,Compilation,Picture,Lyrics,Conductor,Lyricist,Orchestra,Publisher,Content,"
    "Subtitle,Set/Disc,Sets/Discs,ISRC,Record time,Release time,Initial key,BPM,Artist URL,"
    "Podcast,Podcast ID,Podcast feed,Podcast description";
const std::string kHeaderV2 = kHeaderV1 + ",Advisory,Produced notice,Mood,ISWC,UFID";

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {"Plain text", "Plain text"},
      {"100%", "100%"},
      {"%s %d", "%s %d"},
      {"trailing ", "trailing "},
      {"Smith, John", "\"Smith, John\""},
      {"AC/DC", "\"AC/DC\""},
      {"back\\slash", "\"back\\slash\""},
      {"it's", "\"it's\""},
      {" leading", "\" leading\""},
      {"\ttab", "\"\ttab\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"a\nb", "\"a\nb\""},
      {"a\rb", "\"a\rb\""},
  };
  // A value is quoted for a comma, slash, backslash, apostrophe, double quote, CR or LF, or for
  // leading whitespace. Inner quotes are doubled. Percent signs, trailing spaces and empty values
  // stay bare.
  for (const auto& c : cases) EXPECT_EQ(c.out, csvField(c.in)) << c.in;
}

TEST(CsvExport, RowHasAFieldPerColumnAndLeavesUnsetNumbersEmpty) {
  ScratchFolder dir;
  ID3Tag track;
  makeV2Track(track, "/m/song.mp3");
  track.tagdata.track = 5;
  track.tagdata.tracks = 12;
  track.tagdata.sets = 0;
  setNarrow(track.tagdata.title, "Song");
  const std::string csv = dir / "t.csv";
  LogCapture log;
  const ExchangeResult result = exportCsv(track, csv, 2);
  ASSERT_EQ(0, result.code);
  EXPECT_TRUE(hasMessage(result, "Successfully exported the tag data")) << messagesText(result);
  // The message is the caller's to log.
  EXPECT_EQ("", log.all());
  // Tracing the row: 5 and 12 fill the first two columns, and sets 0 leaves Sets/Discs empty.
  // Compilation, Lyrics and Podcast read No and Picture reads 0. The last field is "Default "
  // unquoted, because a trailing space needs no quotes. Every line ends in CRLF.
  EXPECT_EQ("\xEF\xBB\xBF" + kHeaderV2 + "\r\n" +
                "5,12,Song,,,,,,,,,,,No,0,No,,,,,,,,,,,,,,,No,,,,,,,,Default \r\n",
            readBytes(csv));
}

// Prints the file's first character (the byte-order mark), then each record as its field count
// and the fields in hex.
constexpr char kReadBack[] = R"(
import csv, io, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    text = f.read()
print(text[:1].encode().hex())
for row in csv.reader(io.StringIO(text[1:])):
    print(len(row), ' '.join(field.encode().hex() for field in row))
)";

// This matches the script's line format. For example, fields {"a", ""} give "2 61 \n", the same as
// Python joining "61" and "" with a space.
std::string record(const std::vector<std::string>& fields) {
  std::string line = std::to_string(fields.size());
  line += ' ';
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ' ';
    line += hex(fields[i]);
  }
  return line + "\n";
}

// Plain splitting at commas works only because no header name contains a comma.
std::vector<std::string> split(const std::string& header) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t comma; (comma = header.find(',', start)) != std::string::npos;) {
    fields.push_back(header.substr(start, comma - start));
    start = comma + 1;
  }
  fields.push_back(header.substr(start));
  return fields;
}

TEST(CsvExport, ThreeTracksReadBackByPythonsCsvModule) {
  for (const int version : {1, 2}) {
    SCOPED_TRACE(version);
    ScratchFolder dir;
    const std::string csv = dir / "table.csv";

    ID3Tag full;
    fillEveryField(full);
    setText(full.path, "/m/full.mp3");
    ASSERT_TRUE(full.addPicture(reinterpret_cast<const std::uint8_t*>("pic1"), 4, "png", false));
    ASSERT_TRUE(full.addPicture(reinterpret_cast<const std::uint8_t*>("pic2"), 4, "png", false));
    ID3Tag plain;
    makeV2Track(plain, "/m/plain.mp3");
    setNarrow(plain.tagdata.title, "Smith, John");
    plain.tagdata.track = 1;
    ID3Tag empty;
    makeV2Track(empty, "/m/empty.mp3");
    // All three exports go to one file, so the header appears once and the rows follow in export
    // order.
    for (ID3Tag* track : {&full, &plain, &empty})
      ASSERT_EQ(0, exportCsv(*track, csv, version).code);

    // The values come from the V2 data even when version is 1. The version only chooses the
    // columns. Picture is 2 after the two addPicture calls.
    std::vector<std::string> fullRow = {"5",
                                        "12",
                                        "R&B <live> \"q\" 'a'",
                                        "\xC3\x86ther \xCE\xA9 \xF0\x9F\x8E\xB5",
                                        "Caf\xC3\xA9, Vol/2",
                                        "1999",
                                        "Rock",
                                        "one\r\ntwo",
                                        "100% Pure",
                                        "(c) 1999 Label",
                                        " Leading space",
                                        "Encod\xC3\xA9",
                                        "http://x.example/?a=1&b=2",
                                        "Yes",
                                        "2",
                                        "Yes",
                                        "Conductor",
                                        "Lyricist",
                                        "Orchestra",
                                        "Publisher",
                                        "Content",
                                        "sub\rtitle",
                                        "1",
                                        "2",
                                        "USABC9912345",
                                        "2006-07-14 09:30",
                                        "2007",
                                        "Am",
                                        "120",
                                        "http://artist.example/",
                                        "Yes",
                                        "pod-1",
                                        "http://feed.example/rss",
                                        "About\nthis"};
    // Unset fields stay empty, the yes/no columns read No and Picture reads 0. The empty track
    // differs only in having no track number or title.
    std::vector<std::string> plainRow(34, "");
    plainRow[0] = "1";
    plainRow[2] = "Smith, John";
    plainRow[13] = "No";
    plainRow[14] = "0";
    plainRow[15] = "No";
    plainRow[30] = "No";
    std::vector<std::string> emptyRow = plainRow;
    emptyRow[0] = "";
    emptyRow[2] = "";
    std::vector<std::string> header = split(version >= 2 ? kHeaderV2 : kHeaderV1);
    if (version >= 2) {
      for (auto* row : {&fullRow, &plainRow, &emptyRow}) {
        // Of the five V2-only columns, only UFID is filled for these tracks, with "Default ".
        row->insert(row->end(), {"", "", "", "", "Default "});
      }
      // end()[-5] counts back from the end, reaching the first of the five added columns.
      fullRow.end()[-5] = "Explicit lyrics";
      fullRow.end()[-4] = "2006 Producer";
      fullRow.end()[-3] = "Calm";
      fullRow.end()[-2] = "T-123.456.789-0";
      fullRow.end()[-1] = "http://musicbrainz.org abc-123";
    }
    const std::string expected =
        "efbbbf\n" + record(header) + record(fullRow) + record(plainRow) + record(emptyRow);
    int status = -1;
    // The status is nonzero if the script fails, for instance when the csv module cannot parse the
    // file.
    EXPECT_EQ(expected, runPython(kReadBack, csv, &status));
    EXPECT_EQ(0, status);
  }
}

TEST(CsvExport, TrackWithoutV2TagAddsNoRow) {
  ScratchFolder dir;
  ID3Tag track;
  setText(track.path, "/m/only-v1.mp3");
  // Only V1 is loaded, so there is no V2 data to export; this still counts as success.
  track.v1loaded = true;
  track.v1data.enabled = true;
  const std::string csv = dir / "t.csv";
  const ExchangeResult result = exportCsv(track, csv, 1);
  EXPECT_EQ(0, result.code);
  EXPECT_TRUE(
      hasMessage(result, "No tag information was found to export to the CSV file '/m/only-v1.mp3'"))
      << messagesText(result);
  // The header of a new file is written all the same; a second export into
  // the now non-empty file adds nothing.
  EXPECT_EQ("\xEF\xBB\xBF" + kHeaderV1 + "\r\n", readBytes(csv));
  EXPECT_EQ(0, exportCsv(track, csv, 1).code);
  EXPECT_EQ("\xEF\xBB\xBF" + kHeaderV1 + "\r\n", readBytes(csv));
}

TEST(CsvExport, EmptyExistingFileGetsTheHeaderAndAFullOneDoesNot) {
  ScratchFolder dir;
  ID3Tag track;
  makeV2Track(track, "/m/a.mp3");
  const std::string csv = dir / "t.csv";
  // A zero-length file is treated like a new one and gets the byte-order mark and the header.
  writeBytes(csv, "");
  ASSERT_EQ(0, exportCsv(track, csv, 2).code);
  const std::string once = readBytes(csv);
  EXPECT_EQ(0u, once.find("\xEF\xBB\xBF" + kHeaderV2 + "\r\n"));
  ASSERT_EQ(0, exportCsv(track, csv, 2).code);
  const std::string twice = readBytes(csv);
  // Skipping the 3 mark bytes, the header and its 2-byte CRLF leaves only the first row.
  const std::string row = once.substr(3 + kHeaderV2.size() + 2);
  EXPECT_EQ(once + row, twice);
}

TEST(CsvExport, FailuresToOpenOrWriteGive11) {
  ScratchFolder dir;
  ID3Tag track;
  makeV2Track(track, "/m/a.mp3");
  const std::string missing = dir / "no/t.csv";
  // The folder does not exist, so the open fails. The number in parentheses is the errno, as the
  // ENOSPC case below builds it.
  ExchangeResult result = exportCsv(track, missing, 2);
  EXPECT_EQ(11, result.code);
  EXPECT_TRUE(
      hasMessage(result, "Failed to write the tag data to the CSV file '" + missing + "' (2)"))
      << messagesText(result);
  // A file that was there before is never removed.
  result = exportCsv(track, "/dev/full", 2);
  EXPECT_EQ(11, result.code);
  EXPECT_TRUE(hasMessage(result, "Failed to write the tag data to the CSV file '/dev/full' (28)"))
      << messagesText(result);
  EXPECT_TRUE(exists("/dev/full"));
}

// A failed export leaves the disk as it found it: a table it created is
// gone, a table it appended to has its old length again.
TEST(CsvExport, FailedWriteUndoesTheExport) {
  ScratchFolder dir;
  ID3Tag track;
  makeV2Track(track, "/m/a.mp3");
  FaultFileSystem faults;
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "appending" : "new table");
    const std::string csv = dir / "t.csv";
    const std::string before = existing ? "\xEF\xBB\xBF" + kHeaderV2 + "\r\nold row\r\n" : "";
    if (existing) writeBytes(csv, before);
    // Half the bytes reach the disk, then it is full.
    faults.arm({.kind = FsCall::kWrite, .nth = 1, .error = ENOSPC, .partial = true});
    ExchangeResult result;
    {
      // Only inside these braces do this thread's file calls go through faults.
      ThreadFileSystem scope(faults);
      result = exportCsv(track, csv, 2);
    }
    // fired() confirms the armed fault was reached, so the failure path really ran.
    EXPECT_TRUE(faults.fired());
    EXPECT_EQ(11, result.code);
    EXPECT_TRUE(hasMessage(result, "Failed to write the tag data to the CSV file '" + csv + "' (" +
                                       std::to_string(ENOSPC) + ")"))
        << messagesText(result);
    // A table created by the export is removed; a table it appended to returns to its old bytes.
    EXPECT_EQ(existing, exists(csv));
    if (existing) {
      EXPECT_EQ(before, readBytes(csv));
    }
  }
}

}  // namespace
}  // namespace tagwr
