// A stand-in for a program that the code under test starts: it writes its
// arguments (without its own path), each followed by a NUL byte, to the file
// named by RECORD_ARGUMENTS_TO. The file appears whole (written beside it,
// then renamed), so a test may wait for it.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* target = std::getenv("RECORD_ARGUMENTS_TO");
  if (target == nullptr) return 1;
  const std::string partial = std::string(target) + ".part";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) return 1;
  for (int i = 1; i < argc; ++i) {
    std::fputs(argv[i], file);
    std::fputc('\0', file);
  }
  std::fclose(file);
  return std::rename(partial.c_str(), target) == 0 ? 0 : 1;
}
