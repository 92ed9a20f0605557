// The TagLib side of bench/tool_peers.sh: the same two jobs as the tools
// compared there, done by the library directly in one process.
//
//   tool_peers_taglib show FILE...          print the ID3v1 and ID3v2 values
//   tool_peers_taglib set TITLE FILE...     set the ID3v2 title and save
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>

#include <cstdio>
#include <cstring>

namespace {

void show(const char* path) {
  TagLib::MPEG::File file(path);
  std::printf("Track information for '%s'\n", path);
  if (!file.isValid()) return;
  if (TagLib::ID3v1::Tag* v1 = file.ID3v1Tag()) {
    std::printf(" Title: %s\n Artist: %s\n Album: %s\n", v1->title().toCString(true),
                v1->artist().toCString(true), v1->album().toCString(true));
  }
  if (TagLib::ID3v2::Tag* v2 = file.ID3v2Tag()) {
    const TagLib::PropertyMap properties = v2->properties();
    for (const auto& [key, values] : properties) {
      std::printf(" %s: %s\n", key.toCString(true), values.toString().toCString(true));
    }
    std::printf(" Picture count: %u\n", v2->frameList("APIC").size());
  }
  if (TagLib::AudioProperties* audio = file.audioProperties()) {
    std::printf(" Length: %d\n Bitrate: %d\n", audio->lengthInSeconds(), audio->bitrate());
  }
}

bool setTitle(const char* path, const char* title) {
  TagLib::MPEG::File file(path);
  if (!file.isValid()) return false;
  file.ID3v2Tag(true)->setTitle(TagLib::String(title, TagLib::String::UTF8));
  // ID3v2 only, other tags kept, version 2.3 (what tagwrcmd writes for these
  // fields), no copying of values into the ID3v1 tag.
  return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3,
                   TagLib::File::DoNotDuplicate);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "show") == 0) {
    for (int i = 2; i < argc; ++i) show(argv[i]);
    return 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "set") == 0) {
    int status = 0;
    for (int i = 3; i < argc; ++i) {
      if (!setTitle(argv[i], argv[2])) status = 1;
    }
    return status;
  }
  std::fprintf(stderr, "usage: %s show FILE... | set TITLE FILE...\n", argv[0]);
  return 2;
}
