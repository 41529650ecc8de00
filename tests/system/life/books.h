// What a company's files should hold, worked out in memory without the programs' code or tables.
#pragma once

#include <random>
#include <set>

#include "support/company.h"

namespace korvo::test {

/// How the records of a detail file belong to those of a master file.
struct Relation {
  int detail;
  int master;
  int owner_field;  ///< Of the detail: the master's record number, or its key.

  // The chain, where there is one.
  int head = 0;
  int tail = 0;
  int next = 0;
  int previous = 0;
  std::vector<int> order{};

  std::vector<int> master_key{};  ///< Empty where the detail holds the record number.
  int kind_field = 0;             ///< Where a detail file has several chains.
  char kind = 0;
};

struct Schema {
  std::vector<int> files;  ///< Masters before their details.
  std::vector<Relation> relations;
  std::vector<int> keep_their_numbers{};  ///< In a shrink.
  int parallel_file = 0;                  ///< Its record n belongs to record n of file 1.
};

class Books {
 public:
  Books(CompanyId id, Schema schema) : id_(std::move(id)), schema_(std::move(schema)) {}

  /// Does an application's work, on the files and here: fills every file to its last record, and
  /// deletes a third of what it added. It links nothing.
  void trade();

  // What the maintenance programs should do.
  void add_field(int file, int field, const FieldValue& value);
  void relink();
  void shrink();

  size_t count(int file) const { return files_.at(file).size(); }

  /// Whether the files hold these records at these numbers, and no others.
  testing::AssertionResult match_the_records() const;

  /// And whether their counts and keys are right too.
  testing::AssertionResult match_the_files() const;

 private:
  using Records = std::map<int32_t, Fields>;

  int32_t below(size_t limit) { return static_cast<int32_t>(random_() % limit); }
  FieldValue invent_value(const FieldDescriptor& field);
  Fields invent_record(int file, Slot slot);
  void relink(const Relation& relation);
  void close_gaps(int file);

  CompanyId id_;
  Schema schema_;
  std::map<int, Records> files_;
  std::set<int> gaps_count_as_used_;  ///< So a shrink leaves the files that keep their numbers.
  std::mt19937 random_{7};
};

}  // namespace korvo::test
