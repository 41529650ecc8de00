// Commit records as a process that died left them, for tests of the recovery.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/commit_record.h"

namespace korvo::test {

/// The entry of the work file `work`, which is there, replacing `target`. Both are host paths.
inline host::CommitEntry entry_of(const std::string& work, const std::string& target) {
  host::CommitEntry entry{.target = target, .work = host::name_in_folder(work), .contents = {}};
  const int descriptor = ::open(work.c_str(), O_RDONLY);
  EXPECT_TRUE(host::measure_contents(descriptor, entry.contents).ok()) << work;
  ::close(descriptor);
  return entry;
}

/// The record `name` of a commit of `entries`, complete and named, as a process that was killed
/// right after naming it left it. With `first_renamed`, the first work file is in place already.
inline void leave_record(const std::string& name, const std::vector<host::CommitEntry>& entries,
                         bool first_renamed = false) {
  host::CommitRecord record;
  ASSERT_TRUE(record.begin(name, name + ".TMP", {}, entries, {}, {}, nullptr).ok());
  ASSERT_TRUE(record.complete().ok());
  if (first_renamed) {
    std::string work;
    ASSERT_TRUE(host::work_path_of(entries.front(), work).ok());
    std::filesystem::rename(work, entries.front().target);
  }
  record.keep();
}

}  // namespace korvo::test
