#include <cstring>

#include "support/genres.h"
#include "support/strings.h"
#include "tag/fixed_text.h"
#include "tag/id3v1.h"

namespace tagwr {
namespace {

constexpr std::size_t kTitleOffset = 3;
constexpr std::size_t kArtistOffset = 33;
constexpr std::size_t kAlbumOffset = 63;
constexpr std::size_t kYearOffset = 93;
constexpr std::size_t kCommentOffset = 97;
constexpr std::size_t kTrackOffset = 126;
constexpr std::size_t kGenreOffset = 127;

constexpr std::size_t kTextChars = 30;
constexpr std::size_t kYearChars = 4;
constexpr std::size_t kCommentChars = 29;
constexpr std::size_t kCommentCharsWithTrack = 28;

// Copies the field of `length` bytes at `offset` up to its first zero byte.
template <std::size_t N>
void readField(const std::uint8_t* block, std::size_t offset, std::size_t length, char (&dst)[N]) {
  copyToField(dst, reinterpret_cast<const char*>(block + offset), length);
}

// Writes at most `length` characters of `text` at `offset`, trimmed when
// asked; the rest of the field keeps its zero bytes.
void writeField(V1Block& block, std::size_t offset, std::size_t length, const char* text,
                bool trim) {
  char field[32] = {};
  std::memcpy(field, text, strnlen(text, length));
  if (trim) trimBoth(field);
  std::memcpy(block.data() + offset, field, strnlen(field, length));
}

}  // namespace

bool isV1Block(const std::uint8_t* bytes) {
  return bytes[0] == 'T' && bytes[1] == 'A' && bytes[2] == 'G';
}

void parseV1Block(const std::uint8_t* block, V1Tag* tag) {
  readField(block, kTitleOffset, kTextChars, tag->title);
  readField(block, kArtistOffset, kTextChars, tag->artist);
  readField(block, kAlbumOffset, kTextChars, tag->album);
  readField(block, kYearOffset, kYearChars, tag->year);
  readField(block, kCommentOffset, kCommentChars, tag->comment);
  const std::uint8_t track = block[kTrackOffset];
  tag->track = track == 0 ? kUnsetV1Byte : track;
  // 255 is the format's "no genre"; reading it as "Other" would put a genre
  // into every file saved again.
  const std::uint8_t genre = block[kGenreOffset];
  tag->genre = genre < kStandardGenreCount || genre == kUnsetV1Byte
                   ? genre
                   : static_cast<std::uint8_t>(kGenreOther);
  tag->enabled = true;
}

V1Block buildV1Block(const V1Tag& tag, bool trim) {
  V1Block block{};
  block[0] = 'T';
  block[1] = 'A';
  block[2] = 'G';
  const bool hasTrack = tag.track != 0 && tag.track != kUnsetV1Byte;
  writeField(block, kTitleOffset, kTextChars, tag.title, trim);
  writeField(block, kArtistOffset, kTextChars, tag.artist, trim);
  writeField(block, kAlbumOffset, kTextChars, tag.album, trim);
  writeField(block, kYearOffset, kYearChars, tag.year, trim);
  writeField(block, kCommentOffset, hasTrack ? kCommentCharsWithTrack : kCommentChars, tag.comment,
             trim);
  block[kTrackOffset] = hasTrack ? tag.track : 0;
  block[kGenreOffset] = tag.genre;
  return block;
}

}  // namespace tagwr
