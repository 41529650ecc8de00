// Writing one data file anew, in the layout that the template gives it.
#pragma once

#include "core/dictionary/file_dictionary.h"

namespace korvo {

class FileConversion {
 public:
  /// Each is a master and then its key files. `after` receives the sizes that the file gets.
  FileConversion(CompanyId id, std::vector<FileDescription*> before,
                 std::vector<FileDescription*> after);

  /// Whether anything that the file's bytes depend on has changed.
  bool is_needed() const;

  /// Only reads `from`. Shows its failure. A file that is `converted_already`, or that has the new
  /// record length already by where its records end, is written as it is.
  Result run(Slot from, Slot to, bool converted_already = false);

  /// After the run: whether a key part is left for Reorganize to fill.
  bool leaves_damaged_keys() const { return leaves_damaged_keys_; }

 private:
  bool records_change() const;
  bool has_new_layout(Slot file) const;

  Result convert_record(int32_t number, Section section, Slot from, Slot to);
  Result write_data_records(const PartExtent& before, Slot from, Slot to);
  Result write_key_parts(bool keys_are_usable, Slot from, Slot to);
  Result report(Result result) const;
  Result refuse_value(int32_t record, int field) const;

  CompanyId id_;
  std::vector<FileDescription*> before_;
  std::vector<FileDescription*> after_;

  // Record buffers with their fields; no file lies behind them.
  FileSlot old_record_;
  FileSlot new_record_;

  bool leaves_damaged_keys_ = false;
};

}  // namespace korvo
