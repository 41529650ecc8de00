#include "terminal/calculator/tape.h"

namespace korvo {
namespace {

constexpr size_t kMostLinesKept = 130;
constexpr int kMostLinesCounted = 32766;

}  // namespace

Tape::Tape() {
  while (ring_.size() < kMostLinesKept) {
    HeapBlock line = HeapBlock::try_allocate(sizeof(Line));
    if (!line) break;
    ring_.push_back(std::move(line));
  }
}

void Tape::add(std::string_view text) {
  if (ring_.empty()) return;
  if (count_ == kMostLinesCounted) clear();
  place_of(count_++) = text;
  first_in_view_ = last_view();
}

bool Tape::scroll(int lines) {
  const int first = first_in_view_ + lines;
  if (lines < 0 ? first < oldest_kept() : first > last_view()) return false;
  first_in_view_ = first;
  return true;
}

std::string_view Tape::line(int number) const {
  return number >= oldest_kept() && number < count_ ? place_of(number).view() : std::string_view();
}

}  // namespace korvo
