/*
 * Turns a value read from QSettings into a bool, int, text or array. It accepts both the typed
 * value written in this run and the text the INI file gives back after a restart.
 */
#include "app/preference_reading.h"

#include <climits>

#include <QStringList>

namespace tagwr::app {
namespace {

// These are the kinds readInt and readText take as numbers; any other kind falls to their text or
// fallback branches.
bool isNumber(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

// The leading integer of a text, as a number reader of user text takes it.
int leadingInteger(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long long number = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    number = number * 10 + (text[i].unicode() - u'0');
    // The check runs after every digit, so the long long never overflows: '99999999999' stops at
    // its tenth digit and gives INT_MAX, and '-3000000000' gives INT_MIN. ' -12ab' gives -12 and
    // 'ab' gives 0.
    if (number > INT_MAX) return negative ? INT_MIN : INT_MAX;
  }
  return static_cast<int>(negative ? -number : number);
}

}  // namespace

bool readBool(const QVariant& value) {
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  // Only the exact text 'true' counts; '1', 'True' or 'yes' read as false.
  return value.typeId() == QMetaType::QString && value.toString() == QLatin1String("true");
}

int readInt(const QVariant& value) {
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? 1 : 0;
  if (isNumber(value)) return static_cast<int>(value.toLongLong());
  if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString();
    if (text == QLatin1String("true")) return 1;
    if (text == QLatin1String("false")) return 0;
    return leadingInteger(text);
  }
  return 0;
}

QString readText(const QVariant& value, const QString& fallback) {
  if (value.typeId() == QMetaType::QString) return value.toString();
  if (value.typeId() == QMetaType::Bool || isNumber(value)) return value.toString();
  return fallback;
}

std::optional<QVariantList> readArray(const QVariant& value) {
  // A plain string is not taken as a one-element array, so it gives nothing.
  if (!value.isValid()) return QVariantList{};
  if (value.typeId() == QMetaType::QVariantList) return value.toList();
  if (value.typeId() == QMetaType::QStringList) {
    QVariantList list;
    for (const QString& text : value.toStringList()) list.append(text);
    return list;
  }
  return std::nullopt;
}

}  // namespace tagwr::app
