#pragma once

#include "core/records/operations.h"
#include "filemaint/backup/backup_run.h"
#include "filemaint/backup/restore_run.h"
#include "support/company.h"
#include "support/drive.h"

namespace korvo::test {

/// File 1 has 36-byte slots and holds records 1 to 60 but 3; file 4 holds one record.
class BackupFixture : public SiteTest {
 protected:
  static constexpr size_t kSlot = 36;
  static constexpr rlim_t kRoomy = 1 << 20;

  static std::string ledger(int records = 80, int length = 32) {
    return "file 1 Accounts records=" + std::to_string(records) +
           " length=" + std::to_string(length) +
           "\n fields 5:T8 6:L\n key 2 primary 5\n key 3 secondary 6\n"
           "file 4 Entries records=10\n fields 7:T16\n";
  }

  BackupFixture() {
    install_company(kLedger, ledger());
    const OpenFile accounts = open_file(kLedger, 1);
    for (int n = 1; n <= 60; ++n) add_record(accounts, {{5, "A" + std::to_string(n)}, {6, n}});
    EXPECT_OK(delete_data_record(3, accounts));
    // What a deleted record leaves behind its mark is not backed up.
    EXPECT_OK(write_free_records({.record_length = 32}, 3, 3, accounts));
    add_record(open_file(kLedger, 4), {{7, "Opening"}});
  }

  static FileDictionary dictionary() {
    OpenFile file;
    FileDictionary read;
    EXPECT_OK(open_file_dictionary(kLedger, OpenMode::shared, file, read));
    return read;
  }

  static BackupTable table() {
    BackupTable files = list_company_files(dictionary());
    size_backup_table(kLedger, files);
    return files;
  }

  /// `room` is how long a file can get on each disk, in turn.
  RunEnd back_up(std::optional<int> code = {}, const std::vector<rlim_t>& room = {}) {
    std::optional<FileSizeLimit> limit;
    const auto swap_disk = [&](int disk) {
      limit.reset();
      insert(disk);
      limit.emplace(disk <= std::ssize(room) ? room[disk - 1] : kRoomy);
      return true;
    };
    return back_up_files({kLedger, "A:", code}, table(), {.ask_for_disk = swap_disk});
  }

  /// Quits when a disk beyond `disks` is asked for.
  RunEnd restore(std::optional<int> code = {}, int disks = 1) {
    const auto swap_disk = [&](int disk) {
      insert(disk);
      return disk <= disks;
    };
    return restore_files({kLedger, "A:", code}, {.ask_for_disk = swap_disk});
  }

  void insert(int disk) {
    EXPECT_FALSE(Drive::is_held_by("self"));
    drive.insert(disk);
  }

  std::string volume(int disk, const std::string& part) const {
    return site.read(drive.path(disk, "KVGL01" + part + ".KVX"));
  }

  /// The company's dictionaries and data, and any work file that was left beside them.
  std::map<std::string, std::string> company_files() const {
    std::map<std::string, std::string> files;
    for (const char* folder : {"USER", "DATA"}) {
      for (const auto& file : std::filesystem::directory_iterator(folder))
        files[file.path()] = site.read(file.path().string());
    }
    return files;
  }

  /// File 1 up to its key parts.
  std::string accounts() const { return site.read("DATA/KVGL0101.DAT").substr(0, 83 * 32); }

  static auto shown(Result message, const std::string& name) {
    return testing::ElementsAre(ShownMessage{Location::program, message, name});
  }

  Drive drive;
};

}  // namespace korvo::test
