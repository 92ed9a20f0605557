// The tag records of a track: TagData holds every ID3v2-level value, V1Tag
// the values of the 128-byte ID3v1 block. Records own all their buffers; a
// null pointer means "not set", and an absent or empty value is never
// written to a file. Numbers that can be unset use the markers below.
//
// Pictures, user texts and frames kept verbatim live in one growable list
// shape (EntryList) that is created on the first insertion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "support/strings.h"
#include "support/unicode_text.h"

namespace tagwr {

inline constexpr std::uint16_t kUnsetNumber = 0xFFFF;  // track, tracks, set, sets
inline constexpr std::uint8_t kUnsetV1Byte = 255;      // V1 track and genre

// Growable list of owned entries. Insertion at index i (0 <= i <= count)
// shifts later entries up; when count equals capacity the capacity becomes
// twice max(count, 1) first. Removal frees the entry and shifts later
// entries down.
template <typename Entry>
struct EntryList {
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  std::unique_ptr<std::unique_ptr<Entry>[]> items;

  // False (list unchanged, `entry` released) when `index` is outside
  // 0..count or `entry` is null.
  bool insert(std::int32_t index, std::unique_ptr<Entry> entry);
  bool append(std::unique_ptr<Entry> entry) { return insert(count, std::move(entry)); }
  // An index outside 0..count-1 is ignored.
  void remove(std::int32_t index);
  // Null when `index` is outside 0..count-1.
  Entry* at(std::int32_t index) const {
    return index >= 0 && index < count ? items[index].get() : nullptr;
  }
  // A deep copy (entries cloned, same count and capacity).
  std::unique_ptr<EntryList> clone() const;
};

struct PictureEntry {
  std::unique_ptr<std::uint8_t[]> data;  // the image bytes
  std::int32_t size = 0;
  char format[8] = "";  // "jpeg", "png", "gif", "tiff" or "bmp"
  // As read from the frame, so that a save gives them back; a picture the
  // user adds is "Other" (0) without a description.
  std::uint8_t type = 0;    // APIC picture type (3 = front cover)
  UnicodeText description;  // APIC description

  // A picture holding a copy of `size` bytes and the format word cut to 4
  // characters; null for null data, a negative size or no memory.
  static std::unique_ptr<PictureEntry> make(const std::uint8_t* data, std::int32_t size,
                                            const char* format);
  std::unique_ptr<PictureEntry> clone() const;
};

struct UserTextEntry {
  UnicodeText description;
  UnicodeText value;

  std::unique_ptr<UserTextEntry> clone() const;
};

struct PrivateFrameEntry {
  std::unique_ptr<std::uint8_t[]> data;  // the frame payload as read
  std::int32_t size = 0;
  char id[9] = "";  // frame identifier, at most 8 characters

  // An entry holding a copy of `size` bytes and `id` cut to 8 characters;
  // null for null data with a non-zero size, a negative size or no memory.
  static std::unique_ptr<PrivateFrameEntry> make(const char* id, const std::uint8_t* data,
                                                 std::int32_t size);
  std::unique_ptr<PrivateFrameEntry> clone() const;
};

using PicDataArray = EntryList<PictureEntry>;
using UserTextArray = EntryList<UserTextEntry>;
using PrivateDataArray = EntryList<PrivateFrameEntry>;

// Popularimeter (POPM).
struct PopularityData {
  OwnedText email;
  std::uint8_t rate = 0;  // 0 = no rating, else 1..255
  OwnedText counter;      // play counter as decimal text; null when the frame has none
};

// Unique file identifier (UFID).
struct UniqueFileID {
  OwnedText owner;
  std::uint8_t data[65] = {};
  std::int32_t datasize = 0;  // valid bytes of `data`, 0..64
};

// Every ID3v2-level value, in the order of the record; the comments name the
// ID3v2.3/2.4 frame each field is read from and written to.
struct TagData {
  bool enabled = false;                        // the V2 tag is in use
  UnicodeText title;                           // TIT2
  UnicodeText artist;                          // TPE1
  UnicodeText album;                           // TALB
  char year[5] = "";                           // TYER, at most 4 characters
  UnicodeText comment;                         // COMM
  UnicodeText composer;                        // TCOM
  UnicodeText origArtist;                      // TOPE
  UnicodeText copyright;                       // TCOP
  OwnedText url;                               // WXXX
  OwnedText artisturl;                         // WOAR
  OwnedText encodedBy;                         // TENC
  std::uint16_t track = kUnsetNumber;          // TRCK number
  std::uint16_t tracks = kUnsetNumber;         // TRCK total
  UnicodeText genre;                           // TCON, as the genre name
  bool compilation = false;                    // TCMP
  OwnedText musiccdid;                         // MCDI
  OwnedText grouping;                          // reserved; never read or written
  std::unique_ptr<PicDataArray> picdata;       // APIC; null until the first picture
  UnicodeText lyrics;                          // USLT
  UnicodeText conductor;                       // TPE3
  UnicodeText lyricist;                        // TEXT
  UnicodeText publisher;                       // TPUB
  UnicodeText orchestra;                       // TPE2 (album artist)
  UnicodeText content;                         // TIT1
  UnicodeText subtitle;                        // TIT3
  UnicodeText encsettings;                     // TSSE
  std::unique_ptr<UserTextArray> usertext;     // TXXX; null until the first entry
  std::uint16_t set = kUnsetNumber;            // TPOS number
  std::uint16_t sets = kUnsetNumber;           // TPOS total
  OwnedText isrc;                              // TSRC
  OwnedText releasetime;                       // TDRL (written in 2.4 only)
  OwnedText recordtime;                        // TDRC (written in 2.4 only)
  OwnedText bpm;                               // TBPM
  OwnedText initialkey;                        // TKEY
  PopularityData popularity;                   // POPM
  bool podcast = false;                        // PCST present
  UnicodeText podcastid;                       // TGID
  OwnedText podcastfeed;                       // WFED
  UnicodeText podcastdesc;                     // TDES
  std::unique_ptr<PrivateDataArray> privdata;  // frames kept verbatim
  std::int32_t advisory = 0;                   // TRTG: 0 none, 1 explicit, 2 clean
  OwnedText producednotice;                    // TPRO (written in 2.4 only)
  OwnedText mood;                              // TMOO (written in 2.4 only)
  OwnedText iswc;                              // TSWC
  UniqueFileID uniqueid;                       // UFID
  // The language and descriptor of the COMM and USLT frames the comment and
  // the lyrics were read from, written back with them; a language that is
  // not three printable characters is written as "eng".
  char commentlanguage[4] = "";    // COMM language
  UnicodeText commentdescription;  // COMM descriptor
  char lyricslanguage[4] = "";     // USLT language
  UnicodeText lyricsdescription;   // USLT descriptor

  // Frees every owned buffer and entry and restores the defaults above.
  void clear();
  // A deep copy of every field, lists included.
  TagData clone() const;
};

// The ID3v1 values as stored in the 128-byte block.
struct V1Tag {
  bool enabled = false;  // the V1 tag is in use
  char title[31] = "";
  char artist[31] = "";
  char album[31] = "";
  char year[5] = "";
  char comment[30] = "";
  std::uint8_t track = kUnsetV1Byte;
  std::uint8_t genre = kUnsetV1Byte;  // genre index

  // All texts empty, not enabled, track and genre unset.
  void clear() { *this = V1Tag{}; }
};

// ---- EntryList implementation -------------------------------------------

template <typename Entry>
bool EntryList<Entry>::insert(std::int32_t index, std::unique_ptr<Entry> entry) {
  if (entry == nullptr || index < 0 || index > count) return false;
  if (count == capacity) {
    const std::int32_t base = count > 1 ? count : 1;
    if (base > INT32_MAX / 2) return false;
    const std::int32_t grown = base * 2;
    std::unique_ptr<std::unique_ptr<Entry>[]> larger(new (std::nothrow)
                                                         std::unique_ptr<Entry>[grown]);
    if (larger == nullptr) return false;
    for (std::int32_t i = 0; i < count; ++i) larger[i] = std::move(items[i]);
    items = std::move(larger);
    capacity = grown;
  }
  for (std::int32_t i = count; i > index; --i) items[i] = std::move(items[i - 1]);
  items[index] = std::move(entry);
  ++count;
  return true;
}

template <typename Entry>
void EntryList<Entry>::remove(std::int32_t index) {
  if (index < 0 || index >= count) return;
  for (std::int32_t i = index; i + 1 < count; ++i) items[i] = std::move(items[i + 1]);
  items[count - 1].reset();
  --count;
}

template <typename Entry>
std::unique_ptr<EntryList<Entry>> EntryList<Entry>::clone() const {
  auto copy = std::make_unique<EntryList>();
  if (capacity > 0) {
    copy->items = std::make_unique<std::unique_ptr<Entry>[]>(capacity);
    copy->capacity = capacity;
  }
  // An entry that cannot be copied (no memory) is left out rather than
  // leaving a hole in the list.
  for (std::int32_t i = 0; i < count; ++i) {
    std::unique_ptr<Entry> entry = items[i] != nullptr ? items[i]->clone() : nullptr;
    if (entry != nullptr) copy->items[copy->count++] = std::move(entry);
  }
  return copy;
}

}  // namespace tagwr
