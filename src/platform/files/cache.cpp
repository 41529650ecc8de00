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
    : descriptor_(descriptor), size_(size), writes_(writes), written_end_(size) {}

FileCache::~FileCache() { pool_.release_all(*this); }

/// A page is read only where the host holds something in it that is not known here. Behind all that
/// was written the file holds zeros; the start of the block that a long write ended in is kept; and
/// the first `overwritten` bytes are the caller's to write.
Status FileCache::fetch(std::int64_t number, Page*& page, std::size_t overwritten) {
  page = pool_.find(*this, number);
  if (page) return failure_;
  page = &pool_.take(*this, number);
  const Buffer bytes = pool_.bytes(*page);
  const std::int64_t start = number * kPage;
  const Data kept = number == tail_.number ? Data(tail_.bytes) : Data();
  const auto known = static_cast<std::int64_t>(std::max(overwritten, kept.size()));
  if (start + known >= std::min(start + kPage, written_end_)) {
    std::ranges::copy(kept, bytes.begin());
    std::ranges::fill(bytes.subspan(kept.size()), 0);
    return failure_;
  }
  const Status status = read_zero_filled(descriptor_, bytes, start);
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
  if (length == 0) return std::nullopt;
  if (number == tail_.number && tail_.bytes.size() == length) return block_digest(tail_.bytes);
  if (number < 0 || std::cmp_greater_equal(number, written_.size()) ||
      written_[static_cast<std::size_t>(number)].length != length)
    return std::nullopt;
  return written_[static_cast<std::size_t>(number)].digest;
}

void FileCache::note_block(std::int64_t number, Data block) {
  const auto index = static_cast<std::size_t>(number);
  if (index >= written_.size()) written_.resize(index + 1);
  written_[index] = {block_digest(block), block.size()};
  if (number == tail_.number) tail_.number = -1;
}

void FileCache::forget_block(std::int64_t number) {
  if (std::cmp_less(number, written_.size())) written_[static_cast<std::size_t>(number)] = {};
  if (number == tail_.number) tail_.number = -1;
}

/// Takes the digest of each block that `data` covers whole, and forgets that of each other block
/// that it changes. The block in which it ends is kept from its start, and completed by a write
/// that goes on from there. A block changed in a page is digested again when the page goes to the
/// host, as every dirty page does before a file is measured.
void FileCache::note_written(Data data, std::int64_t offset) {
  if (writes_ != Writes::deferred) return;
  const std::int64_t end = offset + std::ssize(data);
  for (std::int64_t number = offset / kPage; number * kPage < end; ++number) {
    const std::int64_t start = number * kPage;
    const std::int64_t from = std::max(start, offset);
    const Data piece = data.subspan(static_cast<std::size_t>(from - offset),
                                    static_cast<std::size_t>(std::min(start + kPage, end) - from));
    if (from == start && piece.size() == kPageSize) {
      note_block(number, piece);
    } else if (from == start) {
      forget_block(number);
      tail_.number = number;
      tail_.bytes.assign(piece.begin(), piece.end());
    } else if (number == tail_.number && start + std::ssize(tail_.bytes) == from) {
      tail_.bytes.insert(tail_.bytes.end(), piece.begin(), piece.end());
      if (tail_.bytes.size() == kPageSize) note_block(number, tail_.bytes);
    } else {
      forget_block(number);
    }
  }
}

Status FileCache::write(Data data, std::int64_t offset) {
  if (!failure_.ok() || data.empty()) return failure_;
  if (writes_ == Writes::at_once || data.size() >= kLongTransfer)
    return write_through(data, offset);

  return for_each_piece(data, offset, [&](std::int64_t number, std::size_t within, Data piece) {
    Page* page = nullptr;
    if (Status status = fetch(number, page, within == 0 ? piece.size() : 0); !status.ok())
      return status;
    std::memmove(&pool_.bytes(*page)[within], piece.data(), piece.size());
    page->mark_dirty(within, within + piece.size());
    size_ = std::max(size_, number * kPage + static_cast<std::int64_t>(page->dirty_end));
    return Status();
  });
}

Status FileCache::write_through(Data data, std::int64_t offset) {
  note_handed(offset + std::ssize(data));
  if (Status status = write_descriptor(descriptor_, data, offset); !status.ok()) {
    // Some of the bytes may have arrived, so only the disk knows what the file now holds.
    if (writes_ == Writes::deferred) failure_ = status;
    written_.clear();
    tail_.number = -1;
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
    const std::int64_t start = page.number * kPage;
    note_handed(start + page.dirty_end);
    failure_ = write_descriptor(descriptor_, dirty, start + page.dirty_begin);
    // The page holds the whole block as the host now has it.
    const std::int64_t length = std::min(kPage, size_ - start);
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
