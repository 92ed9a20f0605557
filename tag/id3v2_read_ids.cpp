/*
 * Classifies a frame identifier as standard for an ID3v2 major version by a linear search in
 * constant tables. Version 2.2 and below search the three-character table. Version 3 searches only
 * the leading 82 entries of the four-character table, and version 4 and above search all of it, so
 * the order of that table carries the split between versions.
 */
#include "tag/id3v2_read_ids.h"

#include <algorithm>
#include <iterator>

namespace tagwr {
namespace {

constexpr std::string_view kVersion22Ids[] = {
    "BUF", "CNT", "COM", "CRA", "CRM", "ETC", "EQU", "GEO", "IPL", "LNK", "MCI", "MLL",
    "PIC", "POP", "REV", "RVA", "SLT", "STC", "TAL", "TBP", "TCM", "TCO", "TCR", "TDA",
    "TDY", "TEN", "TFT", "TIM", "TKE", "TLA", "TLE", "TMT", "TOA", "TOF", "TOL", "TOR",
    "TOT", "TP1", "TP2", "TP3", "TP4", "TPA", "TPB", "TRC", "TRD", "TRK", "TSI", "TSS",
    "TT1", "TT2", "TT3", "TXT", "TXX", "TYE", "UFI", "ULT", "WAF", "WAR", "WAS", "WCM",
    "WCP", "WPB", "WXX", "TCP", "PCS", "TID", "WFD", "TDS", "TDR",
};
// The count is checked at compile time, so an added or dropped identifier shows up as a build
// error instead of a silent change.
static_assert(std::size(kVersion22Ids) == 69);

// Version 2.3 knows the first 82 of these; 2.4 adds the rest. "WFD " (with
// the trailing space) is how some podcast writers spell the feed frame.
constexpr std::string_view kVersion24Ids[] = {
    "AENC",
    "APIC",
    "COMM",
    "COMR",
    "ENCR",
    "EQUA",
    "ETCO",
    "GEOB",
    "GRID",
    "IPLS",
    "LINK",
    "MCDI",
    "MLLT",
    "OWNE",
    "PRIV",
    "PCNT",
    "POPM",
    "POSS",
    "RBUF",
    "RVAD",
    "RVRB",
    "SYLT",
    "SYTC",
    "TALB",
    "TBPM",
    "TCOM",
    "TCON",
    "TCOP",
    "TDAT",
    "TDLY",
    "TENC",
    "TEXT",
    "TFLT",
    "TIME",
    "TIT1",
    "TIT2",
    "TIT3",
    "TKEY",
    "TLAN",
    "TLEN",
    "TMED",
    "TOAL",
    "TOFN",
    "TOLY",
    "TOPE",
    "TORY",
    "TOWN",
    "TPE1",
    "TPE2",
    "TPE3",
    "TPE4",
    "TPOS",
    "TPUB",
    "TRCK",
    "TRDA",
    "TRSN",
    "TRSO",
    "TSIZ",
    "TSRC",
    "TSSE",
    "TYER",
    "TXXX",
    "UFID",
    "USER",
    "USLT",
    "WCOM",
    "WCOP",
    "WOAF",
    "WOAR",
    "WOAS",
    "WORS",
    "WPAY",
    "WPUB",
    "WXXX",
    "TCMP",
    "PCST",
    "TGID",
    "WFED",
    "WFD ",
    "TDES",
    "TRTG",
    "TSWC",
    // Version 2.4 only.
    "ASPI",
    "EQU2",
    "RVA2",
    "SEEK",
    "SIGN",
    "TDEN",
    "TDOR",
    "TDRC",
    "TDRL",
    "TDTG",
    "TIPL",
    "TMCL",
    "TMOO",
    "TPRO",
    "TSOA",
    "TSOP",
    "TSOT",
    "TSST",
};
static_assert(std::size(kVersion24Ids) == 100);
// Entries 0..81 of kVersion24Ids are the 2.3 identifiers; a 2.3 identifier placed after "ASPI"
// would be rejected in version 3 tags.
constexpr std::size_t kVersion23IdCount = 82;

bool contains(const std::string_view* begin, const std::string_view* end, std::string_view id) {
  return std::find(begin, end, id) != end;
}

}  // namespace

bool isStandardFrameId(std::string_view id, int version) {
  // Any version up to 2, including 0 or negative values, uses the 2.2 table; "TT2", for example,
  // is standard at version 2 but not at version 3.
  if (version <= 2) return contains(std::begin(kVersion22Ids), std::end(kVersion22Ids), id);
  const std::string_view* end =
      version == 3 ? std::begin(kVersion24Ids) + kVersion23IdCount : std::end(kVersion24Ids);
  return contains(std::begin(kVersion24Ids), end, id);
}

}  // namespace tagwr
