/*
 * Works out what a tag field will actually keep of the text typed into it, and whether the editor
 * should flag the difference. storedValue applies each field's limit. showsWarning compares that
 * result with the typed text, putting timestamps through the same separator change the normalised
 * form uses. warningTooltip gives the matching explanation for the icon.
 */
#include "app/editor/field_checks.h"

#include "support/format.h"

namespace tagwr::app {
namespace {

// The typed timestamp in the form the normalised one is shown in, so that
// "2020-05-01T10:00" and "2020-05-01 10:00" count as the same text.
QString shownTimestamp(const QString& typed) {
  QString text = typed.trimmed();
  // Index 10 is the character right after a YYYY-MM-DD date, so only that separator is changed; a
  // 'T' anywhere else stays and makes the texts differ.
  if (text.size() > 10 && text.at(10) == QLatin1Char('T')) text[10] = QLatin1Char(' ');
  return text;
}

QString v1Track(const QString& typed) {
  bool number = false;
  const qlonglong value = typed.trimmed().toLongLong(&number);
  if (!number || value < 0) return {};
  // Numbers wrap modulo 256, so 300 is stored as 44. The values 255 and 256, and any value leaving
  // 255 such as 511, give an empty result, as does a negative or non-numeric text.
  const qlonglong stored = value % 256;
  if (value == 255 || value == 256 || stored == 255) return {};
  return QString::number(stored);
}

}  // namespace

QString storedValue(CheckedField field, const QString& typed) {
  switch (field) {
    case CheckedField::kV1Title:
    case CheckedField::kV1Artist:
    case CheckedField::kV1Album:
      return typed.left(30);
    case CheckedField::kV1Comment:
      return typed.left(29);
    case CheckedField::kV1Track:
      return v1Track(typed);
    case CheckedField::kIsrc:
      return typed.left(12);
    case CheckedField::kInitialKey:
      return typed.left(3);
    case CheckedField::kReleaseTime:
    case CheckedField::kRecordTime:
      return QString::fromStdString(
          normalizeTimestamp(typed.trimmed().toLatin1().constData(), false, false));
    case CheckedField::kPodcastId:
      return typed;
  }
  // Reached only for a value outside the listed enumerators; the text is then taken as stored
  // unchanged.
  return typed;
}

bool showsWarning(CheckedField field, const QString& typed, bool podcastOn) {
  if (field == CheckedField::kPodcastId) return podcastOn && typed.isEmpty();
  if (typed.isEmpty()) return false;
  const QString stored = storedValue(field, typed);
  // An empty stored value from a non-empty text, such as V1 track "255" or "abc", always warns.
  if (stored.isEmpty()) return true;
  const bool timestamp = field == CheckedField::kReleaseTime || field == CheckedField::kRecordTime;
  // The comparison is against the typed text itself, untrimmed, so a V1 track typed "07" stores
  // "7" and warns.
  return stored != (timestamp ? shownTimestamp(typed) : typed);
}

QString warningTooltip(CheckedField field) {
  switch (field) {
    case CheckedField::kV1Title:
    case CheckedField::kV1Artist:
    case CheckedField::kV1Album:
      return QStringLiteral("Only the first 30 characters are stored in the version 1 tag");
    case CheckedField::kV1Comment:
      return QStringLiteral("Only the first 29 characters are stored in the version 1 tag");
    case CheckedField::kV1Track:
      return QStringLiteral("The version 1 tag stores track numbers from 0 to 254 only");
    case CheckedField::kIsrc:
      return QStringLiteral("Only the first 12 characters are stored");
    case CheckedField::kInitialKey:
      return QStringLiteral("Only the first 3 characters are stored");
    case CheckedField::kReleaseTime:
    case CheckedField::kRecordTime:
      return QStringLiteral("The timestamp will be stored as it is shown in the tooltip");
    case CheckedField::kPodcastId:
      return QStringLiteral("A podcast needs a podcast ID");
  }
  return {};
}

}  // namespace tagwr::app
