// The track report of tagwrcmd: what the tool knows about one track, printed
// as labelled lines — its ID3v1 and ID3v2 tag data, its file and MPEG
// information and the type and size of its pictures. Tag values are printed
// verbatim as UTF-8 (8-bit values are converted); the report never changes
// the file.
#pragma once

#include <cstdio>
#include <string>

#include "cmd/tool_options.h"
#include "tag/id3_tag.h"

namespace tagwr {

struct ReportOptions {
  bool showTags = false;    // the ID3v1 and ID3v2 sections (-d)
  bool showInfo = false;    // the file information section (-m)
  bool quickScan = false;   // open with the quick MPEG scan
  bool showImages = false;  // the image section (-imd)
};

// The report step of a pass: opens the track at `path` on its own the way
// every pass does (-iac and -tagtype from `options`, no write check) and
// prints its report to `out`. A track that cannot be read prints "Failed to
// read the information from the file '%s'." and nothing else, and yields
// false.
bool trackReport(const ToolOptions& options, const std::string& path, const ReportOptions& report,
                 std::FILE* out = stdout);

// Prints the report of the opened `track` to `out`: the title line, the
// sections `options` asks for and a closing line feed. A section that fails
// is logged ("Failed to output the ID3 details for the file '%s'" and its
// sister messages) and the report goes on with the next one.
void printTrackReport(const ID3Tag& track, const ReportOptions& options, std::FILE* out);

// "Unrated", "One star" ... "Five stars" for 0..5; "" otherwise.
const char* ratingName(int stars);

}  // namespace tagwr
