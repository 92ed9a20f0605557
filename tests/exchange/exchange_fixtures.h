// Helpers shared by the exchange tests: tracks filled in code, and running
// an independent reader (Python's xml and csv modules) on an exported file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/unicode_text.h"
#include "tag/id3_tag.h"

namespace tagwr::testing {

inline std::string shellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Runs Debian's python3 on `script` with `argument` and returns what it
// printed; `status` receives its exit status.
inline std::string runPython(const std::string& script, const std::string& argument,
                             int* status = nullptr) {
  const std::string command =
      "/usr/bin/python3 -c " + shellQuote(script) + " " + shellQuote(argument) + " 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  const int result = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

inline std::string utf8(const std::u16string& text) {
  UnicodeText value;
  setWide(value, text);
  return toUtf8(value);
}

// A track with an ID3v2 tag (`v2loaded`, `enabled`) at `path`.
inline void makeV2Track(ID3Tag& track, const std::string& path) {
  setText(track.path, path);
  track.v2loaded = true;
  track.tagdata.enabled = true;
}

inline std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace tagwr::testing
