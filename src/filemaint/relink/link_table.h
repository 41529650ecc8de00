// Which files of the applications are chained to which, and through which data fields.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvo {

inline constexpr int kNoField = 0;
inline constexpr int kAllDetailFiles = 0;

/// One chain: from each record of a master file, through the details that belong to it.
struct LinkRow {
  std::string_view application;
  int detail_file;
  int link_number;  ///< Among the rows of the detail file, from 1.
  int master_file;
  int master_key_file;  ///< 0 where a detail holds its master's record number, not its key.
  int kind_field;       ///< Of the detail: it chooses among several rows of one detail file.
  int kind_value;
  int master_head_field;
  int master_tail_field;
  int detail_next_field;
  int detail_previous_field;
  std::array<int, 4> key_fields;  ///< The order of the chain. The first identifies the master.

  bool finds_master_by_key() const { return master_key_file != 0; }
  bool applies_to(std::int32_t kind) const;
};

using LinkRows = std::span<const LinkRow>;

LinkRows find_link_rows(std::string_view application, int detail_file = kAllDetailFiles);

/// A further field that must name a record of the master for a detail to be kept, or `kNoField`.
int second_master_field(const LinkRow& row);

}  // namespace korvo
