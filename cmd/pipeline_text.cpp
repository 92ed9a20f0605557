#include "cmd/pipeline_text.h"

namespace tagwr {

std::string latin1FromCommandLine(const std::string& text) {
  UnicodeText decoded;
  setFromCommandLine(decoded, text.c_str());
  if (decoded.empty()) return "";
  if (const char* narrow = decoded.narrow()) return std::string(narrow, decoded.length);
  // A wide value starts with its byte-order mark, then `length` units.
  std::string latin1;
  const std::uint16_t* units = decoded.units();
  for (std::uint32_t i = 1; i <= decoded.length; ++i) {
    if (units[i] < 256) latin1.push_back(static_cast<char>(units[i]));
  }
  return latin1;
}

void setLatin1Field(OwnedText& field, const std::string& text) {
  const std::string latin1 = latin1FromCommandLine(text);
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
