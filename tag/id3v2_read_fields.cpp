/*
 * Decodes the ID3v2 frames that hold several pieces. Each reader takes one frame's bytes, finds
 * the zero terminator that ends a descriptor, owner or e-mail address with findTerminator, decodes
 * the pieces with decodeText or decodeNarrow, and stores them in the TagData members it is given.
 * The readers keep no state between calls; whether a frame is read at all, for instance only the
 * first COMM, is settled by the caller in id3v2_read_frames.cpp.
 */
#include "tag/id3v2_read_fields.h"

#include <cstring>
#include <string>

#include "support/genres.h"
#include "tag/play_counter.h"

namespace tagwr {
namespace {

// Comment and lyrics frames: encoding, 3-byte language, descriptor.
constexpr std::size_t kLanguageEnd = 4;
// One byte less than the array, so after the memset in readUniqueIdFrame the last byte of `data`
// always stays zero.
constexpr std::size_t kMaxUniqueIdData = sizeof(UniqueFileID::data) - 1;
constexpr int kMaxGenreReference = 125;

bool isMarkByte(std::uint8_t byte) { return byte == 0xFE || byte == 0xFF; }

// UTF-16 text whose writer left out the byte-order mark is taken only when it
// plainly is little-endian: some unit holds a character below U+0100 stored
// low byte first.
bool looksLikeUtf16Text(const std::uint8_t* data, std::size_t size, std::size_t start) {
  if (start < size && size - start >= 2 && isMarkByte(data[start]) && isMarkByte(data[start + 1])) {
    return true;
  }
  // Example: 'A' stored as 41 00 returns true at once, while 00 41 never matches, so text written
  // wholly big-endian without a mark is rejected.
  for (std::size_t i = start; i < size && size - i >= 2; i += 2) {
    if (data[i] != 0 && data[i + 1] == 0) return true;
  }
  return false;
}

int frameEncoding(const FrameData& frame) { return frame.size > 0 ? frame.data[0] : 0; }

}  // namespace

void readCommentFrame(const CommentFields& fields, const FrameData& frame, bool isComment,
                      bool allowUnicode) {
  if (frame.size < kLanguageEnd) return;
  const int encoding = frameEncoding(frame);
  if (!acceptEncoding(encoding, frame.id)) return;
  // The descriptor starts right after the language, so the search for its terminator begins at
  // byte 4.
  const std::size_t end = findTerminator(frame.data, frame.size, kLanguageEnd, encoding);
  if (end == kNoTerminator) return;
  const std::size_t textStart = end + terminatorWidth(encoding);
  if (encoding == kEncodingUtf16 && !looksLikeUtf16Text(frame.data, frame.size, textStart)) {
    return;
  }
  const FrameText all{frame.data, frame.size, encoding};
  if (isComment) {
    const FrameText descriptor{frame.data + kLanguageEnd, end - kLanguageEnd, encoding};
    if (decodeNarrow(descriptor, TextTarget::kAscii).starts_with("iTun")) return;
  }
  fields.text = decodeText(all.from(textStart), textConversion(allowUnicode));
  fields.description =
      decodeText(FrameText{frame.data + kLanguageEnd, end - kLanguageEnd, encoding},
                 textConversion(allowUnicode));
  // Languages are three-letter codes; anything else (zero bytes, control
  // characters) is not kept and the writer's default takes its place.
  fields.language[0] = 0;
  bool printable = true;
  for (std::size_t i = 1; i < kLanguageEnd; ++i) {
    printable = printable && frame.data[i] >= 32 && frame.data[i] <= 126;
  }
  if (printable) {
    std::memcpy(fields.language, frame.data + 1, kLanguageEnd - 1);
    fields.language[kLanguageEnd - 1] = 0;
  }
}

void readUserTextFrame(TagData& tagdata, const FrameData& frame, bool allowUnicode) {
  const int encoding = frameEncoding(frame);
  if (!acceptEncoding(encoding, frame.id)) return;
  const FrameText all{frame.data, frame.size, encoding};
  const std::size_t end = findTerminator(frame.data, frame.size, 1, encoding);
  auto entry = std::make_unique<UserTextEntry>();
  const TextTarget target = textConversion(allowUnicode);
  // Without a terminator, everything after the encoding byte is the descriptor and the value stays
  // empty.
  if (end == kNoTerminator) {
    entry->description = decodeText(all.from(1), target);
  } else {
    entry->description = decodeText(FrameText{frame.data + 1, end - 1, encoding}, target);
    entry->value = decodeText(all.from(end + terminatorWidth(encoding)), target);
  }
  // An entry with neither text is dropped here and freed by its unique_ptr; the array is created
  // only for the first kept entry.
  if (entry->description.empty() && entry->value.empty()) return;
  if (tagdata.usertext == nullptr) tagdata.usertext = std::make_unique<UserTextArray>();
  tagdata.usertext->append(std::move(entry));
}

void readUserUrlFrame(OwnedText& url, const FrameData& frame) {
  const int encoding = frameEncoding(frame);
  if (!acceptEncoding(encoding, frame.id)) return;
  const std::size_t end = findTerminator(frame.data, frame.size, 1, encoding);
  if (end == kNoTerminator) return;
  // The terminator width follows the frame's encoding, but the URL after it is always read as
  // ISO-8859-1.
  const FrameText value =
      FrameText{frame.data, frame.size, kEncodingLatin1}.from(end + terminatorWidth(encoding));
  storeNarrow(url, decodeNarrow(value, TextTarget::kEightBit));
}

void readUniqueIdFrame(UniqueFileID& uniqueid, const FrameData& frame) {
  const std::size_t end = findTerminator(frame.data, frame.size, 0, kEncodingLatin1);
  const std::size_t ownerSize = end == kNoTerminator ? frame.size : end;
  storeNarrow(uniqueid.owner, decodeNarrow(FrameText{frame.data, ownerSize, kEncodingLatin1},
                                           TextTarget::kEightBit));
  // Cleared before any copy, so a frame without data bytes leaves datasize 0 and all-zero data.
  std::memset(uniqueid.data, 0, sizeof uniqueid.data);
  uniqueid.datasize = 0;
  if (end == kNoTerminator || end + 1 >= frame.size) return;
  // Example: a 20-byte frame whose terminator is at 9 gives 10 data bytes, capped at
  // kMaxUniqueIdData.
  std::size_t count = frame.size - (end + 1);
  if (count > kMaxUniqueIdData) count = kMaxUniqueIdData;
  std::memcpy(uniqueid.data, frame.data + end + 1, count);
  uniqueid.datasize = static_cast<std::int32_t>(count);
}

void readPopularityFrame(PopularityData& popularity, const FrameData& frame) {
  const std::size_t end = findTerminator(frame.data, frame.size, 0, kEncodingLatin1);
  const std::size_t emailSize = end == kNoTerminator ? frame.size : end;
  storeNarrow(popularity.email, decodeNarrow(FrameText{frame.data, emailSize, kEncodingLatin1},
                                             TextTarget::kEightBit));
  // The rating is the byte right after the terminator; it reads 0 when the frame ends there or has
  // no terminator.
  popularity.rate = end != kNoTerminator && end + 1 < frame.size ? frame.data[end + 1] : 0;
  popularity.counter.reset();
  if (end != kNoTerminator && end + 2 < frame.size) {
    storeNarrow(popularity.counter, playCounterText(frame.data + end + 2, frame.size - (end + 2)));
  }
}

void readGenreText(UnicodeText& genre, const FrameText& text, bool allowUnicode) {
  const std::string decoded = decodeNarrow(text, TextTarget::kEightBit);
  if (!decoded.starts_with('(')) {
    genre = decodeText(text, textConversion(allowUnicode));
    return;
  }
  // ID3v2.3 genre references: "(RX)" remix, "(CR)" cover, "(n)" a genre of
  // the ID3v1 list and its extension.
  if (decoded.starts_with("(RX)")) {
    setNarrow(genre, "Remix");
    return;
  }
  if (decoded.starts_with("(CR)")) {
    setNarrow(genre, "Cover");
    return;
  }
  std::size_t i = 1;
  int number = 0;
  // Digits are consumed to the end, but the value stops growing once it passes 125: "(1234)" ends
  // at 1234 and is no reference, while "(17)Rock" gives 17 and the text after ")" is ignored.
  while (i < decoded.size() && decoded[i] >= '0' && decoded[i] <= '9') {
    if (number <= kMaxGenreReference) number = number * 10 + (decoded[i] - '0');
    ++i;
  }
  // At least one digit is needed; "(12" with no ")" still counts as reference 12.
  if (i > 1 && number <= kMaxGenreReference) {
    setNarrow(genre, genreReferenceName(number));
    return;
  }
  const std::size_t close = decoded.find(')');
  // Reached for "(" followed by no digits or by a number above 125; without a ")" the text is kept
  // whole.
  if (close == std::string::npos) {
    genre = decodeText(text, textConversion(allowUnicode));
  } else {
    setNarrow(genre, std::string_view(decoded).substr(close + 1));
  }
}

}  // namespace tagwr
