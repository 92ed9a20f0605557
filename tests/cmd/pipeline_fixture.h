// Fixtures of the end-to-end tests of the per-track pipeline: a folder with
// tracks in it, the built tagwrcmd run on them (its log in the folder), and
// readers that tell what was written: mutagen for the ID3v2 tag, the last
// 128 bytes for the ID3v1 block.
//
// Audio is made here: an MP3 encoded by lame from a generated tone (once per
// test program), MPEG frames built in code, and tiny images.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cmd_test_support.h"
#include "pipeline_process.h"
#include "tests/testing/mpeg_frames.h"
#include "tests/testing/scratch_folder.h"

namespace tagwr::cmdtest {

inline constexpr const char kRunHeader[] = "\n# Tagwright CMD Version 1.27.46 (1.21.91.359)\n";

// Two seconds of a 440 Hz tone, mono, 44.1 kHz, 64 kbit/s CBR, made by lame
// once and copied for each test. Empty when lame fails.
inline const std::string& lameTrackBytes() {
  static const std::string bytes = [] {
    testing::ScratchFolder scratch;
    if (!scratch.ok()) return std::string();
    std::string pcm;
    for (int i = 0; i < 2 * 44100; ++i) {
      const auto sample =
          static_cast<std::int16_t>(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / 44100.0));
      pcm.push_back(static_cast<char>(sample & 0xFF));
      pcm.push_back(static_cast<char>((sample >> 8) & 0xFF));
    }
    scratch.write("tone.raw", pcm);
    const ProcessRun lame =
        runProgram({"lame", "--quiet", "-r", "-s", "44.1", "--bitwidth", "16", "--signed",
                    "--little-endian", "-m", "m", "-b", "64", "--noreplaygain",
                    scratch.file("tone.raw"), scratch.file("tone.mp3")});
    if (lame.exitStatus != 0) return std::string();
    return testing::readBytes(scratch.file("tone.mp3"));
  }();
  return bytes;
}

// An AIFF file: COMM (mono, 16-bit, 44.1 kHz) and SSND with one second of
// silence.
inline std::string aiffFile() {
  auto be32 = [](std::uint32_t v) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(v >> shift));
    return bytes;
  };
  const std::uint32_t frames = 44100;
  std::string comm = "COMM" + be32(18) + std::string("\x00\x01", 2) + be32(frames) +
                     std::string("\x00\x10", 2) +
                     std::string("\x40\x0E\xAC\x44\x00\x00\x00\x00\x00\x00", 10);
  std::string ssnd =
      "SSND" + be32(8 + frames * 2) + be32(0) + be32(0) + std::string(frames * 2, '\0');
  const std::string body = "AIFF" + comm + ssnd;
  return "FORM" + be32(static_cast<std::uint32_t>(body.size())) + body;
}

// A 128-byte ID3v1.1 block.
inline std::string v1Block(const std::string& title, const std::string& artist, int track,
                           int genre) {
  std::string block(128, '\0');
  block.replace(0, 3, "TAG");
  block.replace(3, std::min<std::size_t>(title.size(), 30), title.substr(0, 30));
  block.replace(33, std::min<std::size_t>(artist.size(), 30), artist.substr(0, 30));
  block[126] = static_cast<char>(track);
  block[127] = static_cast<char>(genre);
  return block;
}

// One ID3v2.3 text frame with ISO-8859-1 text.
inline std::string v23TextFrame(const std::string& id, const std::string& text) {
  const std::size_t size = text.size() + 1;
  std::string frame = id;
  for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<char>(size >> shift));
  frame += std::string(2, '\0');
  frame.push_back('\0');
  return frame + text;
}

// An ID3v2.3 tag holding `frames`, without padding.
inline std::string v23Tag(const std::string& frames) {
  std::string tag = "ID3";
  tag += std::string("\x03\x00\x00", 3);
  const std::size_t size = frames.size();
  for (int shift = 21; shift >= 0; shift -= 7)
    tag.push_back(static_cast<char>((size >> shift) & 0x7F));
  return tag + frames;
}

// A 1 x 1 PNG (colour type 6, depth 8).
inline std::string tinyPng() {
  static const unsigned char bytes[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
      0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
      0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
      0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
      0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A JPEG header with a baseline frame of `width` x `height`; the scan data is
// left out, which is all the tag code looks at.
inline std::string tinyJpeg(int width, int height, std::size_t size = 64) {
  std::string jpeg = "\xFF\xD8";
  jpeg += std::string("\xFF\xC0\x00\x0B\x08", 5);
  jpeg.push_back(static_cast<char>(height >> 8));
  jpeg.push_back(static_cast<char>(height & 0xFF));
  jpeg.push_back(static_cast<char>(width >> 8));
  jpeg.push_back(static_cast<char>(width & 0xFF));
  jpeg += std::string("\x01\x01\x11\x00", 4);
  jpeg += "\xFF\xD9";
  if (jpeg.size() < size) jpeg.insert(jpeg.size() - 2, std::string(size - jpeg.size(), '\0'));
  return jpeg;
}

// The ID3v1 fields of a file, as read from its last 128 bytes.
struct V1Fields {
  bool present = false;
  std::string title, artist, album, year, comment;
  int track = 0;
  int genre = 0;
};

inline std::string fieldText(const std::string& block, std::size_t offset, std::size_t size) {
  std::string text = block.substr(offset, size);
  return text.substr(0, text.find('\0'));
}

inline V1Fields readV1(const std::string& path) {
  const std::string bytes = testing::readBytes(path);
  V1Fields v1;
  if (bytes.size() < 128 || bytes.compare(bytes.size() - 128, 3, "TAG") != 0) return v1;
  const std::string block = bytes.substr(bytes.size() - 128);
  v1.present = true;
  v1.title = fieldText(block, 3, 30);
  v1.artist = fieldText(block, 33, 30);
  v1.album = fieldText(block, 63, 30);
  v1.year = fieldText(block, 93, 4);
  v1.comment = fieldText(block, 97, block[125] == '\0' ? 28 : 30);
  v1.track = block[125] == '\0' ? static_cast<unsigned char>(block[126]) : 0;
  v1.genre = static_cast<unsigned char>(block[127]);
  return v1;
}

// What mutagen reads from the ID3v2 tag of `path` (see pipeline_mutagen.py).
inline std::string mutagenDump(const std::string& path) {
  const ProcessRun run = runProgram(
      {"/usr/bin/python3", std::string(TAGWR_SOURCE_DIR) + "/tests/cmd/pipeline_mutagen.py", path});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  return run.out;
}

// The line of `dump` that describes frame `id` (or "version"), "" when
// there is none.
inline std::string frameLine(const std::string& dump, const std::string& id) {
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(id + " ", 0) == 0 || line.rfind(id + "=", 0) == 0) return line;
  }
  return "";
}

// True when `pieces` occur in `text` one after another (other text may lie
// between them).
inline bool containsInOrder(const std::string& text, const std::vector<std::string>& pieces) {
  std::size_t at = 0;
  for (const std::string& piece : pieces) {
    at = text.find(piece, at);
    if (at == std::string::npos) return false;
    at += piece.size();
  }
  return true;
}

// A test folder with the tool run inside it.
class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    ASSERT_FALSE(lameTrackBytes().empty()) << "lame could not encode the test tone";
  }

  std::string file(const std::string& name) const { return folder_.file(name); }
  void write(const std::string& name, const std::string& bytes) const {
    folder_.write(name, bytes);
  }
  std::string read(const std::string& name) const { return testing::readBytes(file(name)); }
  bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

  // A copy of the lame track under `name`, with `prefix` before and
  // `suffix` after the audio.
  std::string addTrack(const std::string& name, const std::string& prefix = "",
                       const std::string& suffix = "") const {
    write(name, prefix + lameTrackBytes() + suffix);
    return file(name);
  }

  // Runs tagwrcmd in the folder. The log header that every run prints first
  // is checked and taken off `out`.
  ProcessRun tool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {TAGWRCMD_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ProcessRun run =
        runProgram(argv, {{"TAGWR_LOG", file("tagwr.log")}, {"LANG", "C.UTF-8"}}, folder_.path());
    EXPECT_EQ(run.out.rfind(kRunHeader, 0), 0u) << run.out;
    if (run.out.rfind(kRunHeader, 0) == 0) run.out.erase(0, sizeof kRunHeader - 1);
    return run;
  }

  std::string dump(const std::string& name) { return mutagenDump(file(name)); }

  testing::ScratchFolder folder_;
};

}  // namespace tagwr::cmdtest
