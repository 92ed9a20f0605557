// The options of tagwrcmd in one table. Each row names an option and says
// how the scan takes its value, what its "--" delete form stores, and how the
// usage text shows it: the scan, the delete forms and the help all read this
// table, and a test checks that the bash completion and the manual page name
// every row. The table is constant and may be read from any thread.
#pragma once

#include <span>
#include <string_view>

#include "cmd/tool_options.h"

namespace tagwr {

class OptionScanner;

// The headings of the usage text, in the order it shows them.
enum class OptionGroup { kVersion2, kVersion1, kPodcast, kMpeg, kMiscellaneous };

struct OptionRow {
  std::string_view name;       // after the prefix, lower case; matched whole, any case
  OptionGroup group;           // the usage heading it stands under
  std::string_view arguments;  // argument words of its usage entry; empty for none
  std::string_view usage;      // usage text; lines separated by "\n"
  // Reads the option's values; returns whether the option took the argument.
  bool (*take)(OptionScanner&);
  // What "--name" stores; null when the option has no delete form.
  void (*erase)(ToolOptions&) = nullptr;
  // The synopsis is too long for the text column: the text starts below it.
  bool usageOnNextLine = false;
};

// Every option, in the order of the usage text. Names are unique, so the
// order of comparison does not change which option takes an argument.
std::span<const OptionRow> optionTable();

// "Version 2 tag information:" and so on.
std::string_view groupHeading(OptionGroup group);

}  // namespace tagwr
