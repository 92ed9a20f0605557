#include "exchange/file_naming.h"

#include <optional>
#include <utility>

#include "tag/tag_data.h"

namespace tagwr {
namespace {

// While it lives, a track with an ID3v1 tag only shows its ID3v1 values in
// its ID3v2 record; afterwards the record is as it was.
class V1NameSource {
 public:
  explicit V1NameSource(ID3Tag& track) : track_(track) {
    if (track.tagdata.enabled || !track.v1data.enabled) return;
    saved_ = track.tagdata.clone();
    v2changed_ = track.v2changed;
    track.copyV1ToV2();
  }
  ~V1NameSource() {
    if (!saved_) return;
    track_.tagdata = std::move(*saved_);
    track_.v2changed = v2changed_;
  }
  V1NameSource(const V1NameSource&) = delete;
  V1NameSource& operator=(const V1NameSource&) = delete;

 private:
  ID3Tag& track_;
  std::optional<TagData> saved_;
  bool v2changed_ = false;
};

}  // namespace

bool renameTrack(ID3Tag& track, bool trackPrefix, bool datePrefix, bool folder, bool utf8Names,
                 const char* format) {
  if (!track.tagdata.enabled && !track.v1data.enabled) return false;
  V1NameSource source(track);
  const std::optional<NamingPlan> plan = format == nullptr || format[0] == '\0'
                                             ? defaultNaming(track, trackPrefix, folder, utf8Names)
                                             : formatNaming(track, format, utf8Names);
  if (!plan) return false;
  return moveTrackFile(track, *plan, datePrefix);
}

}  // namespace tagwr
