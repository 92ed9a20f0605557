// Helpers for the track opening tests: AIFF files assembled chunk by chunk,
// ID3v1 blocks and a progress recorder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/tag/id3v2_reader_fixture.h"
#include "tests/testing/mpeg_frames.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr::testing {

inline Bytes toBytes(const std::vector<std::uint8_t>& v) { return Bytes(v.begin(), v.end()); }

// A 128-byte ID3v1 block with a title and a track number.
inline Bytes v1Block(const std::string& title, int track) {
  Bytes block(128, '\0');
  block.replace(0, 3, "TAG");
  block.replace(3, title.size(), title);
  block[126] = static_cast<char>(track);
  block[127] = '\x11';
  return block;
}

// 80-bit extended float of a whole rate from 1 to 2^31 - 1.
inline Bytes extendedRate(std::uint32_t rate) {
  if (rate == 0) return Bytes(10, '\0');
  int exponent = 31;
  while ((rate & 0x80000000u) == 0) {
    rate <<= 1;
    --exponent;
  }
  Bytes out = bigEndian(static_cast<std::uint32_t>(16383 + exponent), 2);
  out += bigEndian(rate, 4);
  out += Bytes(4, '\0');
  return out;
}

inline Bytes chunk(const std::string& id, const Bytes& data) {
  Bytes out = id + bigEndian(static_cast<std::uint32_t>(data.size()), 4) + data;
  if (data.size() % 2 != 0) out.push_back('\0');
  return out;
}

inline Bytes commChunk(std::uint16_t channels, std::uint32_t frames, std::uint16_t bits,
                       std::uint32_t rate, const Bytes& extra = "") {
  return chunk("COMM", bigEndian(channels, 2) + bigEndian(frames, 4) + bigEndian(bits, 2) +
                           extendedRate(rate) + extra);
}

// "FORM", the size of what follows (+ `sizeError`), the form type, chunks.
inline Bytes aiffFile(const std::string& formType, const Bytes& chunks, int sizeError = 0) {
  return "FORM" + bigEndian(static_cast<std::uint32_t>(4 + chunks.size() + sizeError), 4) +
         formType + chunks;
}

// Records progress reports (the callback is a plain function).
struct ProgressLog {
  static std::vector<std::pair<std::string, int>>& entries() {
    static std::vector<std::pair<std::string, int>> list;
    return list;
  }
  static void record(const char* text, int percent) { entries().emplace_back(text, percent); }
};

}  // namespace tagwr::testing
