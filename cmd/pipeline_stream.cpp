#include "cmd/pipeline_stream.h"

#include <cstdio>
#include <ostream>
#include <streambuf>

#include "cmd/track_pass.h"
#include "mpeg/stream_check.h"

namespace tagwr {
namespace {

// Hands the checker's lines to stdio's unbuffered stderr. The tool uses no
// standard stream object (std::cerr and its kin): setting those up, with
// their locale, cost a quarter of a millisecond on every start.
class StderrBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return std::fputc(c, stderr) == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    return static_cast<std::streamsize>(
        std::fwrite(text, 1, static_cast<std::size_t>(count), stderr));
  }
};

}  // namespace

int checkStream(const std::string& path, bool fix) {
  StderrBuffer buffer;
  std::ostream messages(&buffer);
  const int problems = checkMpegStream(path, fix, messages);
  // A file with no MPEG frames was not checked at all: that is no success.
  if (problems == kStreamCheckUnreadable || problems == kStreamCheckNoAudio) {
    return kTrackOpenFailed;
  }
  // A repair that was needed but not made is a failed rewrite of the track,
  // not a check that found problems (and mended them).
  if (problems == kStreamCheckRepairFailed || problems == kStreamCheckNothingKept) {
    return kTrackUpdateFailed;
  }
  return problems > 0 ? kTrackCheckProblems : kTrackOk;
}

}  // namespace tagwr
