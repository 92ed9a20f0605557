/*
 * Answers the pipeline's questions from the option record alone: each predicate reads fields of
 * ToolOptions and reports whether any of them was given. Unset text options are empty optionals
 * and unset number options hold -1, so two helpers test lists of each kind. hasUpdateWork joins
 * the V1, V2 and MPEG answers with the import, remove and copy switches.
 */
#include "cmd/pipeline_options.h"

#include <initializer_list>

namespace tagwr {
namespace {

// True as soon as one slot holds a value, even an empty text; an empty list yields false. Each
// pointer is dereferenced, so each must point at a field.
bool anyText(std::initializer_list<const OptionalText*> slots) {
  for (const OptionalText* slot : slots) {
    if (slot->has_value()) return true;
  }
  return false;
}

// Only -1 means unset here, so 0, which the delete form of a number stores, counts as given.
bool anyNumber(std::initializer_list<int> slots) {
  for (int value : slots) {
    if (value != -1) return true;
  }
  return false;
}

}  // namespace

// -uf counts only when both the owner and the id were stored; an empty owner, which later clears
// the owner, still counts.
bool givesUniqueId(const ToolOptions& o) { return o.ufidOwner.has_value() && o.ufidId.has_value(); }

bool givesV1Field(const ToolOptions& o) {
  return anyText({&o.v1Title, &o.v1Artist, &o.v1Album, &o.v1Year, &o.v1Comment}) ||
         anyNumber({o.v1Track, o.v1Genre});
}

bool givesV2Field(const ToolOptions& o) {
  // podcastMark counts whenever it is non-zero, so both its on and off values count; removeImages
  // and removeLyrics count only above zero.
  return anyNumber({o.track, o.trackCount, o.compilation, o.setNumber, o.setCount, o.advisory,
                    o.rating}) ||
         anyText({&o.title,      &o.artist,       &o.album,       &o.year,
                  &o.genre,      &o.comment,      &o.composer,    &o.copyright,
                  &o.origArtist, &o.encodedBy,    &o.url,         &o.pictureFile,
                  &o.lyrics,     &o.conductor,    &o.lyricist,    &o.publisher,
                  &o.orchestra,  &o.contentGroup, &o.subtitle,    &o.encoderSettings,
                  &o.isrc,       &o.recordTime,   &o.releaseTime, &o.initialKey,
                  &o.bpm,        &o.artistUrl,    &o.mood,        &o.producedNotice,
                  &o.iswc,       &o.podcastId,    &o.podcastFeed, &o.podcastDescription}) ||
         o.podcastMark != 0 || o.removeImages > 0 || o.removeLyrics > 0 || givesUniqueId(o);
}

bool showsMpegValues(const ToolOptions& o) {
  return o.showLength > 0 || o.showBitRate > 0 || o.showFrequency > 0 || o.showChannels > 0;
}

bool hasUpdateWork(const ToolOptions& o) {
  return givesV1Field(o) || givesV2Field(o) || o.importFile.has_value() || o.removeV1 > 0 ||
         o.removeV2 > 0 || o.copyV1ToV2 > 0 || o.copyV2ToV1 > 0 || showsMpegValues(o);
}

}  // namespace tagwr
