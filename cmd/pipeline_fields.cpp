#include "cmd/pipeline_fields.h"

#include <algorithm>
#include <cstdint>

#include "cmd/exchange_report.h"
#include "cmd/pipeline_options.h"
#include "cmd/pipeline_text.h"
#include "cmd/track_pass.h"
#include "exchange/picture_file.h"

namespace tagwr {
namespace {

// ID3v2 text: Unicode only when a character needs it.
void applyText(UnicodeText& field, const OptionalText& value) {
  if (value) setFromCommandLine(field, value->c_str());
}

void applyLatin1(OwnedText& field, const OptionalText& value) {
  if (value) setLatin1Field(field, *value);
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

  applyNumber(d.track, o.track);
  applyNumber(d.tracks, o.trackCount);
  applyText(d.title, o.title);
  applyText(d.artist, o.artist);
  applyText(d.album, o.album);
  if (o.year) boundedCopy(d.year, sizeof d.year, o.year->c_str());
  applyText(d.genre, o.genre);
  applyText(d.comment, o.comment);
  applyText(d.composer, o.composer);
  applyText(d.copyright, o.copyright);
  applyText(d.origArtist, o.origArtist);
  applyLatin1(d.encodedBy, o.encodedBy);
  applyLatin1(d.url, o.url);
  // -cl sets the flag, its delete form --cl clears it.
  if (o.compilation != -1) d.compilation = o.compilation > 0;

  applyText(d.conductor, o.conductor);
  applyText(d.lyricist, o.lyricist);
  applyText(d.publisher, o.publisher);
  applyText(d.orchestra, o.orchestra);
  applyText(d.content, o.contentGroup);
  applyText(d.subtitle, o.subtitle);
  applyText(d.encsettings, o.encoderSettings);
  applyNumber(d.set, o.setNumber);
  applyNumber(d.sets, o.setCount);

  // The setters cut ISRC and key and normalise the timestamps.
  if (o.isrc) track.setIsrc(o.isrc->c_str());
  if (o.recordTime) track.setRecordTime(o.recordTime->c_str());
  if (o.releaseTime) track.setReleaseTime(o.releaseTime->c_str());
  if (o.initialKey) track.setInitialKey(o.initialKey->c_str());
  applyLatin1(d.bpm, o.bpm);
  applyLatin1(d.artisturl, o.artistUrl);
  if (o.advisory != -1) d.advisory = o.advisory;
  applyLatin1(d.mood, o.mood);
  applyLatin1(d.producednotice, o.producedNotice);
  applyLatin1(d.iswc, o.iswc);
  applyUniqueId(o, d.uniqueid);
  if (o.rating != -1) track.setRating(o.rating);

  if (o.podcastMark == ToolOptions::kPodcastOn) d.podcast = true;
  if (o.podcastMark == ToolOptions::kPodcastOff) d.podcast = false;
  applyText(d.podcastid, o.podcastId);
  applyLatin1(d.podcastfeed, o.podcastFeed);
  applyText(d.podcastdesc, o.podcastDescription);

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
