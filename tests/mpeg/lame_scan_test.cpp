// The scan on real encoder output: WAV input written here, encoded by the
// `lame` program at test time. The expected values come from the encoder's
// own records in the file (the Xing/"Info" frame count and the LAME text).
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mpeg/track_info.h"

extern char** environ;

namespace tagwr {
namespace {

bool programOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string dirs = path;
  std::size_t begin = 0;
  while (begin <= dirs.size()) {
    std::size_t end = dirs.find(':', begin);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(begin, end - begin) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    begin = end + 1;
  }
  return false;
}

// Runs a program with its output discarded; true when it exits with 0.
bool run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void putLittle(std::vector<std::uint8_t>* out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 16-bit PCM WAV file: a tone sweeping from 200 Hz to 4 kHz with a little
// noise, so that a VBR encoder changes its rate.
void writeWav(const std::string& path, unsigned rate, unsigned channels, unsigned seconds) {
  const std::uint32_t samples = rate * seconds;
  const std::uint32_t dataBytes = samples * channels * 2;
  std::vector<std::uint8_t> wav;
  wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
  putLittle(&wav, 36 + dataBytes, 4);
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  putLittle(&wav, 16, 4);
  putLittle(&wav, 1, 2);  // PCM
  putLittle(&wav, channels, 2);
  putLittle(&wav, rate, 4);
  putLittle(&wav, rate * channels * 2, 4);
  putLittle(&wav, channels * 2, 2);
  putLittle(&wav, 16, 2);
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  putLittle(&wav, dataBytes, 4);
  std::uint32_t noise = 12345;
  double phase = 0;
  for (std::uint32_t i = 0; i < samples; ++i) {
    double t = static_cast<double>(i) / samples;
    phase += 2 * M_PI * (200 + 3800 * t) / rate;
    noise = noise * 1103515245u + 12345u;
    double value = 12000 * std::sin(phase) + static_cast<double>((noise >> 16) % 2000) - 1000;
    auto sample = static_cast<std::int16_t>(value);
    for (unsigned c = 0; c < channels; ++c) putLittle(&wav, static_cast<std::uint16_t>(sample), 2);
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
}

std::vector<std::uint8_t> readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t bigEndianAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// What the encoder recorded in its Xing/"Info" header.
struct EncoderRecord {
  std::size_t headerAt = 0;  // 0: none found
  std::uint32_t frames = 0;  // frames behind the header frame
  std::string lameText;      // the 9-character version text behind it
};

EncoderRecord encoderRecord(const std::vector<std::uint8_t>& b) {
  EncoderRecord record;
  for (std::size_t at : {std::size_t{13}, std::size_t{21}, std::size_t{36}}) {
    if (b.size() < at + 130) continue;
    std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    if (id != "Xing" && id != "Info") continue;
    record.headerAt = at;
    if (bigEndianAt(b, at + 4) & 1) record.frames = bigEndianAt(b, at + 8);
    record.lameText.assign(b.begin() + static_cast<long>(at) + 120,
                           b.begin() + static_cast<long>(at) + 129);
  }
  return record;
}

class LameScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!programOnPath("lame")) GTEST_SKIP() << "lame is not installed";
    dir_ = ::testing::TempDir() + "tagwr-lame-" + std::to_string(getpid());
    mkdir(dir_.c_str(), 0700);
  }
  void TearDown() override {
    for (const std::string& f : files_) std::remove(f.c_str());
    rmdir(dir_.c_str());
  }

  // Encodes a new WAV file with `options`; returns the MP3 path.
  std::string encode(const std::string& name, unsigned rate, unsigned channels, unsigned seconds,
                     const std::vector<std::string>& options) {
    std::string wav = dir_ + "/" + name + ".wav";
    std::string mp3 = dir_ + "/" + name + ".mp3";
    files_.push_back(wav);
    files_.push_back(mp3);
    writeWav(wav, rate, channels, seconds);
    std::vector<std::string> args = {"lame", "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(wav);
    args.push_back(mp3);
    EXPECT_TRUE(run(args)) << "lame failed on " << name;
    return mp3;
  }

  bool scanFile(const std::string& path, int mode) {
    int fd = open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0) << path;
    if (fd < 0) return false;
    bool ok = scanMpegAudio(fd, 0, mode, nullptr, path, &info_);
    close(fd);
    return ok;
  }

  std::string dir_;
  std::vector<std::string> files_;
  MpegAudioInfo info_;
};

TEST_F(LameScanTest, ConstantBitRateWithInfoHeader) {
  std::string mp3 = encode("cbr", 44100, 2, 5, {"-b", "128", "-m", "j"});
  auto bytes = readAll(mp3);
  EncoderRecord record = encoderRecord(bytes);
  ASSERT_EQ(record.headerAt, 36u);
  ASSERT_TRUE(scanFile(mp3, 0));
  EXPECT_EQ(info_.mpegversion, 3);
  EXPECT_EQ(info_.layer, 2);
  EXPECT_EQ(info_.channelmode, 1);  // joint stereo
  EXPECT_EQ(info_.samplerate, 0u);
  EXPECT_EQ(info_.kbps, 128u);
  EXPECT_FALSE(info_.vbr);
  EXPECT_EQ(info_.bitratetext, "128 kbps (CBR)");
  EXPECT_EQ(info_.firstframe, 0);
  EXPECT_EQ(info_.frames, record.frames + 1);  // the Info frame counts too
  EXPECT_EQ(info_.encoderinfo, record.lameText);
  EXPECT_EQ(info_.lengthTotal, bytes.size() * 8);
  EXPECT_EQ(info_.lengthTotal / info_.lengthDivisor, 5u);
}

TEST_F(LameScanTest, VariableBitRateWithXingAndLameHeader) {
  std::string mp3 = encode("vbr", 44100, 2, 8, {"-V", "2"});
  auto bytes = readAll(mp3);
  EncoderRecord record = encoderRecord(bytes);
  ASSERT_EQ(record.headerAt, 36u);
  ASSERT_TRUE(scanFile(mp3, 0));
  EXPECT_EQ(info_.mpegversion, 3);
  EXPECT_TRUE(info_.vbr);
  EXPECT_FALSE(info_.estimated);
  EXPECT_EQ(info_.frames, record.frames + 1);
  EXPECT_EQ(info_.encoderinfo, record.lameText);
  EXPECT_EQ(info_.bitratetext, std::to_string(info_.kbps) + " kbps (VBR average)");
  // Each frame holds 144000 * R / 44100 bytes (plus padding), so the mean
  // rate follows from the bytes per frame.
  double meanKbps = static_cast<double>(bytes.size()) / info_.frames * 44100 / 144000;
  EXPECT_NEAR(info_.kbps, meanKbps, 2.0);
}

TEST_F(LameScanTest, Mpeg2At22050Hz) {
  std::string mp3 = encode("lsf", 22050, 2, 5, {"-b", "64", "-m", "j"});
  auto bytes = readAll(mp3);
  EncoderRecord record = encoderRecord(bytes);
  // MPEG-2 side information is shorter: the Info header sits at 21, where
  // the probe at 36 does not look.
  ASSERT_EQ(record.headerAt, 21u);
  ASSERT_TRUE(scanFile(mp3, 0));
  EXPECT_EQ(info_.mpegversion, 2);
  EXPECT_EQ(info_.layer, 2);
  EXPECT_EQ(info_.samplerate, 0u);
  EXPECT_EQ(info_.kbps, 64u);
  EXPECT_EQ(info_.bitratetext, "64 kbps (CBR)");
  EXPECT_EQ(info_.frames, record.frames + 1);
  // The encoder also fills spare ancillary bits with its version text; the
  // frame search finds it there.
  EXPECT_EQ(info_.encoderinfo, record.lameText);
}

TEST_F(LameScanTest, WithoutInfoHeaderTheTextComesFromAncillaryData) {
  std::string mp3 = encode("bare", 44100, 2, 5, {"-b", "128", "-t"});
  auto bytes = readAll(mp3);
  ASSERT_EQ(encoderRecord(bytes).headerAt, 0u);
  ASSERT_TRUE(scanFile(mp3, 0));
  EXPECT_EQ(info_.kbps, 128u);
  EXPECT_EQ(info_.encoderinfo.substr(0, 4), "LAME");
  // The text is one the encoder wrote into the stream.
  std::string stream(bytes.begin(), bytes.end());
  EXPECT_NE(stream.find(info_.encoderinfo), std::string::npos);
}

TEST_F(LameScanTest, QuickScanEstimatesTheFrameCount) {
  std::string mp3 = encode("long", 44100, 1, 40, {"-b", "96"});
  EncoderRecord record = encoderRecord(readAll(mp3));
  ASSERT_TRUE(scanFile(mp3, kQuickScanMode));
  EXPECT_TRUE(info_.estimated);
  EXPECT_EQ(info_.bitratetext, "96 kbps (CBR quick)");
  const double exact = record.frames != 0 ? record.frames + 1.0 : 40 * 44100 / 1152.0;
  EXPECT_NEAR(info_.frames, exact, exact * 0.01);
  ASSERT_TRUE(scanFile(mp3, 0));
  EXPECT_FALSE(info_.estimated);
  EXPECT_NEAR(info_.frames, exact, 1.0);
}

}  // namespace
}  // namespace tagwr
