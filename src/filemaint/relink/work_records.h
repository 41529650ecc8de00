// From a detail to its work record, whose bytes sort it into its place in its chain.
#pragma once

#include "filemaint/relink/linked_files.h"

namespace korvo {

/// Shows its failures.
class WorkRecords {
 public:
  explicit WorkRecords(const LinkedFiles& files) : files_(files) {}

  /// Also makes sure of every other field that the job reads or writes.
  Result load_link_key_layout();

  /// The types of the key fields that cannot be packed, and so take no part in the order.
  const std::vector<FieldType>& unknown_types() const { return unknown_types_; }

  size_t record_length() const { return key_length_ + sizeof(RecordNumber); }

  /// Packs each detail in use for `take`, or lists it in `orphans` when its kind has no chain or it
  /// names a record that is not there. Masters that are found by key are not looked up.
  Result pack_details(const std::function<Result(ByteView)>& take, std::vector<int32_t>& orphans,
                      const std::function<void(int32_t)>& reached = nullptr) const;

  // The pieces of a record that `pack_details` has made.
  const LinkRow& row_of(ByteView record) const { return files_.rows[record.front() - 1]; }
  /// The master's key, or its record number.
  ByteView master_of(ByteView record) const { return record.subspan(1, master_field_length()); }
  static int32_t detail_of(ByteView record) {
    return load<RecordNumber>(record.last(sizeof(RecordNumber)));
  }

  size_t master_field_length() const;

 private:
  using RecordNumber = BigEndian<int32_t>;
  using KeyLayout = std::vector<const FieldDescriptor*>;

  Result check_fields(const LinkRow& row) const;
  /// Of the detail in the buffer; null for an orphan.
  Result choose_row(const LinkRow*& row) const;
  void pack_relink_key(const LinkRow& row, int32_t detail, Bytes record) const;

  const LinkedFiles& files_;
  std::vector<KeyLayout> layouts_;  ///< One for each row.
  std::vector<FieldType> unknown_types_;
  size_t key_length_ = 0;  ///< With the link index.
};

}  // namespace korvo
