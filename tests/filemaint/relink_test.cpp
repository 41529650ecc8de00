/*
 * Runs the relink job on small companies set up by the tests and reads the chains back from their
 * files. The job takes three steps that share the fixture's job, progress and order: build()
 * writes a work file from a detail file, sort() puts it in order, and link() writes the chains and
 * deletes details without a master. They must run in that order, as relink() does in one call;
 * some tests call them singly to upset the data or the disk in between. The last two tests deal
 * with the list of jobs instead of a single job.
 */
#include <set>

#include "core/keys/key_part.h"
#include "core/keys/record_keys.h"
#include "core/records/operations.h"
#include "engines/sort/sorter.h"
#include "filemaint/relink/link_table.h"
#include "filemaint/relink/relink_engine.h"
#include "filemaint/relink/work_list.h"
#include "support/company.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;
using Numbers = std::vector<int32_t>;

const std::string kWorkFile = "DATA/UTIL00WK.DAT";

class Relink : public SiteTest {
 protected:
  // Sets the job that link() takes up later and fills `order`, from which sort() gets its sort
  // job, so it has to come before both.
  RelinkEnd build(const CompanyId& id, int detail_file) {
    job = {{id.application}, {id.company}, static_cast<uint8_t>(detail_file), {kWorkFile}};
    return build_relink_work_file(job, progress, order);
  }

  // An ASSERT that fails here returns from this method only. The calling test goes on, and link()
  // may then meet an unsorted work file.
  void sort() {
    SortScratch scratch;
    for (int number = 0; number < 3; ++number)
      ASSERT_OK(scratch[number].create(sort_scratch_file(number)));
    std::vector<Byte> area(kSortAreaSize);
    ASSERT_TRUE(run_sort_job(order.job(), area, scratch, [](auto&) {}).ok());
  }

  RelinkEnd link() { return relink_detail_file(job, progress); }

  RelinkEnd relink(const CompanyId& id, int detail_file) {
    if (const RelinkEnd end = build(id, detail_file); end != RelinkEnd::done) return end;
    sort();
    return link();
  }

  static void add(const CompanyId& id, int file, std::initializer_list<Fields> records) {
    const OpenFile open = open_file(id, file);
    for (const Fields& fields : records) add_record(open, fields);
  }

  /// Follows a chain from its head, and checks its tail and its backward links on the way.
  static Numbers chain(const CompanyId& id, const LinkRow& row, int32_t master) {
    const Fields head = read_records(id, row.master_file).at(master);
    const auto details = read_records(id, row.detail_file);
    Numbers found;
    int32_t previous = 0;
    // Zero ends a chain. The limit of 99 stops one that runs back into itself, such as 4, 6, 4,
    // which would otherwise keep the test in this loop.
    for (int32_t at = std::get<int32_t>(head.at(row.master_head_field));
         at != 0 && found.size() < 99;
         at = std::get<int32_t>(details.at(at).at(row.detail_next_field))) {
      if (row.detail_previous_field != kNoField) {
        EXPECT_EQ(details.at(at).at(row.detail_previous_field), FieldValue(previous));
      }
      found.push_back(previous = at);
    }
    // `previous` is now the last detail visited, or 0 if there was none. An empty chain therefore
    // passes only with both head and tail at 0, which is how the tests prove that stale links were
    // cleared.
    EXPECT_EQ(head.at(row.master_tail_field), FieldValue(previous));
    return found;
  }

  /// Accounts 1 to 3, the second with stale links; entries 2 and 5 have no account.
  static void fill_ledger() {
    install_company(kLedger);
    const auto account = [](const char* main, int32_t link) {
      return Fields{{5, main}, {6, "00"}, {7, "00"}, {12, link}, {13, link}};
    };
    add(kLedger, 1, {account("300", 0), account("200", 4), account("100", 0)});
    const auto entry = [](const char* number, int32_t day) {
      return Fields{{62, number}, {53, day}, {59, 9}};
    };
    // An entry number is the three account fields in a row, so 1000000 belongs to account 100, 00,
    // 00, which is record 3. Entries 1, 4 and 6 go there with days 300, 44 and 44, and entry 3
    // goes to record 1. Sorting by day and then by record number gives the chain 4, 6, 1.
    add(kLedger, 4,
        {entry("1000000", 300), entry("1500000", 1), entry("3000000", 5), entry("1000000", 44),
         entry("9000000", 1), entry("1000000", 44)});
  }

  // Six entries mean that no orphan was deleted, and the 4 in account 2 means that its stale link
  // was not cleared. A finished job changes both.
  static void expect_ledger_untouched() {
    EXPECT_EQ(read_records(kLedger, 4).size(), 6);
    EXPECT_EQ(read_records(kLedger, 1).at(2).at(12), FieldValue(4));
  }

  const LinkRow& journal = find_link_rows("KVGL", 4).front();
  RelinkJob job;
  RelinkProgress progress;
  WholeRecordSort order;
};

TEST_F(Relink, ChainsByKeyClearsStaleLinksAndDeletesOrphans) {
  fill_ledger();
  ASSERT_EQ(relink(kLedger, 4), RelinkEnd::done);
  EXPECT_THAT(chain(kLedger, journal, 1), ElementsAre(3));
  EXPECT_THAT(chain(kLedger, journal, 2), IsEmpty());
  EXPECT_THAT(chain(kLedger, journal, 3), ElementsAre(4, 6, 1));
  EXPECT_THAT(read_records(kLedger, 4), ElementsAre(Key(1), Key(3), Key(4), Key(6)));
  EXPECT_TRUE(is_sound(kLedger, 1));
  EXPECT_TRUE(is_sound(kLedger, 4));
  EXPECT_FALSE(std::filesystem::exists(kWorkFile));
  EXPECT_THAT(messages, IsEmpty());
}

/// The detail file of `rows` and its masters, with nothing but the fields that the rows name.
std::string dictionary_for(LinkRows rows) {
  std::map<int, std::set<int>> files;
  for (const LinkRow& row : rows) {
    files[row.master_file].insert({1000, row.master_head_field, row.master_tail_field});
    files[row.detail_file].insert({row.kind_field, row.detail_next_field, row.detail_previous_field,
                                   second_master_field(row)});
    files[row.detail_file].insert(row.key_fields.begin(), row.key_fields.end());
  }
  std::string source;
  for (auto& [file, fields] : files) {
    // Rows without a backward link or a second master have put kNoField into the set, and it must
    // not be declared as a field.
    fields.erase(kNoField);
    source += format_to_buffer("file %d records=20\n", file);
    for (const int field : fields) source += format_to_buffer("fields %d:L\n", field);
    if (file == rows[0].master_file && rows[0].finds_master_by_key())
      source += format_to_buffer("key %d primary 1000\n", rows[0].master_key_file);
  }
  return source;
}

TEST_F(Relink, EveryRowGetsItsOwnDetails) {
  int checked = 0;
  for (const char* application : {"KVGL", "KVAP", "KVPR", "KVCP", "KVAR", "KVIN", "KVPO", "KVPS",
                                  "KVBL", "KVOE", "KVJC", "KVTB", "KVTN"}) {
    for (const LinkRow& first : find_link_rows(application)) {
      // A detail file can have several rows. Taking up the one with link number 1 handles each
      // file once, with its full set of rows.
      if (first.link_number != 1) continue;
      SCOPED_TRACE(format_to_buffer("%s %d", application, first.detail_file));
      const CompanyId id{application, format_to_buffer("%02d", first.detail_file)};
      const LinkRows rows = find_link_rows(application, first.detail_file);
      install_company(id, dictionary_for(rows));
      for (const LinkRow& row : rows) {
        add(id, row.master_file, {{{1000, 1}}});
        Fields detail{{row.key_fields[0], 1}};
        // The kind is needed only where several rows compete for a detail. A row with kind_value
        // 254 is met by a stored -1, the others by the value itself.
        if (rows.size() > 1) detail[row.kind_field] = row.kind_value == 254 ? -1 : row.kind_value;
        if (second_master_field(row) != kNoField) detail[second_master_field(row)] = 1;
        // Two details per row, so that a chain has a step from one to the next. The first row gets
        // records 1 and 2, the second 3 and 4, which `next` counts out below.
        add(id, row.detail_file, {detail, detail});
      }
      ASSERT_EQ(relink(id, first.detail_file), RelinkEnd::done);
      for (int32_t next = 1; const LinkRow& row : rows) {
        EXPECT_THAT(chain(id, row, 1), ElementsAre(next, next + 1));
        next += 2;
        ++checked;
      }
    }
  }
  // Guards against a lookup that finds no rows, with which the loops would pass without checking
  // anything. A change to the number of rows changes this figure.
  EXPECT_EQ(checked, 63);
}

TEST_F(Relink, DeletesDetailsOfNoKindOrOfNoMasterRecord) {
  const CompanyId stock{"KVIN", "01"};
  install_company(stock,
                  "file 1\n fields 20:L 21:L 22:L 23:L 24:L 25:L 26:L 27:L 28:L 29:L 30:L 31:L\n"
                  "file 6\n fields 33:L 34:L 35:L 92:Y1 94:T2 95:I 96:D 97:J 98:F 99:T4\n"
                  " key 11 secondary 99\n"
                  "file 8\n fields 30:L 31:L\n"
                  "file 9\n fields 33:L 34:L 35:L 47:L\n");
  add(stock, 1, {{}, {}, {}});
  ASSERT_OK(delete_data_record(2, open_file(stock, 1)));

  // Masters 1 and 3 exist and 2 is deleted. Details 1 to 3 belong to master 1, with falling values
  // in field 96, so the sorted chain is 3, 2, 1. Details 5, 6 and 7 name the deleted master, one
  // past the end and a negative one. Details 4 and 8 name master 1 but hold 6 and 5 in field 92,
  // and go too.
  add(stock, 6,
      {{{33, 1}, {92, "\1"}, {96, 256.5}},
       {{33, 1}, {92, "\1"}, {96, 256.25}},
       {{33, 1}, {92, "\1"}, {96, 3.75}},
       {{33, 1}, {92, "\6"}},
       {{33, 2}, {92, "\1"}},
       {{33, 11}, {92, "\1"}},
       {{33, -1}, {92, "\1"}},
       {{33, 1}, {92, "\5"}}});
  ASSERT_EQ(relink(stock, 6), RelinkEnd::done);
  EXPECT_THAT(chain(stock, find_link_rows("KVIN", 6)[0], 1), ElementsAre(3, 2, 1));
  EXPECT_EQ(read_records(stock, 6).size(), 3);
  EXPECT_TRUE(is_sound(stock, 6));

  // Field 33 names master 1 in all three, so field 47 decides: 0 names no record, 2 is the deleted
  // one and 3 exists. The second detail alone stays.
  add(stock, 9, {{{33, 1}, {47, 0}}, {{33, 1}, {47, 3}}, {{33, 1}, {47, 2}}});
  ASSERT_EQ(relink(stock, 9), RelinkEnd::done);
  EXPECT_THAT(read_records(stock, 9), ElementsAre(Key(2)));
}

TEST_F(Relink, AKeyShorterThanTheCountRecordAndAFileWithoutDetails) {
  const CompanyId id{"KVGL", "02"};
  install_company(id,
                  "file 1\n fields 5:T1 109:L 110:L 111:L 112:L\n key 3 primary 5\n"
                  "file 6\n fields 98:T1 50:Y1 117:L\n");
  const LinkRow& row = find_link_rows("KVGL", 6)[1];
  // The links of 7 are stale from the start. Even with no detail in the file, the job has to end
  // as done and set them to 0.
  add(id, 1, {{{5, "A"}, {111, 7}, {112, 7}}});
  ASSERT_EQ(relink(id, 6), RelinkEnd::done);
  EXPECT_THAT(chain(id, row, 1), IsEmpty());

  add(id, 6, {{{98, "A"}, {50, "\2"}}});
  ASSERT_EQ(relink(id, 6), RelinkEnd::done);
  EXPECT_THAT(chain(id, row, 1), ElementsAre(1));
}

TEST_F(Relink, ADamagedKeyPartDeletesNoDetail) {
  const auto unreadable_root = [](Slot, Slot keys) {
    KeyFileHeader header;
    ASSERT_OK(read_record(header, 0, keys));
    const std::vector<Byte> junk(file_slot(keys).record_length, 0x7F);
    ASSERT_OK(write_record(junk, header.root, keys));
  };
  // Removes the key of account record 3 but leaves the record. Entries 1, 4 and 6 then seem to
  // have no account, and a job that relied on the index alone would delete them as orphans.
  const auto lost_key = [](Slot accounts, Slot keys) {
    korvo::Key key;
    ASSERT_OK(read_data_record(3, accounts));
    ASSERT_OK(build_key_from_fields(key, 3, accounts, keys));
    ASSERT_OK(delete_index_key(key.bytes(), keys));
  };
  // The plus turns each lambda into a plain function pointer. Two lambdas have different types and
  // could not share this list otherwise.
  for (const auto damage : {+unreadable_root, +lost_key}) {
    fill_ledger();
    {
      const OpenFile accounts = open_file(kLedger, 1);
      damage(accounts, file_slot(accounts).key_slots[0]);
    }
    messages.clear();
    EXPECT_EQ(relink(kLedger, 4), RelinkEnd::failed);
    EXPECT_THAT(messages, ElementsAre(ShownMessage{Location::program, Result::key_part_damaged,
                                                   "KVGL0101.DAT"}));
    expect_ledger_untouched();
  }
}

TEST_F(Relink, AMasterFileThatIsCutShortOrInUseIsReported) {
  install_company(kReceivables);
  add(kReceivables, 9, {{}, {}});
  add(kReceivables, 10, {{{69, 2}}});
  {
    OpenFile other_station;
    ASSERT_OK(open_record_file("DATA/KVAR0109.DAT", OpenMode::shared, other_station));
    EXPECT_EQ(build(kReceivables, 10), RelinkEnd::not_opened);
  }
  // The one detail names master 2. Its record must survive, although the shortened file may no
  // longer show that master.
  std::filesystem::resize_file("DATA/KVAR0109.DAT", 50);
  EXPECT_EQ(build(kReceivables, 10), RelinkEnd::not_opened);
  EXPECT_THAT(messages,
              ElementsAre(ShownMessage{Location::file_set, Result::file_in_use, "KVAR0109.DAT"},
                          ShownMessage{Location::program, Result::end_of_file, "KVAR0109.DAT"}));
  EXPECT_EQ(read_records(kReceivables, 10).size(), 1);
}

TEST_F(Relink, AFailedWriteEndsTheJob) {
  fill_ledger();
  {
    const FileSizeLimit full_disk(20);
    EXPECT_EQ(build(kLedger, 4), RelinkEnd::failed);
    EXPECT_FALSE(std::filesystem::exists(kWorkFile));
  }
  // Build and sort run without a limit, so that the next one strikes link() and no earlier step.
  ASSERT_EQ(build(kLedger, 4), RelinkEnd::done);
  sort();
  const FileSizeLimit full_disk(20);
  EXPECT_EQ(link(), RelinkEnd::failed);
  EXPECT_THAT(
      messages,
      ElementsAre(ShownMessage{Location::program, Result::disk_full, "UTIL00WK.DAT"},
                  ShownMessage{Location::record_operation, Result::disk_full, "KVGL0101.DAT"}));
}

TEST_F(Relink, ClearsNoLinksFromAWorkFileThatDoesNotFitTheData) {
  fill_ledger();
  // Each mishap happens between build() and link(): the work file is left unsorted, is missing, is
  // cut to 40 bytes, or is whole but older than entry 1, which changes after the sort.
  const std::function<void()> mishaps[] = {
      [] {},  // Unsorted.
      [] { std::filesystem::remove(kWorkFile); },
      [&] { sort(), std::filesystem::resize_file(kWorkFile, 40); },
      [&] {
        sort();
        const OpenFile entries = open_file(kLedger, 4);
        ASSERT_OK(read_data_record(1, entries));
        ASSERT_OK(store_field_value(Section::data, 62, "2000000", entries));
        ASSERT_OK(rewrite_data_record(1, entries));
      },
  };
  // The ledger is filled once, so each pass relies on the one before having changed nothing. The
  // mishap that edits an entry comes last.
  for (const auto& mishap : mishaps) {
    ASSERT_EQ(build(kLedger, 4), RelinkEnd::done);
    mishap();
    EXPECT_EQ(link(), RelinkEnd::out_of_date);
    expect_ledger_untouched();
  }
}

TEST_F(Relink, TheWorkListHasAJobForEachDetailFileSelected) {
  for (const CompanyId& id : {kLedger, kReceivables, {"KVGL", "02"}}) install_company(id);
  const auto jobs_of = [](const RelinkSelection& selection) {
    EXPECT_OK(build_relink_work_list(selection));
    std::string names;
    WorkList list;
    // Marking a job as done and writing it back moves first_pending() on. Without the rewrite the
    // same job would come back and the loop would not end.
    while (auto next = list.first_pending()) {
      EXPECT_EQ(next->work_file_path.view(), "DATA\\UTIL00WK.DAT");
      names += format_to_buffer("%s%s:%d ", next->application, next->company, next->detail_file);
      next->detail_file = RelinkJob::kDone;
      EXPECT_OK(list.rewrite(*next));
    }
    EXPECT_FALSE(std::filesystem::exists("UTIL00WK.LST"));
    return names;
  };
  // ALL stands for each application and 00 for each company; a detail file number, like the 6
  // below, narrows the selection further.
  EXPECT_EQ(jobs_of({{"ALL", "00"}}),
            "KVAR01:6 KVAR01:7 KVAR01:8 KVAR01:10 KVAR01:15 KVGL01:4 KVGL01:6 KVGL02:4 KVGL02:6 ");
  EXPECT_EQ(jobs_of({{"ALL", "02"}}), "KVGL02:4 KVGL02:6 ");
  EXPECT_EQ(jobs_of({kLedger, 6}), "KVGL01:6 ");
  EXPECT_EQ(jobs_of({{"KVAP", "00"}}), "");
  EXPECT_THAT(messages, IsEmpty());

  OpenFile held;
  // A company whose dictionary is in use is left out with a message, while building the list still
  // succeeds and the jobs of company 02 stay in it.
  ASSERT_OK(open_record_file(file_dictionary_file(kLedger), OpenMode::shared, held));
  EXPECT_EQ(jobs_of({{"KVGL", "00"}}), "KVGL02:4 KVGL02:6 ");
  EXPECT_THAT(messages,
              ElementsAre(ShownMessage{Location::program, Result::file_in_use, "KVGL01FR.DAT"}));

  messages.clear();
  const ScratchVariable gone("QUSER", "GONE/");
  EXPECT_EQ(jobs_of({{"ALL", "00"}}), "");
  EXPECT_THAT(messages, ElementsAre(ShownMessage{Location::program, Result::io_error, ""}));
}

TEST_F(Relink, AJobBegunAgainIsNotedBehindTheEndOfTheList) {
  // A list that has lost its end record ends with its file, and gets the end record back.
  const RelinkJob jobs[] = {{{"KVGL"}, {"01"}, 4, {kWorkFile}}, {{"KVGL"}, {"01"}, 6, {kWorkFile}}};
  site.write("UTIL00WK.LST", std::string(as_text(bytes_of(jobs))));
  std::vector<std::string> noted;
  // Each pass opens the list anew, as a restarted program would. Pass 0 notes job 4 and leaves it
  // pending, pass 1 finds the note and marks the job done, and pass 2 gets job 6, which has no
  // note: 4:0, 4:1, 6:0.
  for (int start = 0; start < 3; ++start) {
    WorkList list;
    auto pending = list.first_pending();
    ASSERT_TRUE(pending);
    noted.push_back(
        format_to_buffer("%d:%d", pending->detail_file, list.was_begun_again(*pending)));
    if (start == 0) {
      ASSERT_OK(list.note_begun_again(*pending));
    } else {
      pending->detail_file = RelinkJob::kDone;
      ASSERT_OK(list.rewrite(*pending));
    }
  }
  EXPECT_THAT(noted, ElementsAre("4:0", "4:1", "6:0"));
  EXPECT_FALSE(WorkList().first_pending()) << "the copy behind the end is no job";
  EXPECT_FALSE(std::filesystem::exists("UTIL00WK.LST"));
  EXPECT_THAT(messages, IsEmpty());
}

}  // namespace
}  // namespace korvo::test
