// The frame identifiers each ID3v2 version defines. The reader uses them
// only to label a frame standard or non-standard: a non-standard frame is
// logged, and whether a frame the model has no field for is kept depends on
// that label and on the track's `tagtype`.
#pragma once

#include <string_view>

namespace tagwr {

// True when `id` is one of the identifiers of ID3v2 major version `version`
// (the 3-character list for 2.2 and below, the 4-character list of 2.3, the
// longer list of 2.4 for 4 and above). Exact, case-sensitive comparison.
bool isStandardFrameId(std::string_view id, int version);

}  // namespace tagwr
