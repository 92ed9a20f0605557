// Helpers shared by the ID3v2 writer, copy and save tests: a minimal frame
// splitter for rendered tags, builders for MPEG audio and AIFF files made in
// code, and small setters for tag values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/strings.h"
#include "support/unicode_text.h"
#include "tag/id3_tag.h"
#include "tests/testing/mpeg_frames.h"

namespace tagwr::testing {

struct ParsedFrame {
  std::string id;
  std::string payload;
  std::uint32_t declaredSize = 0;
};

struct ParsedTag {
  int version = 0;
  std::uint32_t size = 0;  // synchsafe size from the header
  std::vector<ParsedFrame> frames;
  std::string padding;

  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (const ParsedFrame& f : frames) out.push_back(f.id);
    return out;
  }
  // The payload of the first frame `id`; "<none>" when there is none.
  std::string payload(const std::string& id) const {
    for (const ParsedFrame& f : frames) {
      if (f.id == id) return f.payload;
    }
    return "<none>";
  }
  int count(const std::string& id) const {
    int n = 0;
    for (const ParsedFrame& f : frames) n += f.id == id ? 1 : 0;
    return n;
  }
};

inline std::uint32_t synchsafeAt(const std::string& b, std::size_t at) {
  return (static_cast<std::uint32_t>(b[at] & 0x7F) << 21) |
         (static_cast<std::uint32_t>(b[at + 1] & 0x7F) << 14) |
         (static_cast<std::uint32_t>(b[at + 2] & 0x7F) << 7) |
         static_cast<std::uint32_t>(b[at + 3] & 0x7F);
}

inline std::uint32_t bigEndianAt(const std::string& b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3]));
}

// Splits a rendered tag (header first) into its frames. Fails the test on a
// layout the writer must never produce.
inline ParsedTag parseTag(const std::string& bytes) {
  ParsedTag tag;
  if (bytes.size() < 10 || bytes.compare(0, 3, "ID3") != 0) {
    ADD_FAILURE() << "no ID3v2 header";
    return tag;
  }
  tag.version = bytes[3];
  tag.size = synchsafeAt(bytes, 6);
  const std::size_t end = 10 + tag.size;
  if (end > bytes.size()) {
    ADD_FAILURE() << "tag size beyond the data";
    return tag;
  }
  std::size_t pos = 10;
  while (pos + 10 <= end && bytes[pos] != 0) {
    ParsedFrame frame;
    frame.id = bytes.substr(pos, 4);
    frame.declaredSize =
        tag.version >= 4 ? synchsafeAt(bytes, pos + 4) : bigEndianAt(bytes, pos + 4);
    EXPECT_EQ(0, bytes[pos + 8]) << frame.id;
    EXPECT_EQ(0, bytes[pos + 9]) << frame.id;
    if (pos + 10 + frame.declaredSize > end) {
      ADD_FAILURE() << "frame " << frame.id << " runs past the tag";
      return tag;
    }
    frame.payload = bytes.substr(pos + 10, frame.declaredSize);
    tag.frames.push_back(frame);
    pos += 10 + frame.declaredSize;
  }
  tag.padding = bytes.substr(pos, end - pos);
  return tag;
}

// UTF-16LE with a byte-order mark as the writer puts it in a frame.
inline std::string utf16le(const std::u16string& text, bool terminate = true) {
  std::string out = "\xFF\xFE";
  for (char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  if (terminate) out += std::string(2, '\0');
  return out;
}

inline void setWideText(UnicodeText& text, const std::u16string& units) { setWide(text, units); }

inline std::string be32(std::uint32_t v) {
  std::string out(4, '\0');
  out[0] = static_cast<char>(v >> 24);
  out[1] = static_cast<char>(v >> 16);
  out[2] = static_cast<char>(v >> 8);
  out[3] = static_cast<char>(v);
  return out;
}

// A chunk: identifier, big-endian size, data and a pad byte for odd sizes.
inline std::string aiffChunk(const std::string& id, const std::string& data, bool pad = true) {
  std::string out = id + be32(static_cast<std::uint32_t>(data.size())) + data;
  if (pad && data.size() % 2 != 0) out += '\0';
  return out;
}

// A COMM chunk for 2 channels, `frames` sample frames, 16 bits, 44100 Hz.
inline std::string aiffComm(std::uint32_t frames) {
  std::string data = std::string("\x00\x02", 2) + be32(frames) + std::string("\x00\x10", 2);
  // 44100 as an 80-bit extended float.
  data += std::string("\x40\x0E\xAC\x44\x00\x00\x00\x00\x00\x00", 10);
  return aiffChunk("COMM", data);
}

// An SSND chunk: offset 0, block size 0, then `sampleBytes` of sound.
inline std::string aiffSsnd(std::size_t sampleBytes) {
  std::string data(8, '\0');
  for (std::size_t i = 0; i < sampleBytes; ++i) data += static_cast<char>(0x20 + i % 91);
  return aiffChunk("SSND", data);
}

// "FORM" + size (body length + 4, or `formSize` when given) + "AIFF" + body.
inline std::string aiffFile(const std::string& body, long long formSize = -1) {
  const std::uint32_t size = formSize >= 0 ? static_cast<std::uint32_t>(formSize)
                                           : static_cast<std::uint32_t>(body.size() + 4);
  return "FORM" + be32(size) + "AIFF" + body;
}

struct AiffChunkInfo {
  std::string id;
  std::uint32_t size = 0;
  std::size_t offset = 0;
};

// The chunks of an AIFF file as laid out (no checks beyond the bytes held).
inline std::vector<AiffChunkInfo> aiffChunks(const std::string& file) {
  std::vector<AiffChunkInfo> chunks;
  std::size_t pos = 12;
  while (pos + 8 <= file.size()) {
    AiffChunkInfo c;
    c.id = file.substr(pos, 4);
    c.size = bigEndianAt(file, pos + 4);
    c.offset = pos;
    chunks.push_back(c);
    pos += 8 + c.size + (c.size % 2);
  }
  return chunks;
}

inline std::vector<std::string> aiffChunkIds(const std::string& file) {
  std::vector<std::string> ids;
  for (const AiffChunkInfo& c : aiffChunks(file)) ids.push_back(c.id);
  return ids;
}

// A track holding one value in every field the writer knows.
inline void fillEveryField(ID3Tag& tag) {
  TagData& d = tag.tagdata;
  d.enabled = true;
  d.track = 3;
  d.tracks = 9;
  setNarrow(d.title, "Title");
  setNarrow(d.artist, "Artist");
  setNarrow(d.album, "Album");
  std::snprintf(d.year, sizeof d.year, "2001");
  setNarrow(d.genre, "Jazz");
  setNarrow(d.comment, "Comment");
  setNarrow(d.composer, "Composer");
  setNarrow(d.copyright, "Copyright");
  setNarrow(d.origArtist, "Original");
  setText(d.encodedBy, "Encoder");
  setText(d.url, "http://example.org/");
  d.compilation = true;
  setNarrow(d.conductor, "Conductor");
  setNarrow(d.lyricist, "Lyricist");
  setNarrow(d.publisher, "Publisher");
  setNarrow(d.orchestra, "Orchestra");
  setNarrow(d.content, "Content");
  setNarrow(d.subtitle, "Subtitle");
  setNarrow(d.encsettings, "Settings");
  d.set = 1;
  d.sets = 2;
  tag.setIsrc("GBAYE0601498");
  setText(d.bpm, "96");
  tag.setInitialKey("C#m");
  setText(d.artisturl, "http://artist.example.org/");
  d.popularity.rate = 204;
  setText(d.uniqueid.owner, "http://musicbrainz.org");
  std::memcpy(d.uniqueid.data, "0123456789", 10);
  d.uniqueid.datasize = 10;
  setText(d.musiccdid, "CDID");
  tag.setReleaseTime("2002-03-04");
  tag.setRecordTime("2001-02-03T04:05:06");
  setText(d.producednotice, "2001 Label");
  setText(d.mood, "Calm");
  d.podcast = true;
  setNarrow(d.podcastid, "pod-id");
  setText(d.podcastfeed, "http://feed.example.org/");
  setNarrow(d.podcastdesc, "About");
  d.advisory = 1;
  setText(d.iswc, "T-123.456.789-0");
  d.usertext = std::make_unique<UserTextArray>();
  auto entry = std::make_unique<UserTextEntry>();
  setNarrow(entry->description, "K");
  setNarrow(entry->value, "V");
  d.usertext->append(std::move(entry));
  setNarrow(d.lyrics, "Lyrics");
  d.privdata = std::make_unique<PrivateDataArray>();
  const std::uint8_t payload[] = {0, 'x'};
  d.privdata->append(PrivateFrameEntry::make("TLAN", payload, 2));
  const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
  tag.addPicture(jpeg, sizeof jpeg, "jpeg", false);
}

}  // namespace tagwr::testing
