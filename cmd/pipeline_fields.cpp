#include "cmd/pipeline_fields.h"

#include <algorithm>
#include <cstdint>

#include "cmd/exchange_report.h"
#include "cmd/pipeline_options.h"
#include "cmd/pipeline_text.h"
#include "cmd/track_pass.h"
#include "exchange/picture_file.h"
#include "tag/field_table.h"

namespace tagwr {
namespace {

// The ID3v2 text options, each with its field. The field's rule stores
// the value: Unicode only where a character needs it, ISO-8859-1 for the
// 8-bit fields.
struct TextOption {
  FieldId field;
  OptionalText ToolOptions::*option;
};
constexpr TextOption kTextOptions[] = {
    {FieldId::kTitle, &ToolOptions::title},
    {FieldId::kArtist, &ToolOptions::artist},
    {FieldId::kAlbum, &ToolOptions::album},
    {FieldId::kGenre, &ToolOptions::genre},
    {FieldId::kComment, &ToolOptions::comment},
    {FieldId::kComposer, &ToolOptions::composer},
    {FieldId::kCopyright, &ToolOptions::copyright},
    {FieldId::kOrigArtist, &ToolOptions::origArtist},
    {FieldId::kEncodedBy, &ToolOptions::encodedBy},
    {FieldId::kUrl, &ToolOptions::url},
    {FieldId::kConductor, &ToolOptions::conductor},
    {FieldId::kLyricist, &ToolOptions::lyricist},
    {FieldId::kPublisher, &ToolOptions::publisher},
    {FieldId::kOrchestra, &ToolOptions::orchestra},
    {FieldId::kContent, &ToolOptions::contentGroup},
    {FieldId::kSubtitle, &ToolOptions::subtitle},
    {FieldId::kEncSettings, &ToolOptions::encoderSettings},
    {FieldId::kBpm, &ToolOptions::bpm},
    {FieldId::kArtistUrl, &ToolOptions::artistUrl},
    {FieldId::kMood, &ToolOptions::mood},
    {FieldId::kProducedNotice, &ToolOptions::producedNotice},
    {FieldId::kIswc, &ToolOptions::iswc},
    {FieldId::kPodcastId, &ToolOptions::podcastId},
    {FieldId::kPodcastFeed, &ToolOptions::podcastFeed},
    {FieldId::kPodcastDesc, &ToolOptions::podcastDescription},
};

// The ID3v2 number options: -1 when not given.
struct NumberOption {
  FieldId field;
  int ToolOptions::*option;
};
constexpr NumberOption kNumberOptions[] = {
    {FieldId::kTrack, &ToolOptions::track},
    {FieldId::kTracks, &ToolOptions::trackCount},
    {FieldId::kSet, &ToolOptions::setNumber},
    {FieldId::kSets, &ToolOptions::setCount},
};

void applyText(UnicodeText& field, const OptionalText& value) {
  if (value) setFromCommandLine(field, value->c_str());
}

void applyLatin1(char* field, std::size_t size, const OptionalText& value) {
  if (value) copyLatin1Field(field, size, *value);
}

// ID3v2 numbers: 0 (the delete form) unsets; a value beyond 16 bits does not
// fit the field and unsets it too.
void applyNumber(std::uint16_t& field, int value) {
  if (value == -1) return;
  field = value > 0 && value < kUnsetNumber ? static_cast<std::uint16_t>(value) : kUnsetNumber;
}

void applyV1Options(const ToolOptions& o, V1Tag& v1) {
  applyLatin1(v1.title, sizeof v1.title, o.v1Title);
  applyLatin1(v1.artist, sizeof v1.artist, o.v1Artist);
  applyLatin1(v1.album, sizeof v1.album, o.v1Album);
  applyLatin1(v1.year, sizeof v1.year, o.v1Year);
  applyLatin1(v1.comment, sizeof v1.comment, o.v1Comment);
  if (o.v1Track != -1) {
    const auto track = static_cast<std::uint8_t>(o.v1Track & 0xFF);
    v1.track = track == 0 ? kUnsetV1Byte : track;
  }
  if (o.v1Genre != -1) v1.genre = static_cast<std::uint8_t>(o.v1Genre & 0xFF);
}

void applyUniqueId(const ToolOptions& o, UniqueFileID& ufid) {
  if (!givesUniqueId(o)) return;
  if (o.ufidOwner->empty()) {
    ufid.owner.reset();
  } else {
    setText(ufid.owner, *o.ufidOwner);
  }
  const std::size_t count = std::min<std::size_t>(o.ufidId->size(), sizeof ufid.data - 1);
  std::fill(std::begin(ufid.data), std::end(ufid.data), std::uint8_t{0});
  std::copy_n(o.ufidId->data(), count, ufid.data);
  ufid.datasize = static_cast<std::int32_t>(count);
}

// Removes the first `count` pictures of the list.
void removeLeadingPictures(ID3Tag& track, int count) {
  for (int i = 0; i < count; ++i) track.removePicture(0);
}

}  // namespace

int applyFieldOptions(const ToolOptions& o, ID3Tag& track, std::FILE* out) {
  TagData& d = track.tagdata;
  int status = kTrackOk;

  applyV1Options(o, track.v1data);

  for (const NumberOption& number : kNumberOptions) {
    applyNumber(*numberField(d, number.field), o.*number.option);
  }
  for (const TextOption& text : kTextOptions) {
    if (const OptionalText& value = o.*text.option) setFieldText(track, text.field, *value);
  }
  if (o.year) boundedCopy(d.year, sizeof d.year, o.year->c_str());
  // -cl sets the flag, its delete form --cl clears it.
  if (o.compilation != -1) d.compilation = o.compilation > 0;

  // The setters cut ISRC and key and normalise the timestamps.
  if (o.isrc) track.setIsrc(o.isrc->c_str());
  if (o.recordTime) track.setRecordTime(o.recordTime->c_str());
  if (o.releaseTime) track.setReleaseTime(o.releaseTime->c_str());
  if (o.initialKey) track.setInitialKey(o.initialKey->c_str());
  if (o.advisory != -1) d.advisory = o.advisory;
  applyUniqueId(o, d.uniqueid);
  if (o.rating != -1) track.setRating(o.rating);

  if (o.podcastMark == ToolOptions::kPodcastOn) d.podcast = true;
  if (o.podcastMark == ToolOptions::kPodcastOff) d.podcast = false;

  if (o.removeLyrics > 0) d.lyrics.clear();
  applyText(d.lyrics, o.lyrics);

  // The new picture is loaded before the old ones go, so that a replacement
  // (-ir, or -rim with -im) whose file cannot be loaded keeps the pictures
  // the track has.
  if (o.pictureFile) {
    const ExchangeResult loaded = loadPictureFile(track, *o.pictureFile);
    printExchangeMessages(loaded, out);
    if (loaded.ok()) {
      if (o.removeImages > 0) removeLeadingPictures(track, track.pictureCount() - 1);
    } else {
      status = kTrackPictureFailed;
    }
  } else if (o.removeImages > 0) {
    removeLeadingPictures(track, track.pictureCount());
  }

  if (givesV1Field(o)) {
    track.v1data.enabled = true;
    track.v1changed = true;
  }
  if (givesV2Field(o)) {
    d.enabled = true;
    track.v2changed = true;
  }
  return status;
}

}  // namespace tagwr
