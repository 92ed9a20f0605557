// How a stored preference value is read back as the kind its key expects.
//
// The per-user store is QSettings' native format, an INI text file. It keeps
// arrays (nested ones included) with their kind, but a boolean or an integer
// comes back from the file as its text ("true", "5") once the application
// restarts. These readers therefore accept a value both as it was written
// in this run and as the file spells it, so every kind survives a restart;
// a value of any other kind reads by the rules of the generic readers.
#pragma once

#include <optional>

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace tagwr::app {

// True only for a stored boolean true (or the file's spelling of it, "true").
bool readBool(const QVariant& value);
// A number's integer value; a boolean reads as 1 or 0; a text reads as its
// leading decimal integer (after white space and a sign), 0 when it has none.
int readInt(const QVariant& value);
// A text as stored; a number or a boolean as its text; anything else is
// `fallback`.
QString readText(const QVariant& value, const QString& fallback);
// The array, or nothing when the value is not an array. An empty array is
// stored as an invalid value by QSettings, so an invalid value (of a key
// that is present) is the empty array.
std::optional<QVariantList> readArray(const QVariant& value);

}  // namespace tagwr::app
