// The fields a version 2.3 tag cannot store and the lines that name them.
#include "tag/version_limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/strings.h"
#include "tag/tag_data.h"

namespace tagwr {
namespace {

// fieldsNotStored lists only fields holding non-empty text that version 3 cannot store, so bpm is
// left out. They come in a fixed field order (record time, produced notice, mood), not the order
// they were set. notStoredMessages gives one line per field in that same order, and
// versionStoresField answers from the field and version alone.
TEST(VersionLimits, NamesOnlyTheHeldFieldsVersion3CannotStore) {
  TagData data;
  EXPECT_TRUE(fieldsNotStored(data, 3).empty());
  setText(data.mood, "Calm");
  setText(data.producednotice, "2006 Label");
  setText(data.recordtime, "2006-07-14T09:30");
  setText(data.releasetime, "");  // empty: nothing to lose
  setText(data.bpm, "120");       // stored in both versions
  EXPECT_EQ((std::vector<FieldId>{FieldId::kRecordTime, FieldId::kProducedNotice, FieldId::kMood}),
            fieldsNotStored(data, 3));
  EXPECT_TRUE(fieldsNotStored(data, 4).empty());
  EXPECT_EQ(
      (std::vector<std::string>{"The field 'Record time' is not stored in version 2.3 tags",
                                "The field 'Produced notice' is not stored in version 2.3 tags",
                                "The field 'Mood' is not stored in version 2.3 tags"}),
      notStoredMessages(data, 3));
  for (FieldId field :
       {FieldId::kRecordTime, FieldId::kReleaseTime, FieldId::kProducedNotice, FieldId::kMood}) {
    EXPECT_FALSE(versionStoresField(field, 3));
    EXPECT_TRUE(versionStoresField(field, 4));
  }
  EXPECT_TRUE(versionStoresField(FieldId::kYear, 3));
}

}  // namespace
}  // namespace tagwr
