#pragma once

#include <array>
#include <list>
#include <unordered_map>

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
  struct Page {
    Page() {}  // Leaves `bytes` unset: they are about to be read.

    FileCache* owner = nullptr;
    std::int64_t number = 0;
    std::size_t dirty_begin = kPageSize;
    std::size_t dirty_end = 0;
    std::array<std::uint8_t, kPageSize> bytes;
  };
  using Pages = std::list<Page>;

  /// Finds a page without touching the map or the list, whose nodes lie all over the memory. A walk
  /// down a large tree would otherwise spend a third of its time on those.
  struct Shortcut {
    Page* page = nullptr;
    std::int64_t number = -1;
    bool used = false;  ///< Since the page last came to the front of the list.
  };
  static constexpr std::size_t kShortcuts = kCapacity / kPageSize;

  Shortcut& shortcut(std::int64_t number) { return shortcuts_[number % kShortcuts]; }

  /// Of all files. The next to make room is the last.
  static Pages& all_pages();
  static Pages::iterator take_page();

  Status fetch(std::int64_t number, Page*& page);
  Status write_through(Data data, std::int64_t offset);
  void write_back(Page& page);
  void drop_pages();

  int descriptor_;
  std::int64_t size_;
  Writes writes_;
  Status failure_;
  std::unordered_map<std::int64_t, Pages::iterator> pages_;
  std::array<Shortcut, kShortcuts> shortcuts_;
};

}  // namespace korvo::host
