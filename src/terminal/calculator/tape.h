// The calculator's paper tape: the last lines printed, and the part of them that is in view.
#pragma once

#include <vector>

#include "core/process/heap.h"

namespace korvo {

/// Lines are counted from 0 since the tape was last emptied.
class Tape {
 public:
  static constexpr int kLinesInView = 13;

  /// Takes as many of its 130 lines as the own heap can spare. With none, it keeps nothing.
  Tape();

  /// Brings the new line into view.
  void add(std::string_view text);
  void clear() { count_ = first_in_view_ = 0; }

  /// False, and nothing moves, when there are no more lines that way.
  [[nodiscard]] bool scroll(int lines);

  int count() const { return count_; }
  int first_in_view() const { return first_in_view_; }

  /// Empty for a line that has dropped out.
  std::string_view line(int number) const;

 private:
  using Line = Text<26>;

  int oldest_kept() const { return std::max(count_ - static_cast<int>(ring_.size()), 0); }
  int last_view() const { return std::max(count_ - kLinesInView, 0); }
  Line& place_of(int number) const { return ring_[number % ring_.size()].as_array<Line>()[0]; }

  std::vector<HeapBlock> ring_;
  int count_ = 0;
  int first_in_view_ = 0;
};

}  // namespace korvo
