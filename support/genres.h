// The ID3v1 genre tables: 80 standard names (indices 0..79) and the 46
// names of the published extension (80..125). Index 12 ("Other") is the
// fallback genre throughout.
#pragma once

namespace tagwr {

inline constexpr int kStandardGenreCount = 80;
inline constexpr int kGenreTableCount = 126;  // standard and extended
inline constexpr int kGenreOther = 12;

// The standard name for 0..79, "Other" for any other index.
const char* genreName(int index);

// The standard or extended name for 0..125 (as an ID3v2 "(n)" genre
// reference names it), null for any other index.
const char* genreReferenceName(int index);

// The index 0..79 of the standard name equal to `name` ignoring ASCII case;
// when none matches, 12 with `fallback`, else -1. Null counts as no match.
int genreIndex(const char* name, bool fallback);

}  // namespace tagwr
