/*
 * Turns tag texts into single file names, or into '/'-separated folder paths whose components can
 * neither be empty nor climb out.
 */
#include "exchange/safe_names.h"

namespace tagwr {

std::string safeNameComponent(std::string_view text) {
  if (text.empty() || text == "." || text == "..") return std::string(kStandInComponent);
  std::string name(text);
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

std::string safeFolderPath(std::string_view text, bool keepRoot) {
  if (text.empty()) return std::string();
  std::string folder;
  if (keepRoot && text.front() == '/') {
    folder = "/";
    text.remove_prefix(1);
  }
  // Each '/'-separated piece, including an empty one, goes through safeNameComponent; for example
  // "a//b/.." becomes "a/_/b/_", and "a/" becomes "a/_".
  for (;;) {
    const std::size_t slash = text.find('/');
    folder += safeNameComponent(text.substr(0, slash));
    if (slash == std::string_view::npos) break;
    folder += '/';
    text.remove_prefix(slash + 1);
  }
  return folder;
}

}  // namespace tagwr
