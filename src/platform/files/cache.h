#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/files/descriptor.h"
#include "platform/files/digest.h"

namespace korvo::host {

/// One file's share of the process's page cache. Only a file that nobody else can open is cached,
/// so a page never goes stale. When the cache is full, a page that has long been unused makes room.
class FileCache {
 public:
  static constexpr std::size_t kPageSize = 16 << 10;
  static constexpr std::size_t kCapacity = 64 << 20;

  enum class Writes { at_once, deferred };

  FileCache(int descriptor, std::int64_t size, Writes writes);
  FileCache(const FileCache&) = delete;
  FileCache& operator=(const FileCache&) = delete;

  /// Deferred writes that were not flushed are dropped.
  ~FileCache();

  Status read(Buffer buffer, std::int64_t offset);
  Status write(Data data, std::int64_t offset);

  /// Once a deferred write has failed, this and every other call answer with that failure.
  Status flush();

  /// For a work file that has been flushed and becomes an ordinary file.
  void stop_deferring() {
    writes_ = Writes::at_once;
    written_.clear();
    tail_.number = -1;
  }

  /// For a work file, the digest of block `number` where the host was handed all its `length`
  /// bytes as they are now, so that it need not be read back.
  std::optional<std::uint64_t> written_digest(std::int64_t number, std::size_t length) const;

  std::int64_t size() const { return size_; }
  void note_size(std::int64_t size) { size_ = size; }

 private:
  struct Page;
  class Pool;

  Status fetch(std::int64_t number, Page*& page, std::size_t overwritten = 0);
  void note_handed(std::int64_t end) { written_end_ = std::max(written_end_, end); }
  void note_written(Data data, std::int64_t offset);
  void note_block(std::int64_t number, Data block);
  void forget_block(std::int64_t number);
  Status write_through(Data data, std::int64_t offset);
  void write_back(Page& page);

  static Pool pool_;

  int descriptor_;
  std::int64_t size_;
  Writes writes_;
  Status failure_;

  /// How far the host has been handed anything: behind that the file holds zeros, whether its room
  /// has been taken or not, so a page there need not be read.
  std::int64_t written_end_;

  struct Written {
    std::uint64_t digest = 0;
    std::size_t length = 0;  ///< None is known where it is 0.
  };
  std::vector<Written> written_;  ///< By block, for a work file.

  /// The block in which the last long write of a work file ended, from the block's start, so that
  /// the write that goes on from there completes its digest without reading it back.
  struct Tail {
    std::int64_t number = -1;
    std::vector<std::uint8_t> bytes;
  };
  Tail tail_;
};

static_assert(FileCache::kPageSize == kDigestBlock, "a page written back is a block digested");

}  // namespace korvo::host
