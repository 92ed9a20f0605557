// Export of one track's ID3v2 tag data as one row of a CSV table. Run over
// many tracks into the same file it builds one table: an export into a new
// or empty file first writes the UTF-8 byte-order mark and the header line.
// Lines end in CR LF; every field of a row, the last included, is followed
// by a comma. Version 2 (the default) has five columns more than version 1:
// Advisory, Produced notice, Mood, ISWC and UFID.
#pragma once

#include <string>
#include <string_view>

#include "tag/id3_tag.h"

namespace tagwr {

enum CsvExportResult : int {
  kCsvExportDone = 0,          // row written, or the track has no ID3v2 tag
  kCsvExportWriteFailed = 11,  // the file could not be opened or written
};

// Appends the row of the opened `track` to `csvPath` (created when missing),
// in the layout of `version` (1, or 2 and later). A track without an ID3v2
// tag adds no row, logs "No tag information was found to export to the CSV
// file '%s'" and still returns kCsvExportDone. Failures log "Failed to write
// the tag data to the CSV file '%s' (%d)".
int exportCsv(const ID3Tag& track, const std::string& csvPath, int version);

// One field of a row, without its comma: "" for an empty text; otherwise
// every double quote doubled, and the whole field enclosed in double quotes
// when the text begins with a tab or a space or contains a double quote, an
// apostrophe, a line feed, a carriage return, a comma, a slash or a
// backslash.
std::string csvField(std::string_view text);

}  // namespace tagwr
