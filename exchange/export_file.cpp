#include "exchange/export_file.h"

#include <cerrno>

#include "support/file_system.h"

namespace tagwr {

ExportFile::~ExportFile() { undo(); }

bool ExportFile::open(const std::string& path, Mode mode) {
  path_ = path;
  appending_ = mode == Mode::kAppend;
  const int access = O_WRONLY | (appending_ ? O_APPEND : 0);
  // Created here (O_EXCL) or found: only a created file is removed again.
  created_ = file_.open(path, access | O_CREAT | O_EXCL, 0666);
  if (!created_) {
    if (file_.error() != EEXIST) {
      error_ = lastError_ = file_.error();
      return false;
    }
    if (!file_.open(path, access | O_CREAT | (appending_ ? 0 : O_TRUNC), 0666)) {
      error_ = lastError_ = file_.error();
      return false;
    }
  }
  const std::int64_t size = appending_ && !created_ ? file_.size() : 0;
  startSize_ = size > 0 ? static_cast<std::uint64_t>(size) : 0;
  return true;
}

bool ExportFile::write(std::string_view bytes, std::size_t* written) {
  const std::size_t count = bytes.empty() ? 0 : file_.write(bytes.data(), bytes.size());
  if (written != nullptr) *written = count;
  if (count == bytes.size()) return true;
  lastError_ = file_.error() != 0 ? file_.error() : EIO;
  if (error_ == 0) error_ = lastError_;
  return false;
}

bool ExportFile::finish() {
  if (!file_.isOpen()) return error_ == 0;
  if (error_ == 0 && !file_.close() && error_ == 0) {
    error_ = lastError_ = file_.error() != 0 ? file_.error() : EIO;
  }
  if (error_ != 0) {
    undo();
    return false;
  }
  path_.clear();
  return true;
}

void ExportFile::undo() {
  if (path_.empty()) return;
  if (created_) {
    file_.close();
    fileSystem().unlink(path_.c_str());
  } else if (appending_) {
    // The table never ends in half a row.
    if (file_.isOpen()) file_.truncate(startSize_);
    file_.close();
  } else {
    file_.close();
  }
  path_.clear();
}

}  // namespace tagwr
