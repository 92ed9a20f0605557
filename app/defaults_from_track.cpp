/*
 * Reads a track's tags through ID3Tag and copies its text fields, numbers, compilation flag and
 * first picture into a copy of a defaults set. Three local helpers turn engine values into
 * QString, giving an empty string for a null Latin-1 pointer and for the unset number marker.
 * readDefaultsFromTrack opens the file, moves ID3v1 values into the v2 data when only v1 was read,
 * and then overwrites each field value of the copied set.
 */
#include "app/defaults_from_track.h"

#include <QFile>

#include "mpeg/track_info.h"
#include "tag/id3_tag.h"

namespace tagwr::app {
namespace {

// Unicode tag text reaches QString through UTF-8.
QString fromUnicode(const UnicodeText& text) { return QString::fromStdString(toUtf8(text)); }

QString fromLatin1(const char* text) {
  return text == nullptr ? QString() : QString::fromLatin1(text);
}

QString fromNumber(std::uint16_t number) {
  // The unset marker becomes an empty string, so the field shows blank instead of the marker's
  // number.
  return number == kUnsetNumber ? QString() : QString::number(number);
}

}  // namespace

std::optional<DefaultsSet> readDefaultsFromTrack(const QString& path, bool allowUnicode,
                                                 const DefaultsSet& current) {
  ID3Tag track;
  track.allowunicode = allowUnicode;
  track.ignoreaiffcorruption = true;
  // A tag data file has no audio, so opening reports false for it; what
  // matters here is whether a tag was read.
  track.open(QFile::encodeName(path).constData(), kFullScanMode, nullptr, false);
  // The result of open is ignored; only whether either tag was read decides between a set and
  // nothing.
  if (!track.v1loaded && !track.v2loaded) return std::nullopt;
  // The fields below are all read from tagdata, so a v1-only track has its values copied there
  // first.
  if (!track.v2loaded) track.copyV1ToV2();

  const TagData& data = track.tagdata;
  // Starting from a copy of `current` keeps its use flags and any member not assigned below.
  DefaultsSet set = current;
  set.text(DefaultField::kTitle).value = fromUnicode(data.title);
  set.text(DefaultField::kAlbum).value = fromUnicode(data.album);
  set.text(DefaultField::kArtist).value = fromUnicode(data.artist);
  set.text(DefaultField::kComment).value = fromUnicode(data.comment);
  set.text(DefaultField::kComposer).value = fromUnicode(data.composer);
  set.text(DefaultField::kCopyright).value = fromUnicode(data.copyright);
  set.text(DefaultField::kEncodedBy).value = fromLatin1(data.encodedBy.get());
  set.text(DefaultField::kGenre).value = fromUnicode(data.genre);
  set.text(DefaultField::kTrack).value = fromNumber(data.track);
  set.text(DefaultField::kTracks).value = fromNumber(data.tracks);
  set.text(DefaultField::kOrigArtist).value = fromUnicode(data.origArtist);
  set.text(DefaultField::kUrl).value = fromLatin1(data.url.get());
  set.text(DefaultField::kYear).value = fromLatin1(data.year);
  set.compilation = data.compilation;
  const PictureEntry* picture = track.picture(0);
  // A missing picture or one of zero size gives an empty array. Otherwise the QByteArray
  // constructor copies the bytes, so the set stays valid after `track` is destroyed on return.
  set.picture = picture != nullptr && picture->size > 0
                    ? QByteArray(reinterpret_cast<const char*>(picture->data.get()), picture->size)
                    : QByteArray();
  return set;
}

}  // namespace tagwr::app
