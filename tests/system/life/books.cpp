/*
 * Keeps in memory the records that a company's files should hold and compares the two. trade()
 * changes both sides alike, while add_field(), relink() and shrink() change the memory side alone,
 * as the expected result of a maintenance program run on the files. Masters must come before their
 * details in schema_.files, because a new detail picks its owner among the master records already
 * held.
 */
#include "books.h"

#include <algorithm>

#include "core/records/operations.h"

namespace korvo::test {
namespace {

/// What a detail of this master holds in its owner field.
FieldValue reference_to(const Relation& relation, int32_t number, const Fields& master) {
  // Key fields are joined in the order of master_key, so "AB" and "C" give "ABC"; they must hold
  // text.
  if (relation.master_key.empty()) return number;
  std::string key;
  for (const int field : relation.master_key) key += get<std::string>(master.at(field));
  return key;
}

FieldValue kind_of(const Relation& relation) { return std::string(1, relation.kind); }

}  // namespace

FieldValue Books::invent_value(const FieldDescriptor& field) {
  constexpr int32_t kSomeDay = 33000;
  switch (field.type) {
    // Quarters are exact in binary, so a value read back can be compared for equality. The range
    // is -100000 to 99999.75.
    case FieldType::real: return (below(800000) - 400000) / 4.0;
    case FieldType::amount: return below(400) / 4.0;
    case FieldType::integer: return 1 + below(12);
    case FieldType::date: return kSomeDay + below(5);  // Few, so that later fields decide an order.
    case FieldType::long_integer: return 0;            // These are the links.
    case FieldType::bytes: return std::string(field.length, static_cast<char>(1 + below(3)));
    case FieldType::text: break;
  }
  std::string text(field.length, ' ');
  for (char& letter : text) letter = static_cast<char>('A' + below(26));
  return text;
}

Fields Books::invent_record(int file, Slot slot) {
  Fields fields;
  for (const FieldDescriptor& field : file_slot(slot).fields) {
    if (field.section == Section::data) fields[field.number] = invent_value(field);
  }
  std::vector<const Relation*> choices;
  for (const Relation& relation : schema_.relations) {
    if (relation.detail == file) choices.push_back(&relation);
  }
  if (choices.empty()) return fields;

  const Relation& relation = *choices[below(choices.size())];
  const Records& masters = files_[relation.master];
  // The master file must hold a record here, as below(0) would divide by zero. trade() sees to
  // that by keeping the first record it adds to a master.
  const auto& [number, master] = *std::next(masters.begin(), below(masters.size()));
  fields[relation.owner_field] = reference_to(relation, number, master);
  if (relation.kind_field != 0) fields[relation.kind_field] = kind_of(relation);
  return fields;
}

void Books::trade() {
  for (const int file : schema_.files) {
    const OpenFile slot = open_file(id_, file);
    FileHeader header;
    ASSERT_OK(read_file_header(header, slot));
    Records& records = files_[file];
    std::vector<int32_t> added;
    // The header is read once, so the records added since are counted separately: with 4 of 10
    // used, the loop adds 6.
    while (header.total_used + std::ssize(added) < header.total_records) {
      const Fields fields = invent_record(file, slot);
      added.push_back(add_record(slot, fields));
      ASSERT_TRUE(records.emplace(added.back(), fields).second) << "file " << file;
    }
    // Deleting waits until the file is full, so that the gaps are not filled again by later
    // additions.
    for (const int32_t record : added) {
      // A record of the parallel file stays exactly when file 1 kept the same number, so file 1
      // must have been traded before.
      const bool stays = file == schema_.parallel_file ? files_[1].contains(record)
                                                       : record == added.front() || below(3) > 0;
      if (stays) continue;
      ASSERT_OK(delete_data_record(record, slot));
      records.erase(record);
    }
  }
}

void Books::add_field(int file, int field, const FieldValue& value) {
  for (auto& [number, fields] : files_[file]) fields[field] = value;
}

void Books::relink() {
  for (const Relation& relation : schema_.relations) {
    if (relation.head != 0) relink(relation);
  }
}

void Books::relink(const Relation& relation) {
  Records& details = files_[relation.detail];
  std::map<FieldValue, std::vector<int32_t>> chains;
  for (const auto& [number, detail] : details) {
    if (relation.kind_field == 0 || detail.at(relation.kind_field) == kind_of(relation))
      chains[detail.at(relation.owner_field)].push_back(number);
  }
  // Vectors compare field by field, so a later field decides when the earlier ones are equal. On a
  // full tie the stable sort keeps the order of record numbers in which the chains were collected.
  const auto rank = [&](int32_t detail) {
    std::vector<FieldValue> values;
    for (const int field : relation.order) values.push_back(details[detail][field]);
    return values;
  };
  for (auto& [number, master] : files_[relation.master]) {
    // A master without details gets an empty chain here, and so 0 as head and tail.
    std::vector<int32_t> chain = chains[reference_to(relation, number, master)];
    std::ranges::stable_sort(chain, {}, rank);
    master[relation.head] = chain.empty() ? 0 : chain.front();
    master[relation.tail] = chain.empty() ? 0 : chain.back();
    for (size_t place = 0; place < chain.size(); ++place) {
      Fields& detail = details[chain[place]];
      // In the chain 4, 2, 9, record 2 gets next 9 and previous 4; the outer ends get 0.
      detail[relation.next] = place + 1 < chain.size() ? chain[place + 1] : 0;
      if (relation.previous != 0) detail[relation.previous] = place > 0 ? chain[place - 1] : 0;
    }
  }
}

void Books::shrink() {
  for (const int file : schema_.files) {
    if (std::ranges::count(schema_.keep_their_numbers, file) == 0) {
      // Fewer records than the highest number means gaps: 1, 2 and 4 are three records, and 3 < 4.
      close_gaps(file);
    } else if (std::ssize(files_[file]) < files_[file].rbegin()->first) {
      gaps_count_as_used_.insert(file);
    }
  }
}

// Numbers 1, 2, 4 become 1, 2, 3, and details that hold a record number follow their master. The
// link fields keep the old numbers, so relink() has to come after a shrink that moved records.
void Books::close_gaps(int file) {
  std::map<FieldValue, int32_t> new_numbers;
  int32_t last = 0;
  // The exchange empties the file's map and the loop walks the old contents, so refilling the map
  // does not disturb it.
  for (const auto& [number, fields] : std::exchange(files_[file], {})) {
    new_numbers[number] = ++last;
    files_[file][last] = fields;
  }
  for (const Relation& relation : schema_.relations) {
    if (relation.master != file || !relation.master_key.empty()) continue;
    for (auto& [number, detail] : files_[relation.detail])
      detail[relation.owner_field] = new_numbers.at(detail[relation.owner_field]);
  }
}

testing::AssertionResult Books::match_the_records() const {
  for (const auto& [file, expected] : files_) {
    const Records found = read_records(id_, file);
    // Stops at the first difference in number or fields. If one side ends early, its iterator is
    // at the end and is reported as "nothing".
    const auto [wanted, met] = std::ranges::mismatch(expected, found);
    if (wanted == expected.end() && met == found.end()) continue;
    return testing::AssertionFailure()
           << "file " << file << " should go on with\n"
           << (wanted == expected.end() ? "nothing" : testing::PrintToString(*wanted))
           << "\nbut has\n"
           << (met == found.end() ? "nothing" : testing::PrintToString(*met));
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult Books::match_the_files() const {
  for (const int file : schema_.files) {
    // The counts of such a file are not checked, but its records still are, below.
    if (gaps_count_as_used_.contains(file)) continue;
    if (auto sound = is_sound(id_, file); !sound) return sound;
  }
  return match_the_records();
}

}  // namespace korvo::test
