/*
 * Opens the track for reading only, without the write check and with the quick scan when the
 * report asks for it, and hands it to printTrackReport; a track that cannot be opened gets a
 * single failure line on out.
 */
#include "cmd/report.h"

#include "cmd/pipeline_track.h"

namespace tagwr {

bool trackReport(const ToolOptions& options, const std::string& path, const ReportOptions& report,
                 std::FILE* out) {
  std::unique_ptr<ID3Tag> track =
      openPassTrack(options, path, report.quickScan ? kQuickScanMode : kFullScanMode, false);
  if (track == nullptr) {
    std::fprintf(out, "Failed to read the information from the file '%s'.\n", path.c_str());
    return false;
  }
  printTrackReport(*track, report, out);
  return true;
}

}  // namespace tagwr
