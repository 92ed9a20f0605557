#include "exchange/export_file.h"

#include <cerrno>

#include "support/file_system.h"

namespace tagwr {
namespace {

constexpr std::size_t kBlockBytes = 8192;

}  // namespace

ExportFile::~ExportFile() { undo(); }

bool ExportFile::open(const std::string& path, Mode mode, Buffering buffering) {
  path_ = path;
  buffered_ = buffering == Buffering::kBlocks;
  appending_ = mode == Mode::kAppend;
  const int access = O_WRONLY | (appending_ ? O_APPEND : 0);
  // Created here (O_EXCL) or found: only a created file is removed again.
  created_ = file_.open(path, access | O_CREAT | O_EXCL, 0666);
  if (!created_) {
    if (file_.error() != EEXIST) {
      error_ = lastError_ = file_.error();
      return false;
    }
    // An existing name is written only when it is a file or a device: a FIFO
    // would block the export, a socket cannot take it.
    if (!file_.openRegularOrDevice(path, access | (appending_ ? 0 : O_TRUNC))) {
      error_ = lastError_ = file_.error();
      return false;
    }
  }
  const std::int64_t size = appending_ && !created_ ? file_.size() : 0;
  startSize_ = size > 0 ? static_cast<std::uint64_t>(size) : 0;
  return true;
}

bool ExportFile::write(std::string_view bytes, std::size_t* written) {
  if (!buffered_) return writeNow(bytes, written);
  buffer_.append(bytes);
  if (written != nullptr) *written = bytes.size();
  return buffer_.size() < kBlockBytes || flush();
}

bool ExportFile::flush() {
  const bool ok = writeNow(buffer_, nullptr);
  buffer_.clear();
  return ok;
}

bool ExportFile::writeNow(std::string_view bytes, std::size_t* written) {
  const std::size_t count = bytes.empty() ? 0 : file_.write(bytes.data(), bytes.size());
  if (written != nullptr) *written = count;
  if (count == bytes.size()) return true;
  lastError_ = file_.error() != 0 ? file_.error() : EIO;
  if (error_ == 0) error_ = lastError_;
  return false;
}

bool ExportFile::finish() {
  if (!file_.isOpen()) return error_ == 0;
  if (!buffer_.empty()) flush();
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
