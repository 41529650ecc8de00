#include "platform/files/page_pool.h"

#include <sys/mman.h>

#include <utility>

namespace korvo::host {
namespace {

/// A process that needs more pages than this is working on a large file.
constexpr std::size_t kFewPages = 128;

}  // namespace

FileCache::Pool FileCache::pool_;

FileCache::Page& FileCache::Pool::take(FileCache& owner, std::int64_t number) {
  if (!free_) in_service_ < kPageCount ? bring_into_service() : evict();
  Page& page = *std::exchange(free_, free_->next);
  page = {.owner = &owner, .number = number, .next = std::exchange(bucket(owner, number), &page)};
  return page;
}

void FileCache::Pool::bring_into_service() {
  // A walk down a large tree lands all over the pool, and would miss the TLB at every step.
  if (in_service_ == kFewPages)
    madvise(&contents_[kFewPages], (kPageCount - kFewPages) * kPageSize, MADV_HUGEPAGE);
  free_ = &pages_[in_service_++];
}

/// The hand goes round, and takes the first page that has not been used since it last came by.
void FileCache::Pool::evict() {
  do {
    hand_ = (hand_ + 1) % kPageCount;
  } while (std::exchange(pages_[hand_].used, false));
  Page& page = pages_[hand_];
  page.owner->write_back(page);
  release(page);
}

void FileCache::Pool::release(Page& page) {
  Page** link = &bucket(*page.owner, page.number);
  while (*link != &page) link = &(*link)->next;
  *link = page.next;
  page = {.next = std::exchange(free_, &page)};
}

void FileCache::Pool::release_all(const FileCache& owner) {
  for (Page& page : in_service()) {
    if (page.owner == &owner) release(page);
  }
}

std::vector<FileCache::Page*> FileCache::Pool::dirty_pages(const FileCache& owner) {
  std::vector<Page*> dirty;
  for (Page& page : in_service()) {
    if (page.owner == &owner && page.is_dirty()) dirty.push_back(&page);
  }
  std::ranges::sort(dirty, {}, &Page::number);
  return dirty;
}

}  // namespace korvo::host
