// Helpers of the track opener (ID3Tag::open) that other parts show or
// reuse: the description of the tags a track carries.
#pragma once

#include <string>

namespace tagwr {

// "V1 and V2.%d%s", "V1", "V2.%d%s" or "" for the tags present, where %s is
// " (unsupported)" for a major `version` of 5 and above; " (podcast)" is
// appended for a podcast. At most 63 characters.
std::string tagVersionText(bool v1, bool v2, int version, bool podcast);

}  // namespace tagwr
