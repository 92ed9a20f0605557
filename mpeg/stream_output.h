// Where a stream repair writes the cleaned copy of a track. The repair
// appends blocks, may move back over the last one it wrote, patches the VBR
// header of the first frame at the end and cuts off whatever lies beyond its
// position. The file form writes each block straight through (no buffering
// of the output); the memory form serves tests and the fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tagwr {

class File;

class RepairOutput {
 public:
  virtual ~RepairOutput() = default;

  // Writes `count` bytes at the current position, which advances past them.
  // False when not all of them could be written.
  virtual bool write(const std::uint8_t* data, std::size_t count) = 0;
  virtual std::uint64_t position() const = 0;
  // Moves the position back to `position` (at most the current one).
  virtual bool rewind(std::uint64_t position) = 0;
  // Overwrites `count` bytes at `offset`, below the current position; the
  // position does not move.
  virtual bool patch(std::uint64_t offset, const std::uint8_t* data, std::size_t count) = 0;
  // Drops everything beyond the current position.
  virtual bool truncate() = 0;
};

// Output collected in memory.
class MemoryRepairOutput final : public RepairOutput {
 public:
  bool write(const std::uint8_t* data, std::size_t count) override;
  std::uint64_t position() const override { return position_; }
  bool rewind(std::uint64_t position) override;
  bool patch(std::uint64_t offset, const std::uint8_t* data, std::size_t count) override;
  bool truncate() override;

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t position_ = 0;
};

// Output written to an open file, starting at its current position. The
// file is borrowed and must outlive this object.
class FileRepairOutput final : public RepairOutput {
 public:
  explicit FileRepairOutput(File& file);

  bool write(const std::uint8_t* data, std::size_t count) override;
  std::uint64_t position() const override { return position_; }
  bool rewind(std::uint64_t position) override;
  bool patch(std::uint64_t offset, const std::uint8_t* data, std::size_t count) override;
  bool truncate() override;

 private:
  File& file_;
  std::uint64_t position_ = 0;
  bool positionKnown_ = false;
};

}  // namespace tagwr
