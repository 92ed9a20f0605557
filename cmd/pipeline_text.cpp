/*
 * Builds both 8-bit field setters on one conversion, so every such field decodes a command-line
 * text alike.
 */
#include "cmd/pipeline_text.h"

#include "tag/field_table.h"

namespace tagwr {

std::string latin1FromCommandLine(const std::string& text) { return latin1FromUtf8(text); }

void setLatin1Field(OwnedText& field, const std::string& text) {
  const std::string latin1 = latin1FromCommandLine(text);
  // An empty result, such as a text whose characters were all dropped, nulls the field.
  if (latin1.empty()) {
    field.reset();
  } else {
    setText(field, latin1);
  }
}

void copyLatin1Field(char* field, std::size_t size, const std::string& text) {
  boundedCopy(field, size, latin1FromCommandLine(text).c_str());
}

}  // namespace tagwr
