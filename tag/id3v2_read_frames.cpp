/*
 * Routes each ID3v2 frame to its TagData field by identifier, accepting both the three-letter 2.2
 * form and the four-letter form. readFrameFields first settles the text encoding for frames that
 * carry one, then dispatch tries the two field tables and then the frames that need their own
 * parsing. Most fields keep only the first frame of their kind: a later one returns false, as does
 * an unknown identifier, so the walker keeps or drops it as untaken. takeYearFromRecordTime runs
 * after all frames, when TYER gave no year.
 */
#include "tag/id3v2_read_frames.h"

#include <string>
#include <string_view>
#include <vector>

#include "support/strings.h"
#include "tag/fixed_text.h"
#include "tag/id3v2_read_fields.h"
#include "tag/text_values.h"

namespace tagwr {
namespace {

struct TextRow {
  std::string_view shortId;  // ID3v2.2 identifier, empty when there is none
  std::string_view longId;
  UnicodeText TagData::*field;
};

// Fields read with conversion T from the first frame of their kind.
constexpr TextRow kTextRows[] = {
    {"TT2", "TIT2", &TagData::title},       {"TP1", "TPE1", &TagData::artist},
    {"TAL", "TALB", &TagData::album},       {"TCM", "TCOM", &TagData::composer},
    {"TCR", "TCOP", &TagData::copyright},   {"TOA", "TOPE", &TagData::origArtist},
    {"TP3", "TPE3", &TagData::conductor},   {"TXT", "TEXT", &TagData::lyricist},
    {"TPB", "TPUB", &TagData::publisher},   {"TP2", "TPE2", &TagData::orchestra},
    {"TT1", "TIT1", &TagData::content},     {"TT3", "TIT3", &TagData::subtitle},
    {"TSS", "TSSE", &TagData::encsettings}, {"TID", "TGID", &TagData::podcastid},
    {"TDS", "TDES", &TagData::podcastdesc},
};

struct EightBitRow {
  std::string_view shortId;
  std::string_view longId;
  OwnedText TagData::*field;
};

// Fields reduced to 8-bit text, from the first frame of their kind. WOAR and
// MCDI have no encoding byte: their whole data is taken as ISO-8859-1.
constexpr EightBitRow kEightBitRows[] = {
    {"TEN", "TENC", &TagData::encodedBy},   {"WAR", "WOAR", &TagData::artisturl},
    {"TRC", "TSRC", &TagData::isrc},        {"TBP", "TBPM", &TagData::bpm},
    {"TKE", "TKEY", &TagData::initialkey},  {"", "TPRO", &TagData::producednotice},
    {"", "TMOO", &TagData::mood},           {"MCI", "MCDI", &TagData::musiccdid},
    {"WFD", "WFED", &TagData::podcastfeed}, {"WFD ", "", &TagData::podcastfeed},
    {"", "TSWC", &TagData::iswc},
};

// An empty identifier in a row never matches, so a row without a 2.2 or a 2.4 form can only match
// the other one.
bool matches(std::string_view id, std::string_view shortId, std::string_view longId) {
  return (!shortId.empty() && id == shortId) || (!longId.empty() && id == longId);
}

bool hasEncodingByte(std::string_view id) {
  // TXXX is left out because readUserTextFrame reads its encoding byte itself; the podcast feed
  // identifiers are the only non-T ones treated as having one.
  if (id == "WFD" || id == "WFED" || id == "WFD ") return true;
  return id.starts_with('T') && id != "TXX" && id != "TXXX";
}

bool isMarkByte(std::uint8_t byte) { return byte == 0xFE || byte == 0xFF; }

// A decimal number as written; none or one that does not fit reads as
// the marker for an unset number.
std::uint16_t numberValue(const std::string& text) {
  const char* end = nullptr;
  const long long value = integerFromText(text.c_str(), &end, 10);
  // No digits at all read as 0; a negative value or one above kUnsetNumber reads as kUnsetNumber.
  if (end == text.c_str()) return 0;
  return value >= 0 && value <= kUnsetNumber ? static_cast<std::uint16_t>(value) : kUnsetNumber;
}

// "n/t", "n" or "/t". `numberAlways` reads the number also when the text
// begins with "/" (giving 0).
void readNumberPair(const FrameText& text, std::uint16_t& number, std::uint16_t& total,
                    bool numberAlways) {
  const std::string value = decodeNarrow(text, TextTarget::kAscii);
  const std::size_t slash = value.find('/');
  // Without a slash only the number is set, and the total keeps its value.
  if (slash == std::string::npos) {
    number = numberValue(value);
    return;
  }
  // Example: "3/12" gives 3 and 12; "/2" gives total 2 and, only with numberAlways, number 0 from
  // the empty text before the slash.
  if (numberAlways || slash != 0) number = numberValue(value.substr(0, slash));
  total = numberValue(value.substr(slash + 1));
}

// The first character of the text as printable ASCII, 0 for none.
int firstCharacter(const FrameText& text) {
  const std::string value = decodeNarrow(text, TextTarget::kAscii);
  return value.empty() ? 0 : static_cast<unsigned char>(value[0]);
}

void readYear(char (&year)[5], const FrameText& text) {
  const std::string value = decodeNarrow(text, TextTarget::kAscii);
  copyToField(year, value);
}

bool dispatch(const FrameData& frame, const FrameText& text, const FrameReadContext& context) {
  const std::string_view id = frame.id;
  TagData& tagdata = context.tagdata;
  const bool allowUnicode = context.allowUnicode;

  for (const TextRow& row : kTextRows) {
    if (!matches(id, row.shortId, row.longId)) continue;
    UnicodeText& field = tagdata.*row.field;
    // A field already set makes the frame untaken, so the first frame of a kind wins.
    if (field.data != nullptr) return false;
    field = decodeValues(text, textConversion(allowUnicode));
    return true;
  }
  for (const EightBitRow& row : kEightBitRows) {
    if (!matches(id, row.shortId, row.longId)) continue;
    OwnedText& field = tagdata.*row.field;
    if (field != nullptr) return false;
    // Text frames may hold several values; URL frames and the CD
    // identifier are read as one text.
    if (id.starts_with('T')) {
      const UnicodeText values = decodeValues(text, TextTarget::kEightBit);
      storeNarrow(field,
                  values.empty() ? std::string() : std::string(values.narrow(), values.length));
    } else {
      storeNarrow(field, decodeNarrow(text, TextTarget::kEightBit));
    }
    return true;
  }

  if (matches(id, "TRK", "TRCK")) {
    readNumberPair(text, tagdata.track, tagdata.tracks, false);
    return true;
  }
  if (matches(id, "TPA", "TPOS")) {
    readNumberPair(text, tagdata.set, tagdata.sets, true);
    return true;
  }
  if (matches(id, "TYE", "TYER")) {
    readYear(tagdata.year, text);
    return true;
  }
  if (matches(id, "TDR", "TDRL")) {
    // The 2.2 TDR is taken only when tagtype is non-zero; with 0 it returns false and the walker
    // drops it, while TDRL is always taken.
    if (id == "TDR" && context.tagtype == 0) return false;
    storeNarrow(tagdata.releasetime, decodeNarrow(text, TextTarget::kAscii));
    return true;
  }
  if (id == "TDRC") {
    storeNarrow(tagdata.recordtime, decodeNarrow(text, TextTarget::kAscii));
    return true;
  }
  if (matches(id, "PIC", "APIC")) {
    // Every picture frame counts as taken even when readPictureFrame rejects it, and each accepted
    // one is appended, so pictures are not limited to the first.
    readPictureFrame(tagdata, frame, id == "PIC", allowUnicode);
    return true;
  }
  if (matches(id, "PCS", "PCST")) {
    tagdata.podcast = true;
    return true;
  }
  if (matches(id, "TXX", "TXXX")) {
    if (context.tagtype == 0) return false;
    readUserTextFrame(tagdata, frame, allowUnicode);
    return true;
  }
  if (matches(id, "TCO", "TCON")) {
    if (tagdata.genre.data != nullptr) return false;
    // Each value of a version 2.4 genre list may be a name or a reference.
    const std::vector<FrameText> values = frameValues(text);
    // A single value, or text that frameValues does not split, is read whole by readGenreText.
    if (values.size() <= 1) {
      readGenreText(tagdata.genre, text, allowUnicode);
      return true;
    }
    std::vector<UnicodeText> genres(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      readGenreText(genres[i], values[i], allowUnicode);
    }
    tagdata.genre = joinTexts(genres);
    return true;
  }
  if (matches(id, "COM", "COMM")) {
    if (tagdata.comment.data != nullptr) return false;
    readCommentFrame({tagdata.comment, tagdata.commentlanguage, tagdata.commentdescription}, frame,
                     true, allowUnicode);
    return true;
  }
  if (matches(id, "ULT", "USLT")) {
    if (tagdata.lyrics.data != nullptr) return false;
    readCommentFrame({tagdata.lyrics, tagdata.lyricslanguage, tagdata.lyricsdescription}, frame,
                     false, allowUnicode);
    return true;
  }
  if (matches(id, "WXX", "WXXX")) {
    if (tagdata.url != nullptr) return false;
    readUserUrlFrame(tagdata.url, frame);
    return true;
  }
  if (matches(id, "UFI", "UFID")) {
    if (tagdata.uniqueid.owner != nullptr || tagdata.uniqueid.datasize != 0) return false;
    readUniqueIdFrame(tagdata.uniqueid, frame);
    return true;
  }
  if (matches(id, "POP", "POPM")) {
    const PopularityData& popularity = tagdata.popularity;
    if (popularity.email != nullptr || popularity.rate != 0 || popularity.counter != nullptr) {
      return false;
    }
    readPopularityFrame(tagdata.popularity, frame);
    return true;
  }
  if (matches(id, "TCP", "TCMP")) {
    // Only a true value blocks later frames: after a "0" frame, a second TCMP is read again and
    // may set it.
    if (tagdata.compilation) return false;
    tagdata.compilation = firstCharacter(text) == '1';
    return true;
  }
  if (id == "TRTG") {
    if (tagdata.advisory != 0) return false;
    const int first = firstCharacter(text);
    // Characters from '0' on are reduced by 48, so "1" gives 1; a character below '0' is stored as
    // its code, and an empty text leaves 0.
    tagdata.advisory = first > 47 ? first - 48 : first;
    return true;
  }
  // Unknown identifiers return false so that the caller can keep them as untaken frames.
  return false;
}

}  // namespace

void takeYearFromRecordTime(TagData& tagdata) {
  // Only when no TYER or TYE frame gave a year and a TDRC text exists.
  if (tagdata.year[0] != 0 || tagdata.recordtime == nullptr) return;
  const char* time = tagdata.recordtime.get();
  constexpr std::size_t kYearChars = sizeof tagdata.year - 1;
  for (std::size_t i = 0; i < kYearChars; ++i) {
    // The first four characters must all be digits; a shorter text stops at its zero byte, which
    // fails this test.
    if (time[i] < '0' || time[i] > '9') return;
  }
  copyToField(tagdata.year, std::string(time, kYearChars));
}

bool readFrameFields(const FrameData& frame, const FrameReadContext& context) {
  // Frames without an encoding byte, such as WOAR, MCDI and the picture and comment frames, are
  // handed on whole as ISO-8859-1.
  FrameText text{frame.data, frame.size, kEncodingLatin1};
  if (hasEncodingByte(frame.id)) {
    // The slack zeros after the data make an empty frame read as empty
    // ISO-8859-1 text.
    text.encoding = frame.data[0];
    text = text.from(1);
    // UTF-16 text without a byte-order mark, or an encoding that acceptEncoding refuses, returns
    // true: the frame counts as taken and is dropped rather than kept as untaken.
    if (text.encoding == kEncodingUtf16 &&
        !(isMarkByte(frame.data[1]) && isMarkByte(frame.data[2]))) {
      return true;
    }
    if (!acceptEncoding(text.encoding, frame.id)) return true;
  }
  return dispatch(frame, text, context);
}

}  // namespace tagwr
