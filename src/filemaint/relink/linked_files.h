// The files of one relink job, held exclusively. Every failure here is shown.
#pragma once

#include <functional>

#include "core/layouts/record_file.h"
#include "core/records/fields.h"
#include "filemaint/relink/link_table.h"

namespace korvo {

/// A detail or master file, with its key parts.
class LinkedFile {
 public:
  Result open(const CompanyId& id, int file);

  operator Slot() const { return file_; }
  const FileHeader& header() const { return header_; }

  /// Null when the data record has no such field.
  const FieldDescriptor* field(int number) const;

  /// Whether `record` is within the file and not free.
  Result is_in_use(int32_t record, bool& in_use) const;

  /// Visits the records in use from 1 to `last`, each in the buffer, until one visit fails.
  /// `reached` hears of the free ones too.
  Result for_each_record(int32_t last, const std::function<Result(int32_t)>& visit,
                         const std::function<void(int32_t)>& reached = nullptr) const;

  struct Link {
    int field;  ///< May be `kNoField`.
    int32_t record;
  };
  /// Reads the record and, unless it holds these links already, rewrites it with them.
  Result store_links(int32_t record, std::initializer_list<Link> links) const;

  Result remove(std::span<const int32_t> records) const;
  Result sync() const;

  /// Shows `result` with the file's name.
  Result report(Result result) const;

 private:
  Result check_header() const;

  OpenFile file_;
  FileHeader header_;
};

struct LinkedFiles {
  Result open(const CompanyId& id, int detail_file);

  const LinkedFile& master_of(const LinkRow& row) const { return masters[row.link_number - 1]; }

  /// The lowest master whose key begins with `key`; 0 only when the key part has no such key.
  Result find_master(const LinkRow& row, ByteView key, int32_t& master) const;

  /// `key_part_damaged` unless the first `key_length` bytes of its key find every master.
  Result check_master_keys(const LinkRow& row, size_t key_length) const;

  LinkRows rows;
  LinkedFile detail;
  std::vector<LinkedFile> masters;  ///< One for each row; rows with one master share its slot.
};

}  // namespace korvo
