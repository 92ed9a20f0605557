/*
 * Tells which fields a tag version can hold, and which values a tag would lose when written in an
 * earlier version. The lost fields come back either as field ids or as ready log messages.
 */
#include "tag/version_limits.h"

#include <cstdio>

#include "support/format.h"
#include "support/strings.h"
#include "tag/tag_data.h"

namespace tagwr {
namespace {

constexpr int kFirstVersionWithTimes = 4;

bool hasText(const OwnedText& text) { return text != nullptr && text[0] != 0; }

// A time the writer would put in a frame: what normalisation leaves of it.
bool hasTimestamp(const OwnedText& text) { return !timestampDisplay(text.get()).empty(); }

}  // namespace

bool versionStoresField(FieldId field, int version) {
  switch (field) {
    case FieldId::kRecordTime:
    case FieldId::kReleaseTime:
    case FieldId::kProducedNotice:
    case FieldId::kMood:
      return version >= kFirstVersionWithTimes;
    default:
      return true;
  }
}

// Checks the same four fields as versionStoresField, in this order. A time counts only when
// normalisation leaves some of it; a text counts when its first character is not zero.
std::vector<FieldId> fieldsNotStored(const TagData& data, int version) {
  std::vector<FieldId> lost;
  if (version >= kFirstVersionWithTimes) return lost;
  if (hasTimestamp(data.recordtime)) lost.push_back(FieldId::kRecordTime);
  if (hasTimestamp(data.releasetime)) lost.push_back(FieldId::kReleaseTime);
  if (hasText(data.producednotice)) lost.push_back(FieldId::kProducedNotice);
  if (hasText(data.mood)) lost.push_back(FieldId::kMood);
  return lost;
}

std::vector<std::string> notStoredMessages(const TagData& data, int version) {
  std::vector<std::string> messages;
  for (FieldId field : fieldsNotStored(data, version)) {
    // snprintf cuts a longer message at 127 characters.
    char line[128];
    std::snprintf(line, sizeof line, "The field '%s' is not stored in version 2.%d tags",
                  fieldName(field), version);
    messages.emplace_back(line);
  }
  return messages;
}

}  // namespace tagwr
