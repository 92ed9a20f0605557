// The stream checker on real encoder output: a WAV file written here is
// encoded by `lame` at test time, then damaged. An independent decoder
// (ffmpeg) must report errors in the damaged track and none in the track
// the checker repaired.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "mpeg/stream_check.h"
#include "stream_builder.h"
#include "tests/testing/scratch_folder.h"

extern char** environ;

namespace tagwr {
namespace {

using namespace streamtest;
using testing::readBytes;
using testing::ScratchFolder;
using testing::writeBytes;

// Runs a program; its standard error goes to `errors` (when given), its
// standard output nowhere. Returns the exit status, -1 when it did not run.
int run(const std::vector<std::string>& args, const std::string& errors = "/dev/null") {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void putLittle(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// Four seconds of a stereo sweep with a little noise, 44.1 kHz 16-bit PCM.
std::string wav() {
  const std::uint32_t rate = 44100, samples = rate * 4, data = samples * 4;
  std::string w = "RIFF";
  putLittle(w, 36 + data, 4);
  w += "WAVEfmt ";
  putLittle(w, 16, 4);
  putLittle(w, 1, 2);
  putLittle(w, 2, 2);
  putLittle(w, rate, 4);
  putLittle(w, rate * 4, 4);
  putLittle(w, 4, 2);
  putLittle(w, 16, 2);
  w += "data";
  putLittle(w, data, 4);
  std::uint32_t noise = 7;
  double phase = 0;
  for (std::uint32_t i = 0; i < samples; ++i) {
    phase += 2 * M_PI * (300 + 3000.0 * i / samples) / rate;
    noise = noise * 1103515245u + 12345u;
    const auto v = static_cast<std::int16_t>(10000 * std::sin(phase) + (noise >> 16) % 1500);
    putLittle(w, static_cast<std::uint16_t>(v), 2);
    putLittle(w, static_cast<std::uint16_t>(v / 2), 2);
  }
  return w;
}

// Frame offsets of an MPEG-1 Layer III stream at 44.1 kHz behind `start`.
std::vector<std::size_t> frameOffsets(const std::string& mp3, std::size_t start) {
  static const int kRates[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                 112, 128, 160, 192, 224, 256, 320, 0};
  std::vector<std::size_t> offsets;
  for (std::size_t p = start; p + 4 <= mp3.size();) {
    const auto* h = reinterpret_cast<const std::uint8_t*>(mp3.data() + p);
    if (h[0] != 0xFF || (h[1] & 0xFE) != 0xFA || kRates[h[2] >> 4] == 0) break;
    offsets.push_back(p);
    p += 144000 * kRates[h[2] >> 4] / 44100 + ((h[2] >> 1) & 1);
  }
  return offsets;
}

class LameTrack : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    haveTools_ = run({"lame", "--version"}) == 0 && run({"ffmpeg", "-version"}) == 0;
  }

  void SetUp() override {
    if (!haveTools_) GTEST_SKIP() << "lame and ffmpeg are needed";
    writeBytes(folder_ / "in.wav", wav());
  }

  // Encodes the WAV file with extra lame options; returns the MP3 bytes.
  std::string encode(const std::vector<std::string>& options) {
    std::vector<std::string> args = {"lame", "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(folder_ / "in.wav");
    args.push_back(folder_ / "out.mp3");
    EXPECT_EQ(run(args), 0);
    return readBytes(folder_ / "out.mp3");
  }

  // What ffmpeg reports while decoding `path` (empty: no error).
  std::string decodeErrors(const std::string& path) {
    const std::string log = folder_ / "ffmpeg.txt";
    run({"ffmpeg", "-nostdin", "-v", "error", "-err_detect", "crccheck", "-i", path, "-f", "null",
         "-"},
        log);
    return readBytes(log);
  }

  int check(const std::string& path, bool fix, std::string* messages = nullptr) {
    std::ostringstream out;
    const int result = checkMpegStream(path, fix, out);
    if (messages != nullptr) *messages = out.str();
    return result;
  }

  // Damages a copy of `mp3`, checks that ffmpeg sees the damage, repairs it
  // and checks that neither ffmpeg nor the checker finds anything left.
  void damageAndRepair(const std::string& damagedBytes) {
    const std::string track = folder_ / "damaged.mp3";
    writeBytes(track, damagedBytes);
    EXPECT_NE(decodeErrors(track), "") << "the damage is visible to the decoder";
    EXPECT_GT(check(track, false), 0);
    EXPECT_EQ(check(track, true), 1);
    EXPECT_EQ(decodeErrors(track), "");
    std::string messages;
    EXPECT_EQ(check(track, false, &messages), 0) << messages;
  }

  static bool haveTools_;
  ScratchFolder folder_;
};

bool LameTrack::haveTools_ = false;

TEST_F(LameTrack, CleanEncodingsCheckClean) {
  struct Case {
    std::vector<std::string> options;
    std::string summary;
  };
  const Case cases[] = {
      {{"-b", "128", "--tt", "T", "--add-id3v2"}, ", CBR, ID3v1 ID3v2\n"},
      {{"-V", "2"}, ", VBR (Xing header), No tags\n"},
      {{"-p", "-V", "4"}, ", VBR (Xing header), CRC, No tags\n"},
  };
  for (const Case& c : cases) {
    const std::string mp3 = encode(c.options);
    std::string messages;
    EXPECT_EQ(check(folder_ / "out.mp3", false, &messages), 0) << messages;
    EXPECT_NE(messages.find("Information: MPEG 1 Layer III, "), std::string::npos) << messages;
    EXPECT_NE(messages.find(c.summary), std::string::npos) << messages;
  }
}

TEST_F(LameTrack, GarbageBetweenFramesIsRemoved) {
  const std::string mp3 = encode({"-b", "128"});
  const auto offsets = frameOffsets(mp3, 0);
  ASSERT_GT(offsets.size(), 100u);
  std::string damaged = mp3;
  damaged.insert(offsets[60], std::string(333, '\x21'));
  damageAndRepair(damaged);
}

TEST_F(LameTrack, GarbageInsideAFrameIsRemoved) {
  const std::string mp3 = encode({"-V", "3"});
  const auto offsets = frameOffsets(mp3, 0);
  ASSERT_GT(offsets.size(), 100u);
  std::string damaged = mp3;
  damaged.insert(offsets[50] + 100, std::string(200, '\x21'));
  damageAndRepair(damaged);
}

TEST_F(LameTrack, WrongCrcIsCorrected) {
  const std::string mp3 = encode({"-p", "-b", "160"});
  const auto offsets = frameOffsets(mp3, 0);
  ASSERT_GT(offsets.size(), 100u);
  std::string damaged = mp3;
  damaged[offsets[40] + 4] = static_cast<char>(damaged[offsets[40] + 4] ^ 0x5A);
  damageAndRepair(damaged);
  // Behind the Info frame (whose frame count the repair rewrites) the
  // repaired track is the encoder's output again.
  const std::string fixed = readBytes(folder_ / "damaged.mp3");
  ASSERT_EQ(fixed.size(), mp3.size());
  EXPECT_EQ(fixed.substr(offsets[1]), mp3.substr(offsets[1]));
}

}  // namespace
}  // namespace tagwr
