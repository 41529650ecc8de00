#pragma once

#include "platform/files/descriptor.h"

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
  void stop_deferring() { writes_ = Writes::at_once; }

  std::int64_t size() const { return size_; }
  void note_size(std::int64_t size) { size_ = size; }

 private:
  struct Page;
  class Pool;

  Status fetch(std::int64_t number, Page*& page);
  Status write_through(Data data, std::int64_t offset);
  void write_back(Page& page);

  static Pool pool_;

  int descriptor_;
  std::int64_t size_;
  Writes writes_;
  Status failure_;
};

}  // namespace korvo::host
