// All that a layout file holds. Every change is made to a copy of this, and stored as a whole.
#pragma once

#include <initializer_list>
#include <vector>

#include "core/layouts/print_layout.h"

namespace korvo {

using LayoutRecords = std::span<const LayoutRecord>;

inline bool is_free(const LayoutRecord& record) { return has_free_mark(bytes_of(record)); }

inline bool is_format_header(const LayoutRecord& record) {
  return record.key.kind == LayoutKind::header && record.key.section == 0;
}

inline bool is_section_header(const LayoutRecord& record) {
  return record.key.kind == LayoutKind::header && record.key.section != 0;
}

inline bool is_variable(const LayoutRecord& record) {
  return record.key.kind == LayoutKind::field && record.body.as<LayoutField>().is_variable();
}

inline LayoutHeading heading_of(const LayoutRecord& record) {
  return record.body.as<LayoutHeading>();
}

/// The records as consecutive runs: one for each program, format or section.
std::vector<LayoutRecords> group_by(LayoutRecords records, uint8_t LayoutKey::*part);

struct LayoutContents {
  LayoutFileHeader header{};
  std::vector<LayoutRecord> records{};  ///< From record 1 on.
  std::vector<LayoutRecord> spare{};    ///< What lies beyond them in the file.

  /// The records whose first bytes are `key`. The contents must be arranged.
  LayoutRecords with_key(std::initializer_list<int> key) const;

  /// Of one of `records`.
  int32_t number_of(const LayoutRecord& record) const {
    return static_cast<int32_t>(&record - records.data()) + 1;
  }
  int32_t end() const { return static_cast<int32_t>(records.size()) + 1; }

  LayoutRecord& at(int32_t number) { return records[number - 1]; }
  const LayoutRecord& at(int32_t number) const { return records[number - 1]; }

  void append(const LayoutRecord& record);
  void mark_free(int32_t number) { make_free_record(bytes_of(at(number))); }

  /// Sorts the records, moves the free ones to `spare` and sets the header's counts.
  void arrange();
};

/// Changed contents, and the first record that the change can move.
struct LayoutChange {
  LayoutContents contents;
  int32_t first = 1;
};

}  // namespace korvo
