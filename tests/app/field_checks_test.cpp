// The warning icons of the single-track editor: the value each checked
// field stores and when the difference is worth a warning.
#include "app/editor/field_checks.h"

#include <gtest/gtest.h>

namespace tagwr::app {
namespace {

// One row: the field, the typed text, whether the podcast flag is on, the value that would be
// stored and whether an icon shows.
struct CheckCase {
  CheckedField field;
  QString typed;
  bool podcastOn;
  QString stored;
  bool warns;
};

TEST(FieldChecks, StoredValueAndWarning) {
  const QString thirty(30, QLatin1Char('a'));
  // Rows show a 30-character cut for title and artist and a 29-character cut for comment. "300"
  // stores 44, which is 300 - 256, while 255, 256 and 511 store nothing. ISRC keeps 12 characters
  // and key keeps 3. A T in a time becomes a space with no warning. An empty podcast id warns only
  // while the flag is on.
  const CheckCase cases[] = {
      {CheckedField::kV1Title, thirty, false, thirty, false},
      {CheckedField::kV1Title, thirty + "b", false, thirty, true},
      {CheckedField::kV1Artist, thirty + "b", false, thirty, true},
      {CheckedField::kV1Album, "", false, "", false},
      {CheckedField::kV1Comment, thirty.left(29), false, thirty.left(29), false},
      {CheckedField::kV1Comment, thirty, false, thirty.left(29), true},
      {CheckedField::kV1Track, "12", false, "12", false},
      {CheckedField::kV1Track, "300", false, "44", true},
      {CheckedField::kV1Track, "256", false, "", true},
      {CheckedField::kV1Track, "255", false, "", true},
      {CheckedField::kV1Track, "511", false, "", true},
      {CheckedField::kV1Track, "0", false, "0", false},
      {CheckedField::kV1Track, "x", false, "", true},
      {CheckedField::kIsrc, "USRC17607839", false, "USRC17607839", false},
      {CheckedField::kIsrc, "USRC176078391", false, "USRC17607839", true},
      {CheckedField::kInitialKey, "C#m", false, "C#m", false},
      {CheckedField::kInitialKey, "C#m7", false, "C#m", true},
      {CheckedField::kReleaseTime, "2020-05-01 10:00", false, "2020-05-01 10:00", false},
      {CheckedField::kReleaseTime, "2020-05-01T10:00", false, "2020-05-01 10:00", false},
      {CheckedField::kRecordTime, "2020-13", false, "2020", true},
      {CheckedField::kRecordTime, "soon", false, "", true},
      {CheckedField::kRecordTime, "", false, "", false},
      {CheckedField::kPodcastId, "", true, "", true},
      {CheckedField::kPodcastId, "", false, "", false},
      {CheckedField::kPodcastId, "feed-1", true, "feed-1", false},
  };
  for (const CheckCase& c : cases) {
    // Names the typed text in failure output, since several rows share a field.
    SCOPED_TRACE(c.typed.toStdString());
    EXPECT_EQ(storedValue(c.field, c.typed), c.stored);
    EXPECT_EQ(showsWarning(c.field, c.typed, c.podcastOn), c.warns);
  }
}

}  // namespace
}  // namespace tagwr::app
