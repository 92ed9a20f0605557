/*
 * Builds the usage text from the option table. A fixed header comes first, then each group in
 * kGroups order with its heading and its rows in table order, and last a fixed trailer. Each entry
 * is an indented synopsis padded to column 25, followed by its usage text; later usage lines are
 * indented to that same column.
 */
#include "cmd/help.h"

#include <string_view>

#include "cmd/option_table.h"

namespace tagwr {
namespace {

constexpr std::size_t kTextColumn = 25;
constexpr std::string_view kEntryIndent = "    ";

constexpr OptionGroup kGroups[] = {OptionGroup::kVersion2, OptionGroup::kVersion1,
                                   OptionGroup::kPodcast, OptionGroup::kMpeg,
                                   OptionGroup::kMiscellaneous};

// "-tr number"; the ID3v1 and podcast options leave two spaces before their
// argument word.
std::string synopsis(const OptionRow& row) {
  // For example, name "tr" with argument "number" gives "-tr number"; a row without arguments is
  // just "-" and its name.
  std::string text = "-" + std::string(row.name);
  if (row.arguments.empty()) return text;
  bool wide = row.group == OptionGroup::kVersion1 || row.group == OptionGroup::kPodcast;
  text += wide ? "  " : " ";
  text += row.arguments;
  return text;
}

constexpr std::string_view kTrailer =
    "Where text can be in 8 bit ISO-8859-1 (Latin 1) format or 7 bit ASCII and\n"
    "utext can also be in UTF-8 for Unicode support.\n"
    "File names can also be in UTF-8 format if supported by the operating system.\n"
    "Note: The ID3 V1 standard does not support Unicode.\n"
    "\n"
    "To delete a tag field add an extra '-' to the argument, for example\n"
    "'-ti \"A title\"' would add the title and '--ti' would delete the title.\n"
    "Note: The delete option is only available for V1, V2 and Podcast fields and\n"
    "does not include cf, cl, im, ir, ly, es, vn, pcon or pcof.";

void appendEntry(std::string& out, const OptionRow& row) {
  std::string head = std::string(kEntryIndent) + synopsis(row);
  // A synopsis that reaches the text column keeps one space before its text.
  bool firstLineHasText = !row.usageOnNextLine;
  if (firstLineHasText) {
    // The head is padded to column 25. For example, "    -tr number" is 14 characters and gets 11
    // spaces, while a head of 25 or more characters gets exactly one.
    head.append(head.size() < kTextColumn ? kTextColumn - head.size() : 1, ' ');
  }
  out += head;
  std::string_view text = row.usage;
  bool first = true;
  for (;;) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Every line but the first is indented to the text column. The first line is too when the
    // usage starts on its own line, and in that case the synopsis line is ended first.
    if (!first || !firstLineHasText) {
      if (first) out += '\n';
      out.append(kTextColumn, ' ');
    }
    out += line;
    out += '\n';
    first = false;
    // The loop stops after the last segment, so a usage text without a final line break still ends
    // its last line with one.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::string usageText() {
  std::string out = "Usage: tagwrcmd [options] file [file]...\n\n";
  bool firstGroup = true;
  for (OptionGroup group : kGroups) {
    // A blank line separates the groups, and none comes before the first group.
    if (!firstGroup) out += '\n';
    firstGroup = false;
    out += groupHeading(group);
    out += '\n';
    for (const OptionRow& row : optionTable()) {
      if (row.group == group) appendEntry(out, row);
    }
  }
  out += '\n';
  out += kTrailer;
  out += "\n\n";
  return out;
}

}  // namespace tagwr
