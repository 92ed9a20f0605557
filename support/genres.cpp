/*
 * Looks up ID3v1 genre names in one table of fixed 20-byte rows, with the standard names first and
 * the extended ones after. genreName and genreIndex only see the standard part and fall back to
 * the row at kGenreOther. genreReferenceName reaches every row and signals an index outside the
 * table with null.
 */
#include "support/genres.h"

#include "support/strings.h"

namespace tagwr {
namespace {

// Rows of 20 bytes, spelled as the published lists store them.
constexpr char kGenres[kGenreTableCount][20] = {
    // Standard genres.
    "Blues",
    "Classic Rock",
    "Country",
    "Dance",
    "Disco",
    "Funk",
    "Grunge",
    "Hip-Hop",
    "Jazz",
    "Metal",
    "New Age",
    "Oldies",
    "Other",
    "Pop",
    "R&B",
    "Rap",
    "Reggae",
    "Rock",
    "Techno",
    "Industrial",
    "Alternative",
    "Ska",
    "Death Metal",
    "Pranks",
    "Soundtrack",
    "Euro-Techno",
    "Ambient",
    "Trip-Hop",
    "Vocal",
    "Jazz+Funk",
    "Fusion",
    "Trance",
    "Classical",
    "Instrumental",
    "Acid",
    "House",
    "Game",
    "Sound Clip",
    "Gospel",
    "Noise",
    "AlternRock",
    "Bass",
    "Soul",
    "Punk",
    "Space",
    "Meditative",
    "Instrumental Pop",
    "Instrumental Rock",
    "Ethnic",
    "Gothic",
    "Darkwave",
    "Techno-Industrial",
    "Electronic",
    "Pop-Folk",
    "Eurodance",
    "Dream",
    "Southern Rock",
    "Comedy",
    "Cult",
    "Gangsta",
    "Top 40",
    "Christian Rap",
    "Pop/Funk",
    "Jungle",
    "Native American",
    "Cabaret",
    "New Wave",
    "Psychadelic",
    "Rave",
    "Showtunes",
    "Trailer",
    "Lo-Fi",
    "Tribal",
    "Acid Punk",
    "Acid Jazz",
    "Polka",
    "Retro",
    "Musical",
    "Rock & Roll",
    "Hard Rock",
    // Extended genres.
    "Folk",
    "Folk-Rock",
    "National Folk",
    "Swing",
    "Fast Fusion",
    "Bebop",
    "Latin",
    "Revival",
    "Celtic",
    "Bluegrass",
    "Avantgarde",
    "Gothic Rock",
    "Progressive Rock",
    "Psychedelic Rock",
    "Symphonic Rock",
    "Slow Rock",
    "Big Band",
    "Chorus",
    "Easy Listening",
    "Acoustic",
    "Humor",
    "Speech",
    "Chanson",
    "Opera",
    "Chamber Music",
    "Sonata",
    "Symphony",
    "Booty Bass",
    "Primus",
    "Porn Groove",
    "Satire",
    "Slow Jam",
    "Club",
    "Tango",
    "Samba",
    "Folklore",
    "Ballad",
    "Power Ballad",
    "Rhythmic Soul",
    "Freestyle",
    "Duet",
    "Punk Rock",
    "Drum Solo",
    "A Capella",
    "Euro-House",
    "Dance Hall",
};

}  // namespace

const char* genreName(int index) {
  // Any index outside 0..kStandardGenreCount - 1, extended ones such as 80 included, gives the
  // "Other" row, so the result is never null.
  return index >= 0 && index < kStandardGenreCount ? kGenres[index] : kGenres[kGenreOther];
}

const char* genreReferenceName(int index) {
  // Unlike genreName, extended indices are answered here; 126 or -1 gives null.
  return index >= 0 && index < kGenreTableCount ? kGenres[index] : nullptr;
}

int genreIndex(const char* name, bool fallback) {
  if (name != nullptr) {
    // Only standard names are searched, so a name from the extended part is never matched; the
    // first match in table order wins.
    for (int i = 0; i < kStandardGenreCount; ++i) {
      if (compareIgnoreCase(name, kGenres[i]) == 0) return i;
    }
  }
  // A null name reaches here directly and is treated as unmatched.
  return fallback ? kGenreOther : -1;
}

}  // namespace tagwr
