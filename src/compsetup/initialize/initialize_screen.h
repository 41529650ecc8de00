// What Initialize Data Files shows below its selection.
#pragma once

#include "core/dictionary/file_dictionary.h"
#include "core/file_names.h"

namespace korvo {

void show_master_files(std::span<const FileRecord> masters);
void clear_master_files();

void warn_of_initializing_all(const CompanyId& id);
void warn_of_initializing_one(const CompanyId& id, int file);

/// The progress of a run.
class InitializedList {
 public:
  InitializedList();

  /// On the screen before the file is built, which may take a while.
  static void show_current(const FileName& file);
  void add(const FileName& file);
  void show_total(bool single_file) const;

 private:
  int count_ = 0;
};

}  // namespace korvo
