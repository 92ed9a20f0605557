// Version and build identification of tagwrcmd, as shown by -ver, the help
// and the log header.
#pragma once

#include <string>

namespace tagwr {

inline constexpr const char kProductName[] = "Tagwright";
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 27;
inline constexpr int kVersionPatch = 46;

// "1.21.91.359": the four build numbers joined with ".".
std::string buildIdentifier();

// "Tagwright version: 1.27.46 (1.21.91.359) " and two line feeds.
std::string versionLine();

}  // namespace tagwr
