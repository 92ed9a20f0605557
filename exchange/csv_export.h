// Export of one track's ID3v2 tag data as one row of a CSV table. Run over
// many tracks into the same file it builds one table: an export into a new
// or empty file first writes the UTF-8 byte-order mark and the header line.
// Lines end in CR LF; fields are separated by commas, and a row has as many
// fields as the header has columns. Version 2 (the default) has five columns
// more than version 1: Advisory, Produced notice, Mood, ISWC and UFID.
//
// The export prints and logs nothing: its messages come back in the result.
// Threading: one export per track and file at a time; different files may
// be written from different threads.
#pragma once

#include <string>
#include <string_view>

#include "exchange/exchange_result.h"
#include "tag/id3_tag.h"

namespace tagwr {

enum CsvExportResult : int {
  kCsvExportDone = 0,          // row written, or the track has no ID3v2 tag
  kCsvExportWriteFailed = 11,  // the file could not be opened or written
};

// Appends the row of the opened `track` to `csvPath` (created when missing),
// in the layout of `version` (1, or 2 and later). A track without an ID3v2
// tag adds no row, gives the error "No tag information was found to export
// to the CSV file '%s'" and still the code kCsvExportDone; a row written
// gives the status "Successfully exported the tag data". A failure gives
// kCsvExportWriteFailed and the error "Failed to write the tag data to the
// CSV file '%s' (%d)"; the file it created is removed, and a file it
// appended to is cut back to its old length.
ExchangeResult exportCsv(const ID3Tag& track, const std::string& csvPath, int version);

// One field of a row, without its comma: "" for an empty text; otherwise
// every double quote doubled, and the whole field enclosed in double quotes
// when the text begins with a tab or a space or contains a double quote, an
// apostrophe, a line feed, a carriage return, a comma, a slash or a
// backslash.
std::string csvField(std::string_view text);

}  // namespace tagwr
