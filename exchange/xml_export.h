// Export of one track's tag data to an XML file: a fixed header, the file's
// name and folder, the ID3v1 values and the ID3v2 values as typed <value>
// elements, one per line with tab indentation, and optionally every attached
// picture as base64 text. The file is written by hand, without an XML
// library, and is well-formed UTF-8 whatever the tag holds.
//
// Version 2 of the layout (the default) has six ID3v2 values that version 1
// does not have: Advisory, Produced notice, Mood, ISWC, UFID and UFID data.
//
// The export prints and logs nothing: its messages come back in the result.
// Threading: one export per file at a time; different files may be written
// from different threads.
#pragma once

#include <string>

#include "exchange/exchange_result.h"
#include "tag/id3_tag.h"

namespace tagwr {

enum XmlExportResult : int {
  kXmlExportDone = 0,          // written, or the track has no ID3v2 tag
  kXmlExportWriteFailed = 11,  // the file could not be created or written
};

// Writes the tag data of the opened `track` to `xmlPath`, which is created
// or truncated. `version` 1 gives the older layout, 2 or more the current
// one; `includeImages` adds the pictures. A track without an ID3v2 tag gives
// a file holding only the two header lines, the error "No tag information
// was found to export to the XML file '%s'" and still kXmlExportDone; a
// finished export gives the status "Successfully exported the tag data".
// A failure gives kXmlExportWriteFailed and the error "Failed to write the
// tag data to the XML file '%s' (%d)"; a file the export created is then
// removed. On the way, a picture that cannot be encoded gives the status
// "Failed to create the XML image base 64" and is left out, and a picture
// line that cannot be written the error "Failed to write the picture data
// to the XML file (%d)".
ExchangeResult exportXml(const ID3Tag& track, const std::string& xmlPath, int version,
                         bool includeImages);

}  // namespace tagwr
