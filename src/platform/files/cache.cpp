#include "platform/files/cache.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/files/page_pool.h"

namespace korvo::host {
namespace {

constexpr auto kPage = static_cast<std::int64_t>(FileCache::kPageSize);

/// A transfer this long is worth a system call of its own, and would only crowd the cache.
constexpr std::size_t kLongTransfer = 2 * FileCache::kPageSize;

/// Calls `visit(page number, offset in the page, bytes)` for each page that `bytes` touch.
template <class Span, class Visit>
Status for_each_piece(Span bytes, std::int64_t offset, Visit visit) {
  while (!bytes.empty()) {
    const auto within = static_cast<std::size_t>(offset % kPage);
    const std::size_t length = std::min(bytes.size(), FileCache::kPageSize - within);
    if (Status status = visit(offset / kPage, within, bytes.first(length)); !status.ok())
      return status;
    bytes = bytes.subspan(length);
    offset += static_cast<std::int64_t>(length);
  }
  return {};
}

Status read_zero_filled(int descriptor, Buffer buffer, std::int64_t offset) {
  std::size_t count = 0;
  const Status status = read_descriptor(descriptor, buffer, offset, count);
  std::ranges::fill(buffer.subspan(count), 0);
  return status;
}

}  // namespace

FileCache::FileCache(int descriptor, std::int64_t size, Writes writes)
    : descriptor_(descriptor), size_(size), writes_(writes) {}

FileCache::~FileCache() { pool_.release_all(*this); }

Status FileCache::fetch(std::int64_t number, Page*& page) {
  page = pool_.find(*this, number);
  if (page) return failure_;
  page = &pool_.take(*this, number);
  const Status status = read_zero_filled(descriptor_, pool_.bytes(*page), number * kPage);
  if (!status.ok()) pool_.release(*page);
  return status.ok() ? failure_ : status;
}

Status FileCache::read(Buffer buffer, std::int64_t offset) {
  if (!failure_.ok()) return failure_;
  if (offset + std::ssize(buffer) > size_) return kEndOfFile;

  if (buffer.size() >= kLongTransfer) {
    const Status written = for_each_piece(buffer, offset, [&](std::int64_t number, auto, auto) {
      if (Page* page = pool_.find(*this, number)) write_back(*page);
      return failure_;
    });
    return written.ok() ? read_zero_filled(descriptor_, buffer, offset) : written;
  }
  return for_each_piece(buffer, offset, [&](std::int64_t number, std::size_t within, Buffer piece) {
    Page* page = nullptr;
    const Status status = fetch(number, page);
    if (status.ok()) std::memmove(piece.data(), &pool_.bytes(*page)[within], piece.size());
    return status;
  });
}

std::optional<std::uint64_t> FileCache::written_digest(std::int64_t number,
                                                       std::size_t length) const {
  if (number < 0 || std::cmp_greater_equal(number, written_.size()) ||
      written_[static_cast<std::size_t>(number)].length != length || length == 0)
    return std::nullopt;
  return written_[static_cast<std::size_t>(number)].digest;
}

void FileCache::note_block(std::int64_t number, Data block) {
  const auto index = static_cast<std::size_t>(number);
  if (index >= written_.size()) written_.resize(index + 1);
  written_[index] = {block_digest(block), block.size()};
}

void FileCache::forget_block(std::int64_t number) {
  if (std::cmp_less(number, written_.size())) written_[static_cast<std::size_t>(number)] = {};
}

/// Takes the digest of each block that `data` covers to its end or the file's, and forgets that of
/// each block that it changes only in part. A block changed in a page is digested again when the
/// page goes to the host, as every dirty page does before a file is measured.
void FileCache::note_written(Data data, std::int64_t offset) {
  if (writes_ != Writes::deferred) return;
  const std::int64_t end = offset + std::ssize(data);
  for (std::int64_t number = offset / kPage; number * kPage < end; ++number) {
    const std::int64_t start = number * kPage;
    const std::int64_t block_end = std::min(start + kPage, size_);
    if (start < offset || block_end > end) {
      forget_block(number);
      continue;
    }
    const Data block = data.subspan(static_cast<std::size_t>(start - offset),
                                    static_cast<std::size_t>(block_end - start));
    note_block(number, block);
  }
}

Status FileCache::write(Data data, std::int64_t offset) {
  if (!failure_.ok() || data.empty()) return failure_;
  if (writes_ == Writes::at_once || data.size() >= kLongTransfer)
    return write_through(data, offset);

  return for_each_piece(data, offset, [&](std::int64_t number, std::size_t within, Data piece) {
    Page* page = nullptr;
    if (Status status = fetch(number, page); !status.ok()) return status;
    std::memmove(&pool_.bytes(*page)[within], piece.data(), piece.size());
    page->mark_dirty(within, within + piece.size());
    size_ = std::max(size_, number * kPage + static_cast<std::int64_t>(page->dirty_end));
    return Status();
  });
}

Status FileCache::write_through(Data data, std::int64_t offset) {
  if (Status status = write_descriptor(descriptor_, data, offset); !status.ok()) {
    // Some of the bytes may have arrived, so only the disk knows what the file now holds.
    if (writes_ == Writes::deferred) failure_ = status;
    written_.clear();
    pool_.release_all(*this);
    size_ = std::max<std::int64_t>(size_, lseek(descriptor_, 0, SEEK_END));
    return status;
  }
  size_ = std::max(size_, offset + std::ssize(data));
  note_written(data, offset);
  return for_each_piece(data, offset, [&](std::int64_t number, std::size_t within, Data piece) {
    if (const Page* page = pool_.find(*this, number))
      std::memmove(&pool_.bytes(*page)[within], piece.data(), piece.size());
    return Status();
  });
}

void FileCache::write_back(Page& page) {
  if (page.is_dirty() && failure_.ok()) {
    const Data dirty = pool_.bytes(page).first(page.dirty_end).subspan(page.dirty_begin);
    failure_ = write_descriptor(descriptor_, dirty,
                                page.number * kPage + static_cast<std::int64_t>(page.dirty_begin));
    // The page holds the whole block as the host now has it.
    const std::int64_t length = std::min(kPage, size_ - page.number * kPage);
    if (failure_.ok() && writes_ == Writes::deferred && length > 0) {
      const Data block = pool_.bytes(page).first(static_cast<std::size_t>(length));
      note_block(page.number, block);
    }
  }
  page.dirty_begin = page.dirty_end = 0;
}

Status FileCache::flush() {
  for (Page* page : pool_.dirty_pages(*this)) write_back(*page);
  return failure_;
}

}  // namespace korvo::host
