/*
 * Builds and deep-copies the tag records. Picture and verbatim-frame entries copy their payload
 * into a new buffer, user texts clone both texts, and TagData::clone rebuilds a record field by
 * field. Payload buffers use nothrow new, so a failed allocation for image or frame bytes yields a
 * null entry instead of an exception.
 */
#include "tag/tag_data.h"

#include <cstring>

#include "tag/fixed_text.h"

namespace tagwr {
namespace {

// A copy of `size` bytes; null when there is no memory. A size of 0 gives an
// empty (non-null) block so that an entry always has a payload pointer.
std::unique_ptr<std::uint8_t[]> copyBytes(const std::uint8_t* data, std::int32_t size) {
  // Because of the extra byte for size 0, a null result means only that allocation failed, and
  // make rejects the entry on that.
  std::unique_ptr<std::uint8_t[]> copy(
      new (std::nothrow) std::uint8_t[size > 0 ? static_cast<std::size_t>(size) : 1]);
  if (copy != nullptr && size > 0) std::memcpy(copy.get(), data, static_cast<std::size_t>(size));
  return copy;
}

}  // namespace

std::unique_ptr<PictureEntry> PictureEntry::make(const std::uint8_t* data, std::int32_t size,
                                                 const char* format) {
  // Unlike PrivateFrameEntry::make, null data is refused even with size 0.
  if (data == nullptr || size < 0) return nullptr;
  auto entry = std::make_unique<PictureEntry>();
  entry->data = copyBytes(data, size);
  if (entry->data == nullptr) return nullptr;
  entry->size = size;
  copyToField(entry->format, format, 4);
  return entry;
}

std::unique_ptr<PictureEntry> PictureEntry::clone() const {
  // clone goes through make and so returns null on the same failures; type and description are set
  // only once the payload is copied.
  std::unique_ptr<PictureEntry> copy = make(data.get(), size, format);
  if (copy != nullptr) {
    copy->type = type;
    copy->description = description.clone();
  }
  return copy;
}

std::unique_ptr<UserTextEntry> UserTextEntry::clone() const {
  auto entry = std::make_unique<UserTextEntry>();
  entry->description = description.clone();
  entry->value = value.clone();
  return entry;
}

std::unique_ptr<PrivateFrameEntry> PrivateFrameEntry::make(const char* id, const std::uint8_t* data,
                                                           std::int32_t size) {
  // Null data is accepted only with size 0, giving an empty payload: copyBytes allocates one byte
  // and copies nothing.
  if (size < 0 || (data == nullptr && size != 0)) return nullptr;
  auto entry = std::make_unique<PrivateFrameEntry>();
  entry->data = copyBytes(data, size);
  if (entry->data == nullptr) return nullptr;
  entry->size = size;
  copyToField(entry->id, id, 8);
  return entry;
}

std::unique_ptr<PrivateFrameEntry> PrivateFrameEntry::clone() const {
  return make(id, data.get(), size);
}

void TagData::clear() { *this = TagData{}; }

TagData TagData::clone() const {
  TagData c;
  c.enabled = enabled;
  c.title = title.clone();
  c.artist = artist.clone();
  c.album = album.clone();
  // Fixed arrays are copied over their full size with memcpy, while texts behind pointers are
  // duplicated so the copy owns its own buffers.
  std::memcpy(c.year, year, sizeof year);
  c.comment = comment.clone();
  c.composer = composer.clone();
  c.origArtist = origArtist.clone();
  c.copyright = copyright.clone();
  c.url = duplicateText(url.get());
  c.artisturl = duplicateText(artisturl.get());
  c.encodedBy = duplicateText(encodedBy.get());
  c.track = track;
  c.tracks = tracks;
  c.genre = genre.clone();
  c.compilation = compilation;
  c.musiccdid = duplicateText(musiccdid.get());
  c.grouping = duplicateText(grouping.get());
  // Lists are cloned only when present, so a null list stays null in the copy.
  if (picdata != nullptr) c.picdata = picdata->clone();
  c.lyrics = lyrics.clone();
  c.conductor = conductor.clone();
  c.lyricist = lyricist.clone();
  c.publisher = publisher.clone();
  c.orchestra = orchestra.clone();
  c.content = content.clone();
  c.subtitle = subtitle.clone();
  c.encsettings = encsettings.clone();
  if (usertext != nullptr) c.usertext = usertext->clone();
  c.set = set;
  c.sets = sets;
  c.isrc = duplicateText(isrc.get());
  c.releasetime = duplicateText(releasetime.get());
  c.recordtime = duplicateText(recordtime.get());
  c.bpm = duplicateText(bpm.get());
  c.initialkey = duplicateText(initialkey.get());
  c.popularity.email = duplicateText(popularity.email.get());
  c.popularity.rate = popularity.rate;
  c.popularity.counter = duplicateText(popularity.counter.get());
  c.podcast = podcast;
  c.podcastid = podcastid.clone();
  c.podcastfeed = duplicateText(podcastfeed.get());
  c.podcastdesc = podcastdesc.clone();
  if (privdata != nullptr) c.privdata = privdata->clone();
  c.advisory = advisory;
  c.producednotice = duplicateText(producednotice.get());
  c.mood = duplicateText(mood.get());
  c.iswc = duplicateText(iswc.get());
  c.uniqueid.owner = duplicateText(uniqueid.owner.get());
  // All 65 bytes of the identifier buffer are copied whatever datasize says, so the copy is
  // byte-identical.
  std::memcpy(c.uniqueid.data, uniqueid.data, sizeof uniqueid.data);
  c.uniqueid.datasize = uniqueid.datasize;
  std::memcpy(c.commentlanguage, commentlanguage, sizeof commentlanguage);
  c.commentdescription = commentdescription.clone();
  std::memcpy(c.lyricslanguage, lyricslanguage, sizeof lyricslanguage);
  c.lyricsdescription = lyricsdescription.clone();
  return c;
}

}  // namespace tagwr
