// Helpers around copying between the two tag versions of one track. The
// copy operations themselves are members of ID3Tag (tag/id3_tag.h).
#pragma once

#include <memory>

#include "tag/tag_data.h"

namespace tagwr {

class ID3Tag;

// The ID3v1 fallback of file naming: while it lives, a track whose V2 tag is
// not in use but whose V1 tag is has its V1 values copied into the V2 fields
// (copyV1ToV2), so that names can be made from them. When it ends, the V2
// fields get back what they held before, the V2 tag is marked not in use
// again and `v2changed` gets its former value: a later edit of one V2 field
// must not save V1 values that the user never put into the V2 tag.
class V1NamingFallback {
 public:
  explicit V1NamingFallback(ID3Tag& track);
  ~V1NamingFallback();
  V1NamingFallback(const V1NamingFallback&) = delete;
  V1NamingFallback& operator=(const V1NamingFallback&) = delete;

  // True when the V1 values were copied.
  bool active() const { return active_; }

 private:
  ID3Tag& track_;
  bool active_ = false;
  bool formerV2Changed_ = false;
  std::unique_ptr<TagData> formerV2_;
};

}  // namespace tagwr
