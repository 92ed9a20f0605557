// The file an export writes, through File (support/file.h), so that the
// file-system seam covers it. An export that does not finish undoes what it
// did to the disk: a file it created is removed, and a file it appended to
// is cut back to the length it had. A file that existed and was replaced
// (truncated) keeps what was written, since its old content is gone anyway.
//
// One object per export and thread; not to be shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/file.h"

namespace tagwr {

class ExportFile {
 public:
  enum class Mode {
    kReplace,  // create, or truncate an existing file
    kAppend,   // create, or append to an existing file
  };

  enum class Buffering {
    kNone,    // every write goes to the file at once (its count is exact)
    kBlocks,  // small writes are gathered into blocks, as stdio would
  };

  ExportFile() = default;
  // Not finished: undoes the export (see above).
  ~ExportFile();
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  // False with error() set when the file cannot be opened.
  bool open(const std::string& path, Mode mode, Buffering buffering = Buffering::kNone);

  // Size the file had when it was opened (0 for a created file).
  std::uint64_t startSize() const { return startSize_; }

  // Writes all of `bytes`; false when not every byte was written (then
  // `written`, when given, tells how many were). The first failure is kept
  // in error(), the latest in lastError(). With kBlocks a failure shows in
  // the write that fills a block, or in finish().
  bool write(std::string_view bytes, std::size_t* written = nullptr);

  // Closes the file. True when every write and the close succeeded; the file
  // then stays. Otherwise the export is undone and error() tells why.
  bool finish();

  int error() const { return error_; }
  int lastError() const { return lastError_; }

 private:
  bool writeNow(std::string_view bytes, std::size_t* written);
  bool flush();
  void undo();

  File file_;
  bool buffered_ = false;
  std::string buffer_;
  std::string path_;
  std::uint64_t startSize_ = 0;
  bool created_ = false;
  bool appending_ = false;
  int error_ = 0;
  int lastError_ = 0;
};

}  // namespace tagwr
