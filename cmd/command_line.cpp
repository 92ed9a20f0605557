#include "cmd/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <string_view>
#include <utility>

#include "cmd/comment_escape.h"
#include "cmd/file_pattern.h"
#include "cmd/text_file.h"
#include "support/log.h"
#include "tag/file_type.h"

namespace tagwr {
namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool hasOptionPrefix(std::string_view argument) {
  return !argument.empty() && (argument[0] == '-' || argument[0] == '/');
}

// "/" begins every absolute path on Linux: an argument that begins with "/"
// and holds another "/" is a path or a pattern, never an option.
bool isAbsolutePath(std::string_view argument) {
  return argument.size() > 1 && argument[0] == '/' &&
         argument.find('/', 1) != std::string_view::npos;
}

// The leading decimal digits of `text` (no sign), saturated at INT_MAX.
int leadingNumber(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (!isDigit(c)) break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) value = INT_MAX;
  }
  return static_cast<int>(value);
}

// Non-blocking, so that naming a FIFO does not hang the scan.
bool isReadableFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// What a number option does when its value is missing or looks like an option.
enum class MissingNumber {
  kNotTaken,  // the argument goes on to the later rules ("Unknown command")
  kIgnored,   // the option silently does nothing
};

enum class TextFileKind { kComments, kLyrics };

// One left-to-right pass over the arguments. The option rules below read and
// consume values through the value-rule helpers.
class Scanner {
 public:
  Scanner(const std::vector<std::string>& arguments, std::FILE* out)
      : arguments_(arguments), out_(out) {}

  CommandLine run();

  ToolOptions& options() { return result_.options; }

  // The argument `ahead` places after the current one, or null past the end.
  const std::string* peek(std::size_t ahead = 1) const {
    std::size_t at = index_ + ahead;
    return at < arguments_.size() ? &arguments_[at] : nullptr;
  }
  // The next argument when it passes the text rule (present, not beginning
  // with "-" or "/"), else null.
  const std::string* peekText(std::size_t ahead = 1) const {
    const std::string* value = peek(ahead);
    return value != nullptr && !hasOptionPrefix(*value) ? value : nullptr;
  }
  void consume(std::size_t count = 1) { index_ += count; }

  // Flag options count their occurrences.
  static bool count(int& counter) {
    ++counter;
    return true;
  }

  // Notes that the current option refused the value `ahead` places after it
  // (null: there was none), so that the scan can say so once the argument
  // is dealt with.
  void refuseValue(std::size_t ahead = 1) {
    const std::string* value = peek(ahead);
    refusal_ = "Missing value for " + arguments_[index_];
    if (value != nullptr) {
      refusal_ += " ('" + *value +
                  (hasOptionPrefix(*value) ? "' is read as an option)" : "' is not a number)");
    }
  }

  // Value rules. Each returns whether the option took the argument.
  bool takeText(OptionalText& slot) {
    const std::string* value = peekText();
    if (value == nullptr) {
      refuseValue();
      return false;
    }
    slot = *value;
    consume();
    return true;
  }
  bool takeNumber(int& slot, MissingNumber whenMissing) {
    const std::string* value = peekText();
    if (value == nullptr) {
      refuseValue();
      return whenMissing == MissingNumber::kIgnored;
    }
    // A value that is no number is left for the scan to read on its own.
    if (value->empty() || !isDigit((*value)[0])) {
      refuseValue();
      return true;
    }
    slot = leadingNumber(*value);
    consume();
    return true;
  }
  bool takeFile(OptionalText& slot) {
    const std::string* value = peek();
    if (value == nullptr) {
      refuseValue();
      return false;
    }
    slot = *value;
    consume();
    return true;
  }
  // Consumes the next argument when it is `word` (any case).
  bool acceptWord(std::string_view word) {
    const std::string* value = peek();
    if (value == nullptr || !equalsIgnoringCase(*value, word)) return false;
    consume();
    return true;
  }
  // Consumes the next argument as a number when it begins with a digit.
  int acceptNumber(int otherwise) {
    const std::string* value = peek();
    if (value == nullptr || value->empty() || !isDigit((*value)[0])) return otherwise;
    consume();
    return leadingNumber(*value);
  }

  // `name` is the argument after its prefix and begins with "v" or "V".
  void addVerbosity(std::string_view name) {
    int amount = 1;
    if (name.size() >= 2 && lowerAscii(name[1]) == 'v') {
      amount = name.size() >= 3 && lowerAscii(name[2]) == 'v' ? 3 : 2;
    }
    options().verbosity += amount;
    logSetLevelLimit(kLogStatus);
  }

  // Reads -cf / -ly text into `slot`; on failure prints why and leaves `slot`.
  void readTextFileInto(OptionalText& slot, const std::string& path, TextFileKind kind) {
    TextFile file = readTextFile(path);
    // "Failed to open the lyrics file ...", "Failed to read the comments data ..." and so on.
    const char* what = kind == TextFileKind::kLyrics ? "lyrics" : "comments";
    switch (file.status) {
      case TextFileStatus::kOk:
        slot = std::move(file.text);
        return;
      case TextFileStatus::kOpenFailed:
        std::fprintf(out_, "Failed to open the %s file '%s' (%d)\n", what, path.c_str(),
                     file.error);
        return;
      case TextFileStatus::kReadFailed:
        std::fprintf(out_, "Failed to read the %s data (%d)\n", what, file.error);
        return;
    }
  }

 private:
  void scanArgument(const std::string& argument);
  void scanDelete(std::string_view name);
  bool scanOption(std::string_view name);
  void scanUntaken(const std::string& argument);
  void expand(const std::string& argument);

  const std::vector<std::string>& arguments_;
  std::FILE* out_;
  std::size_t index_ = 0;
  bool optionsEnded_ = false;  // "--" was met: the rest are file names
  std::string refusal_;        // why the current option did nothing, if it did
  CommandLine result_;
};

using OptionHandler = bool (*)(Scanner&);

struct OptionRule {
  std::string_view name;
  OptionHandler take;  // returns whether the option took the argument
};

// In the order of comparison. Names are matched whole, without regard to case.
constexpr OptionRule kOptionRules[] = {
    {"tr", [](Scanner& s) { return s.takeNumber(s.options().track, MissingNumber::kNotTaken); }},
    {"ts",
     [](Scanner& s) { return s.takeNumber(s.options().trackCount, MissingNumber::kNotTaken); }},
    {"ti", [](Scanner& s) { return s.takeText(s.options().title); }},
    {"ar", [](Scanner& s) { return s.takeText(s.options().artist); }},
    {"al", [](Scanner& s) { return s.takeText(s.options().album); }},
    {"yr", [](Scanner& s) { return s.takeText(s.options().year); }},
    {"gn", [](Scanner& s) { return s.takeText(s.options().genre); }},
    {"co",
     [](Scanner& s) {
       const std::string* value = s.peekText();
       if (value == nullptr) {
         s.refuseValue();
         return false;
       }
       s.options().comment = unescapeComment(*value);
       s.consume();
       return true;
     }},
    {"cf",
     [](Scanner& s) {
       OptionalText path;
       if (!s.takeFile(path)) return false;
       s.readTextFileInto(s.options().comment, *path, TextFileKind::kComments);
       return true;
     }},
    {"cm", [](Scanner& s) { return s.takeText(s.options().composer); }},
    {"cp", [](Scanner& s) { return s.takeText(s.options().copyright); }},
    {"oa", [](Scanner& s) { return s.takeText(s.options().origArtist); }},
    {"en", [](Scanner& s) { return s.takeText(s.options().encodedBy); }},
    {"ur", [](Scanner& s) { return s.takeText(s.options().url); }},
    {"cl",
     [](Scanner& s) {
       int& compilation = s.options().compilation;
       compilation = compilation > 0 ? compilation + 1 : 1;
       return true;
     }},
    {"im", [](Scanner& s) { return s.takeFile(s.options().pictureFile); }},
    {"ir",
     [](Scanner& s) {
       if (!s.takeFile(s.options().pictureFile)) return false;
       ++s.options().removeImages;
       return true;
     }},
    {"ls", [](Scanner& s) { return s.takeText(s.options().lyrics); }},
    {"ly",
     [](Scanner& s) {
       OptionalText path;
       if (!s.takeFile(path)) return false;
       s.readTextFileInto(s.options().lyrics, *path, TextFileKind::kLyrics);
       return true;
     }},
    {"cn", [](Scanner& s) { return s.takeText(s.options().conductor); }},
    {"lr", [](Scanner& s) { return s.takeText(s.options().lyricist); }},
    {"pb", [](Scanner& s) { return s.takeText(s.options().publisher); }},
    {"or", [](Scanner& s) { return s.takeText(s.options().orchestra); }},
    {"ct", [](Scanner& s) { return s.takeText(s.options().contentGroup); }},
    {"sb", [](Scanner& s) { return s.takeText(s.options().subtitle); }},
    {"es", [](Scanner& s) { return s.takeText(s.options().encoderSettings); }},
    {"sn",
     [](Scanner& s) { return s.takeNumber(s.options().setNumber, MissingNumber::kNotTaken); }},
    {"ss", [](Scanner& s) { return s.takeNumber(s.options().setCount, MissingNumber::kNotTaken); }},
    {"is", [](Scanner& s) { return s.takeText(s.options().isrc); }},
    {"rc", [](Scanner& s) { return s.takeText(s.options().recordTime); }},
    {"rl", [](Scanner& s) { return s.takeText(s.options().releaseTime); }},
    {"ik", [](Scanner& s) { return s.takeText(s.options().initialKey); }},
    {"bm", [](Scanner& s) { return s.takeText(s.options().bpm); }},
    {"uf",
     [](Scanner& s) {
       const std::string* owner = s.peekText(1);
       const std::string* id = s.peekText(2);
       if (owner == nullptr || id == nullptr) {
         s.refuseValue(owner == nullptr ? 1 : 2);
         return false;
       }
       s.options().ufidOwner = *owner;
       s.options().ufidId = *id;
       s.consume(2);
       return true;
     }},
    {"vn",
     [](Scanner& s) {
       const std::string* value = s.peekText();
       if (value == nullptr) {
         s.refuseValue();
         return false;
       }
       s.options().writeVersion = *value == "2.3" ? 3 : *value == "2.4" ? 4 : 0;
       s.consume();
       return true;
     }},
    {"au", [](Scanner& s) { return s.takeText(s.options().artistUrl); }},
    {"ad",
     [](Scanner& s) {
       // Takes whatever follows, even an option; nothing when it is last.
       const std::string* value = s.peek();
       if (value == nullptr) {
         s.refuseValue();
         return false;
       }
       char first = value->empty() ? '\0' : (*value)[0];
       s.options().advisory = first == '1' ? 1 : first == '2' ? 2 : 0;
       s.consume();
       return true;
     }},
    {"mo", [](Scanner& s) { return s.takeText(s.options().mood); }},
    {"pn", [](Scanner& s) { return s.takeText(s.options().producedNotice); }},
    {"iw", [](Scanner& s) { return s.takeText(s.options().iswc); }},
    {"rt", [](Scanner& s) { return s.takeNumber(s.options().rating, MissingNumber::kNotTaken); }},
    // The single-letter ID3v1 options never fall through to the later rules.
    {"t",
     [](Scanner& s) {
       s.takeText(s.options().v1Title);
       return true;
     }},
    {"a",
     [](Scanner& s) {
       s.takeText(s.options().v1Artist);
       return true;
     }},
    {"b",
     [](Scanner& s) {
       s.takeText(s.options().v1Album);
       return true;
     }},
    {"y",
     [](Scanner& s) {
       s.takeText(s.options().v1Year);
       return true;
     }},
    {"c",
     [](Scanner& s) {
       s.takeText(s.options().v1Comment);
       return true;
     }},
    {"n", [](Scanner& s) { return s.takeNumber(s.options().v1Track, MissingNumber::kIgnored); }},
    {"g", [](Scanner& s) { return s.takeNumber(s.options().v1Genre, MissingNumber::kIgnored); }},
    {"pcon",
     [](Scanner& s) {
       s.options().podcastMark = ToolOptions::kPodcastOn;
       return true;
     }},
    {"pcof",
     [](Scanner& s) {
       s.options().podcastMark = ToolOptions::kPodcastOff;
       return true;
     }},
    {"pcid", [](Scanner& s) { return s.takeText(s.options().podcastId); }},
    {"pcfd", [](Scanner& s) { return s.takeText(s.options().podcastFeed); }},
    {"pcds", [](Scanner& s) { return s.takeText(s.options().podcastDescription); }},
    {"mlen", [](Scanner& s) { return s.count(s.options().showLength); }},
    {"mbtr", [](Scanner& s) { return s.count(s.options().showBitRate); }},
    {"mfrq", [](Scanner& s) { return s.count(s.options().showFrequency); }},
    {"mchn", [](Scanner& s) { return s.count(s.options().showChannels); }},
    {"out", [](Scanner& s) { return s.takeFile(s.options().outputFile); }},
    {"d", [](Scanner& s) { return s.count(s.options().displayTags); }},
    {"m",
     [](Scanner& s) {
       s.options().displayInfo = 1;
       s.options().noVbr = s.acceptWord("novbr") ? 1 : 0;
       return true;
     }},
    {"imd", [](Scanner& s) { return s.count(s.options().displayImages); }},
    {"import",
     [](Scanner& s) {
       if (!s.takeFile(s.options().importFile)) return false;
       s.options().importAll = s.acceptWord("all") ? 1 : 0;
       return true;
     }},
    {"export", [](Scanner& s) { return s.takeFile(s.options().exportFile); }},
    {"csv",
     [](Scanner& s) {
       if (!s.takeFile(s.options().csvFile)) return false;
       s.options().csvVersion = s.acceptNumber(ToolOptions::kDefaultExportVersion);
       return true;
     }},
    {"xml",
     [](Scanner& s) {
       if (!s.takeFile(s.options().xmlFile)) return false;
       s.options().xmlNoImages = s.acceptWord("noimg") ? 1 : 0;
       s.options().xmlVersion = s.acceptNumber(ToolOptions::kDefaultExportVersion);
       return true;
     }},
    {"imex",
     [](Scanner& s) {
       if (!s.takeFile(s.options().imageExportFile)) return false;
       s.options().imageExportAll = s.acceptWord("all") ? 1 : 0;
       return true;
     }},
    {"folder", [](Scanner& s) { return s.count(s.options().folder); }},
    {"rename",
     [](Scanner& s) {
       s.options().renameMode =
           s.acceptWord("utf8") ? ToolOptions::kRenameUtf8 : ToolOptions::kRenamePlain;
       // Whatever follows and is no option is the format, even a track name.
       s.options().renameFormat.reset();
       if (const std::string* format = s.peekText()) {
         s.options().renameFormat = *format;
         s.consume();
       }
       return true;
     }},
    {"rmape", [](Scanner& s) { return s.count(s.options().removeApe); }},
    {"rm1", [](Scanner& s) { return s.count(s.options().removeV1); }},
    {"rm2", [](Scanner& s) { return s.count(s.options().removeV2); }},
    {"rim", [](Scanner& s) { return s.count(s.options().removeImages); }},
    {"rly", [](Scanner& s) { return s.count(s.options().removeLyrics); }},
    {"kd", [](Scanner& s) { return s.count(s.options().keepDates); }},
    {"trim", [](Scanner& s) { return s.count(s.options().trim); }},
    {"tagtype",
     [](Scanner& s) {
       s.takeNumber(s.options().replaceMode, MissingNumber::kIgnored);
       if (s.options().replaceMode > 2) s.options().replaceMode = 2;
       return true;
     }},
    {"iac", [](Scanner& s) { return s.count(s.options().ignoreAiffCorruption); }},
    {"check",
     [](Scanner& s) {
       s.options().streamCheck =
           s.acceptWord("fix") ? ToolOptions::kCheckAndFix : ToolOptions::kCheckOnly;
       return true;
     }},
    {"e", [](Scanner& s) { return s.count(s.options().stopOnError); }},
    {"trash", [](Scanner& s) { return s.count(s.options().trash); }},
    {"v1v2", [](Scanner& s) { return s.count(s.options().copyV1ToV2); }},
    {"v2v1", [](Scanner& s) { return s.count(s.options().copyV2ToV1); }},
    {"ver", [](Scanner& s) { return s.count(s.options().versionWanted); }},
    {"v",
     [](Scanner& s) {
       s.addVerbosity("v");
       return true;
     }},
    {"h", [](Scanner& s) { return s.count(s.options().helpWanted); }},
};

struct DeleteRule {
  std::string_view name;
  void (*apply)(ToolOptions&);
};

// The fields that "--name" empties or unsets, in the order of comparison.
constexpr DeleteRule kDeleteRules[] = {
    {"tr", [](ToolOptions& o) { o.track = 0; }},
    {"ts", [](ToolOptions& o) { o.trackCount = 0; }},
    {"ti", [](ToolOptions& o) { o.title = ""; }},
    {"ar", [](ToolOptions& o) { o.artist = ""; }},
    {"al", [](ToolOptions& o) { o.album = ""; }},
    {"yr", [](ToolOptions& o) { o.year = ""; }},
    {"gn", [](ToolOptions& o) { o.genre = ""; }},
    {"co", [](ToolOptions& o) { o.comment = ""; }},
    {"cm", [](ToolOptions& o) { o.composer = ""; }},
    {"cp", [](ToolOptions& o) { o.copyright = ""; }},
    {"oa", [](ToolOptions& o) { o.origArtist = ""; }},
    {"en", [](ToolOptions& o) { o.encodedBy = ""; }},
    {"ur", [](ToolOptions& o) { o.url = ""; }},
    {"ls", [](ToolOptions& o) { o.lyrics = ""; }},
    {"cn", [](ToolOptions& o) { o.conductor = ""; }},
    {"lr", [](ToolOptions& o) { o.lyricist = ""; }},
    {"pb", [](ToolOptions& o) { o.publisher = ""; }},
    {"or", [](ToolOptions& o) { o.orchestra = ""; }},
    {"ct", [](ToolOptions& o) { o.contentGroup = ""; }},
    {"sb", [](ToolOptions& o) { o.subtitle = ""; }},
    {"sn", [](ToolOptions& o) { o.setNumber = 0; }},
    {"ss", [](ToolOptions& o) { o.setCount = 0; }},
    {"is", [](ToolOptions& o) { o.isrc = ""; }},
    {"rc", [](ToolOptions& o) { o.recordTime = ""; }},
    {"rl", [](ToolOptions& o) { o.releaseTime = ""; }},
    {"ik", [](ToolOptions& o) { o.initialKey = ""; }},
    {"bm", [](ToolOptions& o) { o.bpm = ""; }},
    {"au", [](ToolOptions& o) { o.artistUrl = ""; }},
    {"cl", [](ToolOptions& o) { o.compilation = 0; }},
    {"ad", [](ToolOptions& o) { o.advisory = 0; }},
    {"mo", [](ToolOptions& o) { o.mood = ""; }},
    {"pn", [](ToolOptions& o) { o.producedNotice = ""; }},
    {"iw", [](ToolOptions& o) { o.iswc = ""; }},
    {"uf",
     [](ToolOptions& o) {
       o.ufidOwner = "";
       o.ufidId = "";
     }},
    {"t", [](ToolOptions& o) { o.v1Title = ""; }},
    {"a", [](ToolOptions& o) { o.v1Artist = ""; }},
    {"b", [](ToolOptions& o) { o.v1Album = ""; }},
    {"y", [](ToolOptions& o) { o.v1Year = ""; }},
    {"c", [](ToolOptions& o) { o.v1Comment = ""; }},
    {"n", [](ToolOptions& o) { o.v1Track = ToolOptions::kV1TrackDeleted; }},
    {"g", [](ToolOptions& o) { o.v1Genre = ToolOptions::kV1GenreDeleted; }},
    {"pcid", [](ToolOptions& o) { o.podcastId = ""; }},
    {"pcfd", [](ToolOptions& o) { o.podcastFeed = ""; }},
    {"pcds", [](ToolOptions& o) { o.podcastDescription = ""; }},
};

CommandLine Scanner::run() {
  if (arguments_.empty()) result_.options.helpWanted = 1;
  for (index_ = 0; index_ < arguments_.size(); ++index_) scanArgument(arguments_[index_]);
  return std::move(result_);
}

void Scanner::scanArgument(const std::string& argument) {
  if (optionsEnded_) {
    expand(argument);
  } else if (argument == "--") {
    optionsEnded_ = true;
  } else if (argument.starts_with("--")) {
    scanDelete(std::string_view(argument).substr(2));
  } else if (!hasOptionPrefix(argument) || isAbsolutePath(argument)) {
    expand(argument);
  } else {
    refusal_.clear();
    if (!scanOption(std::string_view(argument).substr(1))) scanUntaken(argument);
    if (!refusal_.empty()) {
      std::fprintf(out_, "%s\n", refusal_.c_str());
      result_.valueMissing = true;
    }
  }
}

void Scanner::scanDelete(std::string_view name) {
  // The long forms usual on Linux; neither names a field.
  if (equalsIgnoringCase(name, "help")) {
    ++options().helpWanted;
    return;
  }
  if (equalsIgnoringCase(name, "version")) {
    ++options().versionWanted;
    return;
  }
  for (const DeleteRule& rule : kDeleteRules) {
    if (equalsIgnoringCase(name, rule.name)) {
      rule.apply(options());
      return;
    }
  }
  std::fprintf(out_, "Unknown delete command %.*s\n", static_cast<int>(name.size()), name.data());
}

bool Scanner::scanOption(std::string_view name) {
  for (const OptionRule& rule : kOptionRules) {
    if (equalsIgnoringCase(name, rule.name)) return rule.take(*this);
  }
  return false;
}

// An argument with an option prefix that no option took. Paths with a
// second "/" never come here.
void Scanner::scanUntaken(const std::string& argument) {
  std::string_view name = std::string_view(argument).substr(1);
  // A file in the root folder is a track even when its name begins with "v";
  // a missing one with a track extension is reported as missing rather than
  // counted as verbosity.
  bool absolutePath = argument[0] == '/';
  if (absolutePath && isReadableFile(argument)) {
    expand(argument);
    return;
  }
  bool looksLikePath = absolutePath && fileTypeFromPath(argument) != TrackFileType::None;
  if (!looksLikePath && !name.empty() && lowerAscii(name[0]) == 'v') {
    addVerbosity(name);
  } else if (name == "?") {
    ++options().helpWanted;
  } else if (!absolutePath && isReadableFile(argument)) {
    expand(argument);
  } else if (fileTypeFromPath(argument) != TrackFileType::None) {
    std::fprintf(out_, "File not found %s\n", argument.c_str());
    result_.fileMissing = true;
  } else {
    std::fprintf(out_, "Unknown command %.*s\n", static_cast<int>(name.size()), name.data());
  }
}

void Scanner::expand(const std::string& argument) {
  ExpandResult result = expandFileArgument(argument, result_.tracks, out_);
  if (result == ExpandResult::kFolderNotFound || result == ExpandResult::kNoMatch) {
    result_.fileMissing = true;
  }
}

}  // namespace

CommandLine scanCommandLine(const std::vector<std::string>& arguments, std::FILE* out) {
  return Scanner(arguments, out).run();
}

}  // namespace tagwr
