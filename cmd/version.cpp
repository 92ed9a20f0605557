#include "cmd/version.h"

#include <cstdio>

namespace tagwr {
namespace {

constexpr int kBuildNumbers[4] = {1, 21, 91, 359};

}  // namespace

std::string buildIdentifier() {
  char text[64];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", kBuildNumbers[0], kBuildNumbers[1],
                kBuildNumbers[2], kBuildNumbers[3]);
  return text;
}

std::string versionLine() {
  char text[128];
  // The last "%s" is an empty suffix; the space before it is part of the line.
  std::snprintf(text, sizeof text, "%s version: %d.%d.%d (%s) %s\n\n", kProductName, kVersionMajor,
                kVersionMinor, kVersionPatch, buildIdentifier().c_str(), "");
  return text;
}

}  // namespace tagwr
