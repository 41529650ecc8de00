// The pages of the cache, which all files share.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "platform/files/cache.h"

namespace korvo::host {

struct FileCache::Page {
  FileCache* owner = nullptr;  ///< Null in a free page.
  std::int64_t number = 0;
  Page* next = nullptr;  ///< In its bucket, or among the free pages.
  std::uint16_t dirty_begin = 0;
  std::uint16_t dirty_end = 0;
  bool used = false;  ///< Since the hand last passed.

  bool is_dirty() const { return dirty_end > 0; }

  void mark_dirty(std::size_t begin, std::size_t end) {
    dirty_begin = is_dirty() ? std::min<std::size_t>(dirty_begin, begin) : begin;
    dirty_end = std::max<std::size_t>(dirty_end, end);
  }
};

/// All zeros to begin with, so a process pays only for the memory that it comes to use.
class FileCache::Pool {
 public:
  Page* find(const FileCache& owner, std::int64_t number) {
    Page* page = bucket(owner, number);
    while (page && (page->owner != &owner || page->number != number)) page = page->next;
    if (page) page->used = true;
    return page;
  }

  Buffer bytes(const Page& page) { return contents_[&page - pages_.data()]; }

  /// The page's bytes are left for the caller to fill.
  Page& take(FileCache& owner, std::int64_t number);

  void release(Page& page);
  void release_all(const FileCache& owner);

  /// In the order of the file.
  std::vector<Page*> dirty_pages(const FileCache& owner);

 private:
  static constexpr std::size_t kPageCount = kCapacity / kPageSize;

  /// The pages of one file fall into consecutive buckets, from a start that is the file's own.
  Page*& bucket(const FileCache& owner, std::int64_t number) {
    constexpr std::uint64_t kScatter = 0x9E3779B97F4A7C15;
    const std::uint64_t start = reinterpret_cast<std::uintptr_t>(&owner) * kScatter >> 32;
    return buckets_[(start + number) % buckets_.size()];
  }

  std::span<Page> in_service() { return std::span(pages_).first(in_service_); }
  void bring_into_service();
  void evict();

  alignas(kPageSize) std::array<std::array<std::uint8_t, kPageSize>, kPageCount> contents_{};
  std::array<Page, kPageCount> pages_{};
  std::array<Page*, 2 * kPageCount> buckets_{};
  Page* free_ = nullptr;
  std::size_t in_service_ = 0;
  std::size_t hand_ = 0;
};

}  // namespace korvo::host
