#include "tag/id3v2_write_frames.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "support/byte_order.h"
#include "support/format.h"
#include "support/genres.h"
#include "support/unicode_text.h"
#include "tag/id3_tag.h"
#include "tag/play_counter.h"
#include "tag/tag_data.h"
#include "tag/text_values.h"

namespace tagwr {
namespace {

constexpr std::uint16_t kMark = 0xFEFF;
constexpr std::uint16_t kSwappedMark = 0xFFFE;
constexpr std::size_t kYearChars = 4;
constexpr std::size_t kMimeChars = 11;
constexpr char kLanguage[] = "eng";

bool isTrimmedSpace(std::uint16_t c) { return c == 9 || c == 10 || c == 13 || c == 32; }

template <typename Text>
void trimEnds(Text& text) {
  auto unit = [&](std::size_t i) {
    return static_cast<std::uint16_t>(
        static_cast<std::make_unsigned_t<typename Text::value_type>>(text[i]));
  };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isTrimmedSpace(unit(begin))) ++begin;
  while (end > begin && isTrimmedSpace(unit(end - 1))) --end;
  text = text.substr(begin, end - begin);
}

// The characters of a text value, taken within its buffer whatever its
// length field says: either ISO-8859-1 bytes or host-order UTF-16 units
// without the byte-order mark. A wide value held in the other byte order
// (its mark reads FFFE) is swapped.
struct PlainText {
  bool wide = false;
  std::string narrow;
  std::u16string units;

  bool empty() const { return wide ? units.empty() : narrow.empty(); }
};

PlainText plainText(const UnicodeText& text, bool trim) {
  PlainText plain;
  if (text.data == nullptr || text.bytes == 0) return plain;
  if (text.unicode == 0) {
    const char* bytes = reinterpret_cast<const char*>(text.data.get());
    plain.narrow.assign(bytes, strnlen(bytes, text.bytes));
  } else {
    plain.wide = true;
    const std::size_t available = text.bytes / 2;
    std::size_t start = 0;
    bool swap = false;
    std::uint16_t first = 0;
    if (available > 0) std::memcpy(&first, text.data.get(), 2);
    if (first == kMark) {
      start = 1;
    } else if (first == kSwappedMark) {
      start = 1;
      swap = true;
    }
    for (std::size_t i = start; i < available; ++i) {
      std::uint16_t unit = 0;
      std::memcpy(&unit, text.data.get() + i * 2, 2);
      if (swap) unit = static_cast<std::uint16_t>((unit << 8) | (unit >> 8));
      if (unit == 0) break;
      plain.units.push_back(static_cast<char16_t>(unit));
    }
  }
  if (trim) {
    if (plain.wide) {
      trimEnds(plain.units);
    } else {
      trimEnds(plain.narrow);
    }
  }
  return plain;
}

std::string plainNarrow(const char* text, std::size_t maxChars, bool trim) {
  if (text == nullptr) return {};
  std::string plain(text, strnlen(text, maxChars));
  if (trim) trimEnds(plain);
  return plain;
}

constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

void append(FrameBytes& out, std::string_view bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void appendZeros(FrameBytes& out, std::size_t count) { out.insert(out.end(), count, 0); }

// UTF-16 little-endian with its byte-order mark (bytes FF FE first) and,
// with `terminate`, a zero unit.
void appendWide(FrameBytes& out, const std::u16string& units, bool terminate) {
  out.push_back(0xFF);
  out.push_back(0xFE);
  for (char16_t unit : units) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  if (terminate) appendZeros(out, 2);
}

// Text frames: encoding 0 and the bytes without terminator, or encoding 1
// and terminated UTF-16 with its mark.
FrameBytes textPayload(const PlainText& text) {
  FrameBytes payload;
  if (text.wide) {
    payload.push_back(kEncodingUtf16);
    appendWide(payload, text.units, true);
  } else {
    payload.push_back(kEncodingLatin1);
    append(payload, text.narrow);
  }
  return payload;
}

FrameBytes narrowPayload(const std::string& text) {
  FrameBytes payload;
  payload.push_back(kEncodingLatin1);
  append(payload, text);
  return payload;
}

// Widens an ISO-8859-1 text in place (without loss) so that it can share a
// UTF-16 frame with a wide one.
void widen(PlainText& text) {
  if (text.wide) return;
  for (unsigned char c : text.narrow) text.units.push_back(c);
  text.wide = true;
}

// The language a COMM or USLT frame carries: the one read with it when it
// is three printable characters, else "eng".
std::string_view commentLanguage(const char* language) {
  if (language == nullptr || strnlen(language, 4) != 3) return kLanguage;
  for (int i = 0; i < 3; ++i) {
    if (language[i] < 32 || language[i] > 126) return kLanguage;
  }
  return std::string_view(language, 3);
}

// COMM and USLT: language, descriptor, then the text. When either the
// descriptor or the text is UTF-16 both are written as UTF-16.
FrameBytes commentPayload(const PlainText& text, const char* language,
                          const UnicodeText& description, int version) {
  PlainText body = text;
  PlainText descriptor = plainText(description, false);
  FrameBytes payload;
  if (body.wide || descriptor.wide) {
    widen(body);
    widen(descriptor);
    payload.push_back(kEncodingUtf16);
    append(payload, commentLanguage(language));
    appendWide(payload, descriptor.units, true);
    appendWide(payload, body.units, true);
    // Version 3 readers take the text to the end of the frame and ignore the
    // extra zero unit; from version 4 on a zero unit separates values, and it
    // would read as a second, empty comment.
    if (version < 4) appendZeros(payload, 2);
  } else {
    payload.push_back(kEncodingLatin1);
    append(payload, commentLanguage(language));
    append(payload, descriptor.narrow);
    payload.push_back(0);
    append(payload, body.narrow);
  }
  return payload;
}

// TXXX: description and value in one encoding. When either side is UTF-16
// both are written as UTF-16 (an ISO-8859-1 text widens without loss), so
// no character of either side is lost.
FrameBytes userTextPayload(const UserTextEntry& entry) {
  PlainText description = plainText(entry.description, false);
  PlainText value = plainText(entry.value, false);
  FrameBytes payload;
  if (description.wide || value.wide) {
    widen(description);
    widen(value);
    payload.push_back(kEncodingUtf16);
    appendWide(payload, description.units, true);
    appendWide(payload, value.units, true);
  } else {
    payload.push_back(kEncodingLatin1);
    append(payload, description.narrow);
    payload.push_back(0);
    append(payload, value.narrow);
  }
  return payload;
}

// The values of a joined text (see tag/text_values.h), each of the text's
// kind; one value for a text without the separator.
std::vector<PlainText> valuesOf(const PlainText& text) {
  std::vector<PlainText> values;
  if (text.wide) {
    for (std::u16string& units : splitValues(text.units)) {
      values.push_back(PlainText{true, {}, std::move(units)});
    }
  } else {
    for (std::string& chars : splitValues(text.narrow)) {
      values.push_back(PlainText{false, std::move(chars), {}});
    }
  }
  return values;
}

// Version 2.3 keeps several values in one text joined by "/".
PlainText joinedForVersion3(const std::vector<PlainText>& values) {
  PlainText joined;
  for (std::size_t i = 0; i < values.size(); ++i) {
    joined.wide = joined.wide || values[i].wide;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    PlainText value = values[i];
    if (joined.wide) widen(value);
    if (i > 0) {
      joined.narrow += kVersion3Separator;
      joined.units += u'/';
    }
    joined.narrow += value.narrow;
    joined.units += value.units;
  }
  return joined;
}

// Version 2.4 text frames with several values: each value ends in a zero
// character (the last one may leave it out), and each UTF-16 value carries
// its own byte-order mark.
FrameBytes valueListPayload(std::vector<PlainText> values) {
  bool wide = false;
  for (const PlainText& value : values) wide = wide || value.wide;
  FrameBytes payload;
  payload.push_back(wide ? kEncodingUtf16 : kEncodingLatin1);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (wide) {
      widen(values[i]);
      appendWide(payload, values[i].units, true);
    } else {
      if (i > 0) payload.push_back(0);
      append(payload, values[i].narrow);
    }
  }
  return payload;
}

// A text frame of `version` for a text that may hold several values.
FrameBytes textValuesPayload(const PlainText& text, int version) {
  const std::vector<PlainText> values = valuesOf(text);
  if (values.size() <= 1) return textPayload(values.empty() ? text : values[0]);
  if (version < 4) return textPayload(joinedForVersion3(values));
  return valueListPayload(values);
}

// A genre name held as 8-bit text that is one of the standard names also
// carries its number, "(17)Rock", which readers that know only the numbers
// understand.
PlainText genreText(const PlainText& genre) {
  if (genre.wide) return genre;
  const int index = genreIndex(genre.narrow.c_str(), false);
  if (index < 0) return genre;
  return PlainText{false, "(" + std::to_string(index) + ")" + genre.narrow, {}};
}

// TCON: version 2.4 lists several genres value by value, each with its
// number when it has one; version 2.3 joins them with "/".
FrameBytes genrePayload(const PlainText& genre, int version) {
  std::vector<PlainText> values = valuesOf(genre);
  if (values.size() <= 1) return textPayload(genreText(values.empty() ? genre : values[0]));
  if (version < 4) return textPayload(joinedForVersion3(values));
  for (PlainText& value : values) value = genreText(value);
  return valueListPayload(values);
}

class FrameList {
 public:
  explicit FrameList(int version) : version_(version) {}

  // A frame of `id` with `payload`; nothing for an empty payload.
  void add(const char* id, const FrameBytes& payload) {
    if (payload.empty()) return;
    FrameBytes frame(kV2FrameHeaderSize);
    std::memcpy(frame.data(), id, 4);
    const std::uint32_t size =
        static_cast<std::uint32_t>(payload.size() > UINT32_MAX ? UINT32_MAX : payload.size());
    if (version_ >= 4) {
      // A size beyond the synchsafe range makes the whole tag too large; the
      // tag writer refuses it.
      writeSynchsafe32(frame.data() + 4, size > kMaxSynchsafe ? kMaxSynchsafe : size);
    } else {
      writeBE32(frame.data() + 4, size);
    }
    frame.insert(frame.end(), payload.begin(), payload.end());
    frames_.push_back(std::move(frame));
  }

  void addText(const char* id, const UnicodeText& text, bool trim) {
    const PlainText plain = plainText(text, trim);
    if (!plain.empty()) add(id, textValuesPayload(plain, version_));
  }

  // An 8-bit text frame whose text may hold several values.
  void addNarrowValues(const char* id, const std::string& text) {
    if (!text.empty()) add(id, textValuesPayload(PlainText{false, text, {}}, version_));
  }

  void addNarrow(const char* id, const std::string& text) {
    if (!text.empty()) add(id, narrowPayload(text));
  }

  std::vector<FrameBytes> take() { return std::move(frames_); }

 private:
  int version_;
  std::vector<FrameBytes> frames_;
};

}  // namespace

std::size_t v2PaddingFor(std::uint64_t framesSize) {
  std::size_t padding =
      kV2PaddingBlock - static_cast<std::size_t>((framesSize + kV2HeaderSize) % kV2PaddingBlock);
  if (padding < kV2MinimumPadding) padding += kV2PaddingBlock;
  return padding;
}

namespace {

// The leading 4-digit year of the record time; "" when it has none.
std::string recordTimeYear(const TagData& data) {
  if (data.recordtime == nullptr) return {};
  const char* time = data.recordtime.get();
  for (std::size_t i = 0; i < kYearChars; ++i) {
    if (time[i] < '0' || time[i] > '9') return {};
  }
  return std::string(time, kYearChars);
}

}  // namespace

std::string yearForVersion(const TagData& data, int version, bool trim) {
  std::string year = plainNarrow(data.year, kYearChars, trim);
  if (!year.empty() || version >= 4) return year;
  return recordTimeYear(data);
}

std::string yearAsRead(const TagData& data) {
  std::string year = plainNarrow(data.year, kYearChars, false);
  return year.empty() ? recordTimeYear(data) : year;
}

bool isWritableFrameId(const char* id) {
  if (id == nullptr || strnlen(id, 5) != 4) return false;
  for (int i = 0; i < 4; ++i) {
    const char c = id[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::vector<FrameBytes> renderV2Frames(const ID3Tag& tag, int version, bool trim, int replaceMode) {
  const TagData& d = tag.tagdata;
  const bool withLists = replaceMode == 1 || replaceMode == 2;
  FrameList out(version);

  out.addNarrow("TRCK", pairText(d.track, d.tracks, tag.writetotalonly));
  out.addText("TIT2", d.title, trim);
  out.addText("TPE1", d.artist, trim);
  out.addText("TALB", d.album, trim);
  out.addNarrow("TYER", yearForVersion(d, version, trim));
  if (const PlainText genre = plainText(d.genre, trim); !genre.empty()) {
    out.add("TCON", genrePayload(genre, version));
  }
  if (const PlainText comment = plainText(d.comment, false); !comment.empty()) {
    out.add("COMM", commentPayload(comment, d.commentlanguage, d.commentdescription, version));
  }
  out.addText("TCOM", d.composer, trim);
  out.addText("TCOP", d.copyright, trim);
  out.addText("TOPE", d.origArtist, trim);
  out.addNarrowValues("TENC", plainNarrow(d.encodedBy.get(), kNoLimit, trim));
  if (d.url != nullptr && d.url[0] != 0) {
    FrameBytes payload{kEncodingLatin1, 0};
    append(payload, d.url.get());
    out.add("WXXX", payload);
  }
  if (d.compilation) out.addNarrow("TCMP", "1");
  out.addText("TPE3", d.conductor, trim);
  out.addText("TEXT", d.lyricist, trim);
  out.addText("TPUB", d.publisher, trim);
  out.addText("TPE2", d.orchestra, trim);
  out.addText("TIT1", d.content, trim);
  out.addText("TIT3", d.subtitle, trim);
  out.addText("TSSE", d.encsettings, trim);
  out.addNarrow("TPOS", pairText(d.set, d.sets, tag.writetotalonly));
  out.addNarrowValues("TSRC", plainNarrow(d.isrc.get(), kNoLimit, trim));
  out.addNarrowValues("TBPM", plainNarrow(d.bpm.get(), kNoLimit, trim));
  out.addNarrowValues("TKEY", plainNarrow(d.initialkey.get(), kNoLimit, trim));
  if (d.artisturl != nullptr && d.artisturl[0] != 0) {
    FrameBytes payload;
    append(payload, d.artisturl.get());
    out.add("WOAR", payload);
  }
  // The e-mail names whose rating this is and the counter counts plays: a
  // rating set by the user changes neither, and a play count outlives a
  // cleared rating.
  if (const FrameBytes counter = playCounterBytes(d.popularity.counter.get());
      d.popularity.rate != 0 || !counter.empty()) {
    FrameBytes payload;
    if (d.popularity.email != nullptr) append(payload, d.popularity.email.get());
    payload.push_back(0);
    payload.push_back(d.popularity.rate);
    payload.insert(payload.end(), counter.begin(), counter.end());
    out.add("POPM", payload);
  }
  // An identifier may be empty: the owner alone is still worth keeping.
  if (d.uniqueid.owner != nullptr && d.uniqueid.owner[0] != 0) {
    FrameBytes payload;
    append(payload, d.uniqueid.owner.get());
    payload.push_back(0);
    const std::int32_t count = std::clamp(d.uniqueid.datasize, 0, 64);
    payload.insert(payload.end(), d.uniqueid.data, d.uniqueid.data + count);
    out.add("UFID", payload);
  }
  if (d.musiccdid != nullptr && d.musiccdid[0] != 0) {
    FrameBytes payload;
    append(payload, d.musiccdid.get());
    out.add("MCDI", payload);
  }
  if (version >= 4) {
    out.addNarrow("TDRL", plainNarrow(d.releasetime.get(), kNoLimit, trim));
    out.addNarrow("TDRC", plainNarrow(d.recordtime.get(), kNoLimit, trim));
    out.addNarrowValues("TPRO", plainNarrow(d.producednotice.get(), kNoLimit, trim));
    out.addNarrowValues("TMOO", plainNarrow(d.mood.get(), kNoLimit, trim));
  }
  if (d.podcast) out.add("PCST", FrameBytes(4, 0));
  out.addText("TGID", d.podcastid, trim);
  if (d.podcastfeed != nullptr && d.podcastfeed[0] != 0) {
    out.addNarrow("WFED", d.podcastfeed.get());
  }
  out.addText("TDES", d.podcastdesc, trim);
  if (d.advisory != 0) out.addNarrow("TRTG", d.advisory == 1 ? "1" : "2");
  out.addNarrowValues("TSWC", plainNarrow(d.iswc.get(), kNoLimit, false));
  if (withLists && d.usertext != nullptr) {
    for (std::int32_t i = 0; i < d.usertext->count; ++i) {
      const UserTextEntry* entry = d.usertext->at(i);
      if (entry == nullptr || entry->value.empty()) continue;
      out.add("TXXX", userTextPayload(*entry));
    }
  }
  if (const PlainText lyrics = plainText(d.lyrics, false); !lyrics.empty()) {
    out.add("USLT", commentPayload(lyrics, d.lyricslanguage, d.lyricsdescription, version));
  }
  if (withLists && d.privdata != nullptr) {
    for (std::int32_t i = 0; i < d.privdata->count; ++i) {
      const PrivateFrameEntry* entry = d.privdata->at(i);
      // A frame of size 0 or with an identifier a header cannot carry would
      // end the frame walk of every reader and lose all frames after it.
      if (entry == nullptr || entry->size <= 0 || entry->data == nullptr ||
          !isWritableFrameId(entry->id)) {
        continue;
      }
      out.add(entry->id, FrameBytes(entry->data.get(), entry->data.get() + entry->size));
    }
  }
  if (d.picdata != nullptr) {
    for (std::int32_t i = 0; i < d.picdata->count; ++i) {
      const PictureEntry* picture = d.picdata->at(i);
      if (picture == nullptr || picture->data == nullptr || picture->size <= 0) continue;
      std::string mime = "image/" + std::string(picture->format, strnlen(picture->format, 4));
      if (mime.size() > kMimeChars) mime.resize(kMimeChars);
      const PlainText description = plainText(picture->description, false);
      FrameBytes payload{description.wide ? std::uint8_t{kEncodingUtf16}
                                          : std::uint8_t{kEncodingLatin1}};
      append(payload, mime);
      payload.push_back(0);
      payload.push_back(picture->type);
      if (description.wide) {
        appendWide(payload, description.units, true);
      } else {
        append(payload, description.narrow);
        payload.push_back(0);
      }
      payload.insert(payload.end(), picture->data.get(), picture->data.get() + picture->size);
      out.add("APIC", payload);
    }
  }
  return out.take();
}

}  // namespace tagwr
