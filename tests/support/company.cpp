/*
 * Builds companies on disk for tests and reads them back through the record layer. Templates are
 * compiled first; an installation then reads the master company's file dictionary, builds the
 * files empty, writes the dictionary that describes them, and makes the company current last.
 * Helpers on top add and delete records. Those that return values report with `EXPECT_OK`, as
 * gtest's `ASSERT_` macros fit only void functions.
 */
#include "support/company.h"

#include "core/dictionary/current_company.h"
#include "core/dictionary/path_table.h"
#include "core/records/operations.h"

namespace korvo::test {
namespace {

void write_whole(const std::string& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Part 0 is the data and gets a `FileHeader`; the parts after it are keys, whose empty trees count
// as valid at once. `mark_built` changes the caller's dictionary in memory, so the caller must
// write that dictionary after this.
void build_empty_file(const CompanyId& id, FileDictionary& dictionary, int master) {
  const auto parts = dictionary.parts_of(master);
  const auto extents = part_extents(parts, &FileRecord::records_wanted);
  OpenFile file;
  ASSERT_OK(create_record_file(data_file(id, master, "DATA/"), CreateMode::overwrite, file));
  for (size_t index = 0; index < parts.size(); ++index) {
    const PartExtent& part = extents[index];
    const auto data = FileHeader::empty(part.records);
    const auto keys = KeyFileHeader::empty(part.records, part.record_length, KeyState::valid);
    ASSERT_OK(write_empty_part(part, index == 0 ? bytes_of(data) : bytes_of(keys), file));
    parts[index]->record.mark_built(part.records);
  }
}

void install_company_dictionary(const CompanyId& id) {
  const std::string name = company_dictionary_file(id);
  std::filesystem::copy_file(company_dictionary_file(id.master()).path(), name,
                             std::filesystem::copy_options::overwrite_existing);
  OpenFile file;
  CompanyRecord company;
  ProgramLocationRecord locations;
  ASSERT_OK(open_record_file(name, OpenMode::exclusive, file));
  ASSERT_OK(read_record(company, kCompanyRecordNumber, file));
  ASSERT_OK(read_record(locations, kProgramLocationRecordNumber, file));
  company.company = id.company;
  company.name = "Acme Ltd";
  // Each folder code of 1 in the copied record is exchanged for the code of the PROGS folder;
  // other codes stay.
  std::ranges::replace(locations.folders, 1, get_path_code("PROGS\\"));
  ASSERT_OK(write_record(company, kCompanyRecordNumber, file));
  ASSERT_OK(write_record(locations, kProgramLocationRecordNumber, file));
}

}  // namespace

void write_templates(const std::string& application, const std::string& source) {
  const DictionaryImages images = compile_dictionaries(source);
  write_whole(company_dictionary_file({application, "00"}), images.ds);
  write_whole(file_dictionary_file({application, "00"}), images.fr);
}

void install_company(const CompanyId& id) {
  OpenFile file;
  FileDictionary dictionary;
  ASSERT_OK(open_file_dictionary(id.master(), OpenMode::shared, file, dictionary));
  const PathCode folder = get_path_code("DATA\\");
  // The master's dictionary was read into memory, so these changes reach only the new company's
  // file. The loop must finish before the write below, which stores the folder and the built
  // sizes.
  for (FileDescription& each : dictionary.files) {
    each.record.path_code = folder;
    if (each.is_data_master()) build_empty_file(id, dictionary, each.number());
  }
  ASSERT_OK(create_record_file(file_dictionary_file(id), CreateMode::overwrite, file));
  ASSERT_OK(write_file_dictionary(dictionary, file));
  install_company_dictionary(id);
  ASSERT_OK(set_current_company(id));
}

OpenFile open_file(const CompanyId& id, int file, OpenMode mode) {
  OpenFile opened;
  EXPECT_OK(
      open_company_files(id, {{file, &opened, mode}}, {.failure = FileSetOptions::Failure::silent})
          .result)
      << data_file(id, file).name;
  return opened;
}

int32_t add_record(Slot file, const Fields& fields) {
  // Fields that `fields` leaves out keep their reset value instead of whatever the slot held from
  // an earlier record.
  EXPECT_OK(reset_record_fields(Section::data, file));
  for (const auto& [number, value] : fields)
    EXPECT_OK(store_field_value(Section::data, number, value, file)) << "field " << number;
  int32_t record = 0;
  EXPECT_OK(add_data_record(record, file));
  return record;
}

void install_with_customers(const CompanyId& id, int32_t deleted) {
  install_company(id);
  const OpenFile customers = open_file(id, 1);
  for (const char* number : {"C1", "C2", "C3"}) add_record(customers, {{18, number}});
  EXPECT_EQ(delete_data_record(deleted, customers), Result::ok);
}

void install_orders_and_billing(int items, bool keyed_bills) {
  install_company(kOrders,
                  "file 2\n fields 65:L\nfile 8\n fields 65:L 98:T1\nfile 9\n fields 65:L\n");
  install_company(kBilling, std::string("file 2\n fields 125:L\n") +
                                (keyed_bills ? " key 3 primary 125\n" : ""));
  for (int count = 0; count < items; ++count) add_record(open_file(kOrders, 2), {});
  // With two items, item 1 goes and item 2 stays, and the bill's field 125 holds 2; a shrink that
  // moves the item to 1 must change the bill to match.
  EXPECT_OK(delete_data_record(1, open_file(kOrders, 2)));
  add_record(open_file(kBilling, 2), {{125, items}});
}

FileDictionary read_dictionary(const CompanyId& id) {
  FileDictionary dictionary;
  OpenFile file;
  EXPECT_OK(open_file_dictionary(id, OpenMode::shared, file, dictionary));
  return dictionary;
}

std::map<int32_t, Fields> read_records(const CompanyId& id, int file, OpenMode mode) {
  const OpenFile opened = open_file(id, file, mode);
  FileHeader header;
  EXPECT_OK(read_file_header(header, opened));
  std::map<int32_t, Fields> records;
  // Runs to the header's total, not to the highest record used, so a record in use beyond that
  // mark still shows up.
  for (int32_t record = 1; record <= header.total_records; ++record) {
    if (is_slot_record_free(record, opened) == Result::ok) continue;
    const Result result = read_data_record(record, opened);
    EXPECT_OK(result) << "record " << record;
    // One failed read ends the walk, so a damaged file gives one failure and the records before
    // it.
    if (result != Result::ok) break;
    for (const FieldDescriptor& field : file_slot(opened).fields) {
      if (field.section != Section::data) continue;
      FieldValue& value = records[record][field.number] = field_value(field);
      if (field.type == FieldType::text) value = std::string(trim_right(get<std::string>(value)));
    }
  }
  return records;
}

}  // namespace korvo::test
