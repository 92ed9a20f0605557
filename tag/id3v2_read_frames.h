// The dispatch of ID3v2 frames to TagData fields. Each frame kind the model
// holds has one row: text fields take the first frame of their kind, while
// track and set numbers, the year and the timestamps take the last, and
// pictures and user texts accumulate. Both the ID3v2.2 identifier and the
// later one of a row are recognised in every version.
#pragma once

#include <cstdint>

#include "tag/id3v2_read_text.h"
#include "tag/tag_data.h"

namespace tagwr {

struct FrameReadContext {
  TagData& tagdata;
  std::int32_t tagtype;  // 0 ignores TXXX (and TDR), as for frames without a field
  bool allowUnicode;
};

// Reads one frame into `context.tagdata`. Text frames (identifiers beginning
// with "T" other than TXX/TXXX, and the podcast feed frames WFD, WFED and
// "WFD ") begin with their encoding byte; a UTF-16 text without a byte-order
// mark is skipped silently, an unknown encoding with a log line.
//
// Returns true when the frame was consumed: stored, or skipped by the rules
// of its kind. Returns false when no row takes it (no field for it, its
// field already holds a value, or TXXX with `tagtype` 0); the caller then
// decides whether to keep the frame as it is.
bool readFrameFields(const FrameData& frame, const FrameReadContext& context);

// Version 2.4 has no TYER: its writers keep the year in TDRC only, and some
// put TDRC into 2.3 tags too. When no TYER gave a year, the year is taken
// from the record time when that begins with four digits. Runs once after
// every frame was read; the record time stays as it is.
void takeYearFromRecordTime(TagData& tagdata);

}  // namespace tagwr
