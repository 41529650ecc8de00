/*
 * Collects master files, their fields and their keys from the statements of a source and writes
 * them out as the records of FR.DAT. A `file` statement opens a master, and later field and key
 * statements belong to it until the next one. Keys copy fields of their master, so the fields have
 * to be listed first. Sizes may still be replaced by `size_by`; record lengths and sums are worked
 * out when the image is made.
 */
#include "compiler/file_dictionary.h"

#include "compiler/image.h"

namespace korvo {
namespace {

constexpr int32_t kDefaultRecords = 10;
constexpr int kCounterFields = 4;  // The members of `FileHeader`.
constexpr std::string_view kFieldTypes = "DFIJLTY";
constexpr Choice<KeyRole> kRoles[] = {{"primary", KeyRole::primary},
                                      {"secondary", KeyRole::secondary}};

// Reads a word such as "5:T6". A stored width of 0 marks a type whose length is free and has to be
// given; the other types may omit it, so "7:I" gets 2 bytes, and "7:I4" is refused.
FieldEntry field_entry(const Word& word) {
  const FieldWord field(word);
  if (kFieldTypes.find(field.type) == std::string_view::npos) {
    word.place.fail("the type of '" + word.text + "' is not one of " + std::string(kFieldTypes));
  }
  const auto type = static_cast<FieldType>(field.type);
  const uint8_t width = stored_width(type);
  const uint8_t length = field.length.value_or(width);
  if (length == 0) word.place.fail("'" + word.text + "' needs a length");
  if (width != 0 && length != width) word.place.fail("'" + word.text + "' has a fixed length");
  return {.number = field.number, .type = type, .length = length};
}

// The pointer leads into the vector and is good until the vector grows.
FieldEntry* find_field(std::vector<FieldEntry>& fields, int number) {
  for (FieldEntry& field : fields) {
    if (field.number == number) return &field;
  }
  return nullptr;
}

int total_length(const std::vector<FieldEntry>& fields) {
  int length = 0;
  for (const FieldEntry& field : fields) length += field.length;
  return length;
}

// Splits the fields over as many records as they need, numbered from 0: 24 fields give one record
// with 23 and one with 1. An empty list adds no record, so a key file gets no data section.
void append_field_lists(std::string& image, const FileRecord& file, Section section,
                        std::span<const FieldEntry> fields) {
  for (uint8_t sequence = 0; !fields.empty(); ++sequence) {
    FieldListRecord list;
    list.file = file.file;
    list.section = section;
    list.sequence = sequence;
    // Slots behind the last field are stored as zeros.
    fill_bytes(bytes_of(list.entries), 0);
    if (!file.is_master()) list.node_size = file.record_length;
    list.count = std::min(fields.size(), list.entries.size());
    std::copy_n(fields.begin(), list.count.value(), list.entries.begin());
    fields = fields.subspan(list.count);
    append_record(image, list);
  }
}

}  // namespace

// Masters and keys share one range of numbers. The place is kept because some faults of a file
// show up only when its image is made.
FileDictionaryCompiler::File& FileDictionaryCompiler::add_file(Statement& statement, char kind) {
  const int number = statement.next("file number").number({1, kHighestDataFile});
  if (files_.contains(number)) {
    statement.place.fail("file " + std::to_string(number) + " is described twice");
  }
  File& file = files_[number];
  file.place = statement.place;
  file.record.file = number;
  file.record.kind = kind;
  file.record.path_code = kTemplatePathCode;
  return file;
}

FileDictionaryCompiler::File& FileDictionaryCompiler::current_master(const Statement& statement) {
  // File numbers start at 1, so 0 means that no master has been opened. Key files do not change
  // `master_`, which lets several keys follow one file.
  if (master_ == 0) statement.place.fail("'" + statement.keyword + "' needs a 'file' above it");
  return files_[master_];
}

void FileDictionaryCompiler::add_master(Statement& statement) {
  File& file = add_file(statement, FileRecord::kMaster);
  master_ = file.record.file;
  if (statement.has_more()) statement.next("description").store(file.record.description);
  file.record.records_wanted = statement.number_option("records", kCountRange, kDefaultRecords);
  // 0 stands for a length to be worked out from the fields.
  file.record.record_length = statement.number_option("length", {1, INT16_MAX}, 0);
  // These four take up the first 16 bytes of the header. Because they are in the list from the
  // start, a `header` statement cannot use numbers 1 to 4 again, while a data field can.
  for (int16_t number = 1; number <= kCounterFields; ++number) {
    file.header_fields.push_back(
        {.number = number, .type = FieldType::long_integer, .length = sizeof(int32_t)});
  }
}

void FileDictionaryCompiler::add_fields(Statement& statement, Section section) {
  File& master = current_master(statement);
  auto& fields = section == Section::header ? master.header_fields : master.data_fields;
  do {
    const FieldEntry field = field_entry(statement.next("fields"));
    if (find_field(fields, field.number) != nullptr) {
      statement.place.fail("field " + std::to_string(field.number) + " is listed twice");
    }
    fields.push_back(field);
  } while (statement.has_more());
}

void FileDictionaryCompiler::add_key(Statement& statement) {
  File& master = current_master(statement);
  // `master` is still used after this call has added an entry, so `files_` has to keep its
  // references valid on insertion, as std::map does.
  File& key = add_file(statement, FileRecord::kKeyFile);
  const KeyRole role = statement.next("role").one_of(kRoles);
  do {
    const Word number = statement.next("fields");
    FieldEntry* const field = find_field(master.data_fields, number.number({1, INT16_MAX}));
    if (field == nullptr) number.place.fail("field " + number.text + " is not listed above");
    // A field that serves a primary key stays primary in later secondary keys, and a secondary one
    // is raised by a primary key. This is settled before the copy is made for the key file.
    if (field->role != KeyRole::primary) field->role = role;
    key.header_fields.push_back(*field);
  } while (statement.has_more());

  const int key_length = total_length(key.header_fields) + kKeyRecordNumberLength;
  if (key_length > kMaxKeyLength) statement.place.fail("the key is too long");
  key.record.record_length = node_size_of(key_length);
  key.record.master = master.record.file;
  // Without `nodes` the count follows from the master's records: 50 records give 11 nodes. A size
  // question can still replace it.
  key.record.records_wanted =
      statement.number_option("nodes", kCountRange, nodes_needed(master.record.records_wanted));
  key.record.description = master.record.description;
  if (const auto name = statement.option("name")) name->store(key.record.description);

  // An entry with file 0 is free. Taking the first one keeps the keys in the order of the source.
  const auto unused = std::ranges::find(master.record.key_files, 0, &KeyFileEntry::file);
  if (unused == master.record.key_files.end()) statement.place.fail("the file has too many keys");
  *unused = {key.record.file, role};
}

// Gives a master the answer as its wanted records and its keys the nodes for that many, and notes
// in the question which files are concerned.
void FileDictionaryCompiler::size_by(SizeQuestionRecord& question, const Word& file) {
  const int master = file.number({1, kHighestDataFile});
  if (!files_.contains(master) || !files_[master].record.is_master()) {
    file.place.fail("file " + file.text + " is not a master file");
  }
  size_t position = 0;
  for (auto& [number, described] : files_) {
    // Counts files that are skipped below too, since `file_use` goes by position among all files.
    // With files 4 and 9 the positions are 1 and 2; entry 0 is left alone.
    ++position;
    FileRecord& record = described.record;
    if (number != master && record.master != master) continue;
    // Tested before the entry is written, which keeps the index inside `file_use`. A file beyond
    // the limit matters only if it belongs to this master.
    if (position >= question.file_use.size()) file.place.fail("only 31 files can be sized");
    question.file_use[position] = record.kind;
    record.records_wanted =
        record.is_master() ? question.answer.value() : nodes_needed(question.answer);
  }
}

// Works on a copy, so the image can be made from constant data.
FileRecord FileDictionaryCompiler::completed_record(const File& file) {
  FileRecord record = file.record;
  record.field_count = file.header_fields.size() + file.data_fields.size();
  for (const FieldEntry& field : record.is_master() ? file.data_fields : file.header_fields) {
    if (is_key_role(field.role)) record.saved_key_bytes += field.length;
  }
  if (!record.is_master()) return record;

  // The header has to fit into a record as well, so the longer of the two lists decides. A file
  // with a single L field gets 16 bytes, not 4, because of its four counters.
  const int needed = std::max(total_length(file.header_fields), total_length(file.data_fields));
  if (needed > (record.record_length == 0 ? INT16_MAX : record.record_length.value())) {
    file.place.fail("the fields take " + std::to_string(needed) + " bytes and do not fit");
  }
  if (record.record_length == 0) record.record_length = needed;
  return record;
}

std::string FileDictionaryCompiler::image(const Text<6>& version) const {
  std::string records;
  for (const auto& [number, file] : files_) {
    const FileRecord record = completed_record(file);
    append_record(records, record);
    append_field_lists(records, record, Section::header, file.header_fields);
    append_field_lists(records, record, Section::data, file.data_fields);
  }
  // Its number lies above the highest data file, so placing it last keeps the records in order.
  FileRecord work_folder;
  work_folder.file = kWorkFolderFile;
  work_folder.path_code = kTemplatePathCode;
  work_folder.description = "Work Files";
  append_record(records, work_folder);

  std::string image;
  // The count is known only now, which is why the records are gathered apart from the header. The
  // division relies on file and list records having the same size.
  const auto counts = FileHeader::full(records.size() / sizeof(FileRecord));
  append_record(image, FileDictionaryHeader{.counts = counts, .version = version});
  return image + records;
}

}  // namespace korvo
