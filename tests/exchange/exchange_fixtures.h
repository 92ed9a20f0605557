// Helpers shared by the exchange tests: tracks filled in code, and running
// an independent reader (Python's xml and csv modules) on an exported file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exchange/exchange_result.h"
#include "support/strings.h"
#include "support/unicode_text.h"
#include "tag/id3_tag.h"

namespace tagwr::testing {

// True when `result` holds a message of exactly `text`.
inline bool hasMessage(const ExchangeResult& result, const std::string& text) {
  for (const ExchangeMessage& message : result.messages) {
    if (message.text == text) return true;
  }
  return false;
}

// Every message of `result`, one a line, for failure output.
inline std::string messagesText(const ExchangeResult& result) {
  std::string text;
  for (const ExchangeMessage& message : result.messages) text += message.text + "\n";
  return text;
}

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

// Runs Debian's python3 on `script` with `arguments` and returns what it
// printed; `status` receives its exit status.
inline std::string runPython(const std::string& script, const std::vector<std::string>& arguments,
                             int* status = nullptr) {
  std::string command = "/usr/bin/python3 -c " + shellQuote(script);
  for (const std::string& argument : arguments) command += " " + shellQuote(argument);
  command += " 2>&1";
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

inline std::string runPython(const std::string& script, const std::string& argument,
                             int* status = nullptr) {
  return runPython(script, std::vector<std::string>{argument}, status);
}

// The bytes of `s` as lower-case hex digits, the form in which the Python
// readers take and print values, so that any byte compares exactly.
inline std::string hex(const std::string& s) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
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

// Sets every field that the exports and the report show, with texts that
// need escaping, quoting or conversion: markup characters, line breaks, a
// percent sign, 8-bit (ISO-8859-1) and UTF-16 values beyond Latin-1.
inline void fillEveryField(ID3Tag& track) {
  TagData& t = track.tagdata;
  t.enabled = true;
  track.v2loaded = true;
  setNarrow(t.title, "R&B <live> \"q\" 'a'");
  setWide(t.artist, u"\u00C6ther \u03A9 \U0001F3B5");
  setNarrow(t.album, "Caf\xE9, Vol/2");
  std::snprintf(t.year, sizeof t.year, "1999");
  setNarrow(t.genre, "Rock");
  setNarrow(t.comment, "one\r\ntwo");
  setNarrow(t.composer, "100% Pure");
  setNarrow(t.copyright, "(c) 1999 Label");
  setNarrow(t.origArtist, " Leading space");
  setText(t.encodedBy, "Encod\xE9");
  setText(t.url, "http://x.example/?a=1&b=2");
  t.track = 5;
  t.tracks = 12;
  t.compilation = true;
  setNarrow(t.lyrics, "line1\nline2\n\nline3");
  setNarrow(t.conductor, "Conductor");
  setNarrow(t.lyricist, "Lyricist");
  setNarrow(t.orchestra, "Orchestra");
  setNarrow(t.publisher, "Publisher");
  setNarrow(t.content, "Content");
  setNarrow(t.subtitle, "sub\rtitle");
  t.set = 1;
  t.sets = 2;
  setText(t.isrc, "USABC9912345");
  setText(t.recordtime, "2006-07-14T09:30");
  setText(t.releasetime, "2007");
  setText(t.initialkey, "Am");
  setText(t.bpm, "120");
  setText(t.artisturl, "http://artist.example/");
  t.podcast = true;
  setNarrow(t.podcastid, "pod-1");
  setText(t.podcastfeed, "http://feed.example/rss");
  setNarrow(t.podcastdesc, "About\nthis");
  t.advisory = 1;
  setText(t.producednotice, "2006 Producer");
  setText(t.mood, "Calm");
  setText(t.iswc, "T-123.456.789-0");
  setText(t.uniqueid.owner, "http://musicbrainz.org");
  std::memcpy(t.uniqueid.data, "abc-123", 7);
  t.uniqueid.datasize = 7;
  track.v1loaded = true;
  track.v1data.enabled = true;
  std::snprintf(track.v1data.title, sizeof track.v1data.title, "V1 <Title>");
  std::snprintf(track.v1data.artist, sizeof track.v1data.artist, "Bj\xF6rk");
  std::snprintf(track.v1data.album, sizeof track.v1data.album, "V1 Album");
  std::snprintf(track.v1data.year, sizeof track.v1data.year, "1998");
  std::snprintf(track.v1data.comment, sizeof track.v1data.comment, "c & c");
  track.v1data.track = 4;
  track.v1data.genre = 17;
}

inline std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace tagwr::testing
