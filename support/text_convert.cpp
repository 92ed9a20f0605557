/*
 * Converts text between UTF-16, UTF-8 and Latin-1, into caller buffers or into std::string, and
 * checks UTF-8 for well-formedness; it also narrows, classifies and byte-swaps 16-bit texts in
 * place. decodeUtf8 checks one sequence against the well-formed table for both utf8ToUtf16 and
 * isWellFormedUtf8, while utf8Length and putUtf8 encode on every path into UTF-8. The buffer
 * conversions start with startConversion, read input only up to the first zero within the given
 * length, and stop at the first problem with its kConvert code; on success they return the units
 * written plus one for the terminator.
 */
#include "support/text_convert.h"

#include <cstring>

namespace tagwr {
namespace {

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;
constexpr std::uint32_t kMaxCodePoint = 0x10FFFF;

bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Number of trailing bytes announced by a lead byte, as in the classic
// decoding table: sequences of four or more trailing bytes are never
// well-formed.
int trailingBytes(std::uint8_t lead) {
  // Bytes below 0xC0, continuation bytes included, announce none; decodeUtf8 rejects 80..C1 before
  // its loops, so only counts 0 to 3 reach them.
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

// Offsets subtracted after accumulating a sequence, indexed by trailing bytes.
constexpr std::uint32_t kOffsets[6] = {0x00000000UL, 0x00003080UL, 0x000E2080UL,
                                       0x03C82080UL, 0xFA082080UL, 0x82082080UL};

// Allowed range of the byte after the lead byte (the well-formed UTF-8 table
// of the Unicode standard); later trailing bytes are always 80..BF.
bool secondByteAllowed(std::uint8_t lead, std::uint8_t second) {
  // E0 excludes overlong three-byte forms, ED the surrogates D800..DFFF, F0 overlong four-byte
  // forms and F4 code points above 10FFFF.
  switch (lead) {
    case 0xE0:
      return second >= 0xA0 && second <= 0xBF;
    case 0xED:
      return second >= 0x80 && second <= 0x9F;
    case 0xF0:
      return second >= 0x90 && second <= 0xBF;
    case 0xF4:
      return second >= 0x80 && second <= 0x8F;
    default:
      return second >= 0x80 && second <= 0xBF;
  }
}

enum class Decode { kOk, kTruncated, kIllegal };

// Decodes one sequence starting at `p` with `avail` bytes (> 0) left.
// kTruncated: the bytes present are a well-formed prefix but the sequence
// needs more than `avail`.
Decode decodeUtf8(const std::uint8_t* p, std::size_t avail, std::uint32_t* codePoint,
                  std::size_t* used) {
  const std::uint8_t lead = p[0];
  const int extra = trailingBytes(lead);
  // Rejects lone continuation bytes 80..BF, the overlong two-byte leads C0 and C1, and F5..FF, so
  // extra is at most 3 below.
  if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4)) return Decode::kIllegal;
  for (int i = 1; i <= extra; ++i) {
    // Each byte present is checked before the length runs out, so E2 28 is illegal while E2 82
    // alone is truncated.
    if (static_cast<std::size_t>(i) >= avail) return Decode::kTruncated;
    const std::uint8_t b = p[i];
    const bool ok = i == 1 ? secondByteAllowed(lead, b) : (b >= 0x80 && b <= 0xBF);
    if (!ok) return Decode::kIllegal;
  }
  std::uint32_t ch = 0;
  for (int i = 0; i <= extra; ++i) {
    ch = (ch << 6) + p[i];
  }
  // Bytes are added whole, marker bits included, and the offset removes them: C3 A9 gives (0xC3 <<
  // 6) + 0xA9 = 0x3169, less 0x3080 = 0xE9.
  ch -= kOffsets[extra];
  if ((ch >= 0xD800 && ch <= 0xDFFF) || ch > kMaxCodePoint) ch = kReplacementCharacter;
  *codePoint = ch;
  *used = static_cast<std::size_t>(extra) + 1;
  return Decode::kOk;
}

std::size_t boundedLength(const char* in, std::size_t maxBytes) {
  // memchr looks at no more than maxBytes bytes, so the input need not be terminated within that
  // range.
  const void* zero = std::memchr(in, 0, maxBytes);
  return zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - in) : maxBytes;
}

std::size_t boundedUnits(const std::uint16_t* in, std::size_t maxUnits) {
  std::size_t n = 0;
  while (n < maxUnits && in[n] != 0) ++n;
  return n;
}

// Number of UTF-8 bytes for a code point (surrogates encoded as they are).
std::size_t utf8Length(std::uint32_t ch) {
  if (ch < 0x80) return 1;
  if (ch < 0x800) return 2;
  if (ch < 0x10000) return 3;
  return 4;
}

void putUtf8(std::uint32_t ch, char* out) {
  const std::size_t n = utf8Length(ch);
  auto* o = reinterpret_cast<unsigned char*>(out);
  switch (n) {
    case 1:
      o[0] = static_cast<unsigned char>(ch);
      break;
    case 2:
      o[0] = static_cast<unsigned char>(0xC0 | (ch >> 6));
      o[1] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
      break;
    case 3:
      o[0] = static_cast<unsigned char>(0xE0 | (ch >> 12));
      o[1] = static_cast<unsigned char>(0x80 | ((ch >> 6) & 0x3F));
      o[2] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
      break;
    default:
      o[0] = static_cast<unsigned char>(0xF0 | (ch >> 18));
      o[1] = static_cast<unsigned char>(0x80 | ((ch >> 12) & 0x3F));
      o[2] = static_cast<unsigned char>(0x80 | ((ch >> 6) & 0x3F));
      o[3] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
      break;
  }
}

// Shared start of the buffer conversions: leaves an empty text in `out`
// where there is room, then checks the arguments. Returns 1 to go on, or the
// final result.
template <typename Unit>
int startConversion(const void* in, Unit* out, std::size_t outSize) {
  // Terminating first leaves an empty text in out even when the input is then refused.
  if (out != nullptr && outSize > 0) out[0] = 0;
  if (in == nullptr) return kConvertIllegalInput;
  if (out == nullptr && outSize != 0) return kConvertNullOutput;
  return 1;
}

}  // namespace

int utf16ToUtf8(const std::uint16_t* in, std::size_t inUnits, char* out, std::size_t outBytes) {
  const int check = startConversion(in, out, outBytes);
  if (check != 1) return check;
  const std::size_t units = boundedUnits(in, inUnits);
  // An empty input returns 0 rather than the 1 that its terminator alone would count.
  if (units == 0) return 0;
  std::size_t written = 0;
  int result = 0;
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t ch = in[i];
    std::size_t consumed = 1;
    if (isHighSurrogate(ch)) {
      // A high surrogate as the last unit stops with kConvertInputEndsInSequence, keeping what was
      // already written.
      if (i + 1 >= units) {
        result = kConvertInputEndsInSequence;
        break;
      }
      // A high surrogate without a following low one, and any lone low surrogate, passes on as a
      // single unit and takes three bytes.
      if (isLowSurrogate(in[i + 1])) {
        // D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
        ch = ((ch - 0xD800) << 10) + (in[i + 1] - 0xDC00) + 0x10000;
        consumed = 2;
      }
    }
    const std::size_t need = utf8Length(ch);
    // The + 1 keeps room for the terminator: with outBytes 3, "é" needs 2 and fits, and nothing
    // after it does.
    if (written + need + 1 > outBytes) {
      result = kConvertOutputTooSmall;
      break;
    }
    putUtf8(ch, out + written);
    written += need;
    i += consumed - 1;
  }
  // Partial output is terminated too, so out holds a text after an error whenever outBytes is
  // above 0.
  if (outBytes > 0) out[written] = 0;
  return result != 0 ? result : static_cast<int>(written + 1);
}

int utf8ToUtf16(const char* in, std::size_t inBytes, std::uint16_t* out, std::size_t outUnits) {
  const int check = startConversion(in, out, outUnits);
  if (check != 1) return check;
  const std::size_t bytes = boundedLength(in, inBytes);
  if (bytes == 0) return 0;
  const auto* p = reinterpret_cast<const std::uint8_t*>(in);
  std::size_t pos = 0;
  std::size_t written = 0;
  int result = 0;
  while (pos < bytes) {
    std::uint32_t ch = 0;
    std::size_t used = 0;
    const Decode d = decodeUtf8(p + pos, bytes - pos, &ch, &used);
    if (d != Decode::kOk) {
      result = d == Decode::kTruncated ? kConvertInputEndsInSequence : kConvertIllegalInput;
      break;
    }
    const std::size_t need = ch > 0xFFFF ? 2 : 1;
    if (written + need + 1 > outUnits) {
      result = kConvertOutputTooSmall;
      break;
    }
    // Code points above FFFF become a pair: 0x1F600 less 0x10000 is 0xF600, giving D800 + 0x3D =
    // D83D and DC00 + 0x200 = DE00.
    if (need == 2) {
      ch -= 0x10000;
      out[written++] = static_cast<std::uint16_t>(0xD800 + (ch >> 10));
      out[written++] = static_cast<std::uint16_t>(0xDC00 + (ch & 0x3FF));
    } else {
      out[written++] = static_cast<std::uint16_t>(ch);
    }
    pos += used;
  }
  if (outUnits > 0) out[written] = 0;
  return result != 0 ? result : static_cast<int>(written + 1);
}

bool isWellFormedUtf8(const char* text, std::size_t bytes) {
  if (text == nullptr) return false;
  // Only bytes before the first zero are checked; a sequence cut off at the end counts as not
  // well-formed, and an empty text as well-formed.
  const std::size_t n = boundedLength(text, bytes);
  const auto* p = reinterpret_cast<const std::uint8_t*>(text);
  std::size_t pos = 0;
  while (pos < n) {
    std::uint32_t ch = 0;
    std::size_t used = 0;
    if (decodeUtf8(p + pos, n - pos, &ch, &used) != Decode::kOk) return false;
    pos += used;
  }
  return true;
}

int latin1ToUtf8(const char* in, std::size_t inBytes, char* out, std::size_t outBytes) {
  const int check = startConversion(in, out, outBytes);
  if (check != 1) return check;
  const std::size_t bytes = boundedLength(in, inBytes);
  if (bytes == 0) return 0;
  std::size_t written = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    const auto ch = static_cast<std::uint8_t>(in[i]);
    // Each byte is its own code point; 80..FF take two bytes, so the output can be twice as long
    // as the input.
    const std::size_t need = utf8Length(ch);
    if (written + need + 1 > outBytes) {
      out[written] = 0;
      return kConvertOutputTooSmall;
    }
    putUtf8(ch, out + written);
    written += need;
  }
  out[written] = 0;
  return static_cast<int>(written + 1);
}

std::string latin1ToUtf8(std::string_view in) {
  std::string result;
  result.reserve(in.size());
  char buffer[4];
  for (char c : in) {
    if (c == 0) break;
    const auto ch = static_cast<std::uint8_t>(c);
    putUtf8(ch, buffer);
    result.append(buffer, utf8Length(ch));
  }
  return result;
}

std::string utf16ToUtf8(const std::uint16_t* in, std::size_t inUnits) {
  std::string result;
  if (in == nullptr) return result;
  const std::size_t units = boundedUnits(in, inUnits);
  char buffer[4];
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t ch = in[i];
    if (isHighSurrogate(ch)) {
      // Unlike the buffer form, a trailing high surrogate is dropped without any report.
      if (i + 1 >= units) break;
      if (isLowSurrogate(in[i + 1])) {
        ch = ((ch - 0xD800) << 10) + (in[i + 1] - 0xDC00) + 0x10000;
        ++i;
      }
    }
    putUtf8(ch, buffer);
    result.append(buffer, utf8Length(ch));
  }
  return result;
}

std::size_t latin1ToWide(const char* in, std::uint16_t* out, std::size_t outUnits) {
  if (in == nullptr || out == nullptr || outUnits == 0) return 0;
  std::size_t n = 0;
  while (n + 1 < outUnits && in[n] != 0) {
    // Going through uint8_t keeps bytes 80..FF from sign-extending into FFxx units.
    out[n] = static_cast<std::uint8_t>(in[n]);
    ++n;
  }
  // Output stops after outUnits - 1 units; the count returned leaves out the terminator.
  out[n] = 0;
  return n;
}

std::size_t wideToLatin1InPlace(std::uint16_t* text) {
  if (text == nullptr) return 0;
  // Byte j is written only after unit i >= j was read, and byte j lies in
  // unit j / 2 <= i, so no unread unit is overwritten.
  auto* bytes = reinterpret_cast<unsigned char*>(text);
  std::size_t j = 0;
  for (std::size_t i = 0;; ++i) {
    std::uint16_t unit;
    // Reads the unit in native byte order through the same byte view that the loop writes.
    std::memcpy(&unit, bytes + 2 * i, sizeof unit);
    if (unit == 0) break;
    // Units from 256 up are dropped, so the result can be shorter than the number of units.
    if (unit < 256) bytes[j++] = static_cast<unsigned char>(unit);
  }
  bytes[j] = 0;
  return j;
}

int wideCharacterClass(const std::uint16_t* text, std::size_t maxUnits) {
  if (text == nullptr) return 1;
  // 1 means only units below 128, also for null or empty text, and 2 means some in 128..255; the
  // first unit from 256 up returns 3 at once.
  int result = 1;
  for (std::size_t i = 0; i < maxUnits && text[i] != 0; ++i) {
    if (text[i] >= 256) return 3;
    if (text[i] >= 128) result = 2;
  }
  return result;
}

void byteSwapUnits(std::uint16_t* text, std::size_t units) {
  if (text == nullptr) return;
  for (std::size_t i = 0; i < units; ++i) {
    // Swaps every unit in the count, zeros included, unlike byteSwapWide.
    text[i] = static_cast<std::uint16_t>((text[i] << 8) | (text[i] >> 8));
  }
}

std::size_t byteSwapWide(std::uint16_t* text) {
  if (text == nullptr) return 0;
  std::size_t n = 0;
  // Each unit is tested before it is swapped; a zero unit reads the same in either order, so the
  // terminator ends the loop.
  for (; text[n] != 0; ++n) {
    text[n] = static_cast<std::uint16_t>((text[n] << 8) | (text[n] >> 8));
  }
  return n;
}

}  // namespace tagwr
