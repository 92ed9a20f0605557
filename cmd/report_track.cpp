#include "cmd/report.h"

#include "mpeg/track_info.h"

namespace tagwr {
namespace {

// Scan mode of opening that walks every audio frame; kQuickScanMode stops
// once the bit rate has stayed the same for a while.
constexpr int kFullScanMode = 0;

}  // namespace

void trackReport(const std::string& path, const ReportOptions& options, std::FILE* out) {
  ID3Tag track;
  track.ignoreaiffcorruption = options.ignoreAiffCorruption;
  if (!track.open(path.c_str(), options.quickScan ? kQuickScanMode : kFullScanMode, nullptr,
                  false)) {
    std::fprintf(out, "Failed to read the information from the file '%s'.\n", path.c_str());
    return;
  }
  printTrackReport(track, options, out);
}

}  // namespace tagwr
