/*
 * Adds, reads, rewrites and deletes records of one file with two keys, and checks that records,
 * header counters and key entries stay in step, also after a call that fails. install() lays the
 * file out and opens it. Field values pass through the slot's record buffer, which
 * store_field_value() changes and a rewrite puts in the file, while bytes() and counts() look at
 * the file itself. The last test sets a long random run against a map of what the file should
 * hold.
 */
#include "core/records/operations.h"

#include <random>
#include <thread>

#include "core/keys/key_part.h"
#include "core/records/locks.h"
#include "support/company.h"

namespace korvo::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

class Operations : public SiteTest {
 protected:
  // The fields take 4 + 4 + 4 + 2 + 8 = 22 bytes, so record n begins at byte n * 22, with the
  // header in front of record 1.
  void install(int records, const std::string& key_option = "") {
    install_company(kLedger,
                    "file 1 records=" + std::to_string(records) +
                        "\nfields 5:T4 6:L 7:F 8:I 9:D\nkey 2 primary 5\nkey 3 secondary 6 8 " +
                        key_option);
    file = open_file(kLedger, 1);
  }

  std::string bytes() const { return site.read("DATA/KVGL0101.DAT"); }

  std::array<int32_t, 4> counts() const {
    const auto header = load<FileHeader>(text_bytes(bytes()));
    return {header.next_available, header.total_used, header.total_records, header.highest_used};
  }

  OpenFile file;
};

TEST_F(Operations, FieldsAreStoredInTheirForms) {
  install(2);
  // 12.3456 is kept as 123456 ten-thousandths, 0x0001E240, and 0.99999 is rounded to 1.0. The
  // whole numbers lie high byte first, the double low byte first.
  add_record(file, {{5, "AB"}, {6, -2}, {7, 12.3456}, {8, 256}, {9, 0.99999}});
  EXPECT_EQ(bytes().substr(22, 22),
            "AB  "
            "\xFF\xFF\xFF\xFE"
            "\0\1\xE2\x40"
            "\1\0"
            "\0\0\0\0\0\0\xF0\x3F"s);

  FieldValue value;
  // The two extremes are the limits of a 32-bit integer divided by 10000; 214748.3648 would need
  // 2147483648, one too many.
  for (const double amount : {0.0001, -214748.3648, 214748.3647, 12.3456}) {
    EXPECT_OK(store_field_value(Section::data, 7, amount, file));
    EXPECT_OK(read_field_value(Section::data, 7, value, file));
    EXPECT_EQ(value, FieldValue(amount));
  }
  for (const double amount : {214748.3648, -1e300, std::nan("")})
    EXPECT_EQ(store_field_value(Section::data, 7, amount, file), Result::not_a_number);
  // A refused store leaves the last accepted amount in place.
  EXPECT_OK(read_field_value(Section::data, 7, value, file));
  EXPECT_EQ(value, FieldValue(12.3456));

  EXPECT_EQ(read_field_value(Section::data, 99, value, file), Result::field_not_found);
  EXPECT_EQ(messages.back().insert, "KVGL0101.DAT (2-99)");
}

TEST_F(Operations, CountersFollowAddsAndDeletes) {
  install(3);
  for (int n = 0; n < 3; ++n) add_record(file, {});
  const std::string full = bytes();
  int32_t record = 0;
  EXPECT_EQ(add_data_record(record, file), Result::file_full);
  for (const int32_t outside : {0, 5})
    EXPECT_EQ(delete_data_record(outside, file), Result::bad_record_number);
  // Past the data records lie the free and end records and the key parts.
  for (const int32_t outside : {0, 4, 5, 9}) {
    for (const auto operation : {RecordOperation::read, RecordOperation::try_read,
                                 RecordOperation::rewrite, RecordOperation::rewrite_and_key}) {
      // The filling shows that a refused read puts nothing into the buffer.
      fill_bytes(file_slot(file).record_buffer(), 'x');
      record = outside;
      EXPECT_EQ(record_operation(Section::data, record, file, operation), Result::bad_record_number)
          << outside << ' ' << static_cast<char>(operation);
      EXPECT_EQ(file_slot(file).record_buffer()[0], 'x');
    }
  }
  EXPECT_TRUE(bytes() == full);

  // Record 3 is deleted twice but counted once: three used less two leaves 1. The next available
  // record falls to 2 and the highest used to 1.
  for (const int32_t each : {2, 3, 3}) EXPECT_OK(delete_data_record(each, file));
  EXPECT_THAT(counts(), ElementsAre(2, 1, 3, 1));

  // The next available record is set to 4, past the last one. Record 1 is in use, so the search
  // goes on from the start and finds 2.
  ASSERT_OK(write_file_header({4, 1, 3, 1}, file));
  EXPECT_EQ(add_record(file, {}), 2) << "the search wraps round";
  EXPECT_THAT(counts(), ElementsAre(3, 2, 3, 2));
}

TEST_F(Operations, AnAddWhoseKeyFailsIsUndone) {
  // The one node of the second key takes ten keys, so the eleventh add fails there, and the first
  // key must not keep an entry for it.
  install(20, "nodes=1");
  for (int n = 0; n < 10; ++n) add_record(file, {{6, n}});
  const auto before = counts();
  int32_t record = 0;
  EXPECT_EQ(add_data_record(record, file), Result::file_full);
  EXPECT_THAT(messages,
              ElementsAre(ShownMessage{Location::key_insert, Result::file_full, "KVGL0103.DAT"}));
  EXPECT_EQ(counts(), before);
  EXPECT_OK(is_slot_record_free(11, file));
  EXPECT_EQ(keys_in_order(file_slot(file).key_slots[0]).size(), 10u);

  // The second part is now marked damaged, which only a change of its fields runs into.
  ASSERT_OK(read_data_record(1, file));
  // Record 1 was added with 0 in field 6, so 77 and then 0 leave its key as it was. The rewrite
  // has no key to replace and does not run into the damaged part.
  ASSERT_OK(store_field_value(Section::data, 6, 77, file));
  ASSERT_OK(store_field_value(Section::data, 6, 0, file));
  EXPECT_OK(rewrite_data_record(1, file));
  ASSERT_OK(store_field_value(Section::data, 6, 77, file));
  EXPECT_EQ(rewrite_data_record(1, file), Result::key_part_damaged);
}

TEST_F(Operations, ARewriteThatIsTriedAgainEntersNoKeyTwice) {
  install(5);
  const int32_t record = add_record(file, {{6, 1}});
  const Slot part = file_slot(file).key_slots[1];
  const std::string key = keys_in_order(part).front();
  // With the stored key gone, the first rewrite has no old key to remove and fails; the second
  // must still leave the new key in once.
  ASSERT_OK(delete_index_key(text_bytes(key), part));

  ASSERT_OK(store_field_value(Section::data, 6, 2, file));
  EXPECT_EQ(rewrite_data_record(record, file), Result::key_not_found);
  EXPECT_OK(rewrite_data_record(record, file));
  EXPECT_TRUE(is_sound(kLedger, 1));
}

TEST_F(Operations, ARewriteRemovesTheKeyAsItWasStored) {
  install(5);
  const int32_t record = add_record(file, {{6, 1}, {8, 1}});
  ASSERT_OK(read_data_record(record, file));
  // One field of the key changes in the buffer itself, the other through a store.
  store(BigEndian<int16_t>(2), find_field_descriptor(Section::data, 8, file)->value);
  // By now the buffer holds 1 and 2 for the key's fields, while the key in the part was made from
  // 1 and 1. An old key built from the buffer here would not be found.
  ASSERT_OK(store_field_value(Section::data, 6, 2, file));
  EXPECT_OK(rewrite_data_record(record, file));
  EXPECT_TRUE(is_sound(kLedger, 1));
}

TEST_F(Operations, LockedRecordsAreAwaitedOrPassedOver) {
  install(5);
  add_record(file, {{5, "A"}});
  host::File other_station;
  ASSERT_TRUE(other_station.open("DATA/KVGL0101.DAT", host::Sharing::shared).ok());
  // The lock covers records 1 and 2, so the add below passes over the free record 2 and takes 3.
  ASSERT_TRUE(other_station.lock(22, 2 * 22).ok());

  int32_t record = 1;
  EXPECT_EQ(record_operation(Section::data, record, file, RecordOperation::try_read),
            Result::record_locked);
  EXPECT_THAT(messages, ElementsAre());
  EXPECT_EQ(delete_data_record(1, file), Result::record_locked);
  EXPECT_EQ(add_record(file, {}), 3);

  // Closing the file gives up the lock that the read waits for. The thread is declared after
  // other_station, so it is joined before that file is destroyed.
  const std::jthread releaser([&] { EXPECT_TRUE(other_station.close().ok()); });
  EXPECT_OK(read_data_record(1, file));
}

TEST_F(Operations, ALongRandomRunAgreesWithAModel) {
  constexpr int kCapacity = 1500;
  install(kCapacity);
  // The fixed seed and the plain remainder give the same run each time, so a failure can be
  // repeated.
  std::mt19937 random(7);
  const auto below = [&](size_t limit) { return static_cast<int32_t>(random() % limit); };
  std::map<int32_t, Fields> model;

  // The file fills, empties and fills again, so that the trees grow and shrink by whole levels.
  for (const size_t goal : {1500, 0, 700, 20}) {
    while (model.size() != goal) {
      // Three steps in four move towards the goal and one away from it, so adds and deletes stay
      // mixed in both directions.
      const bool grows = (below(4) > 0) == (model.size() < goal);
      if (model.empty() || (grows && model.size() < kCapacity)) {
        const Fields fields{
            {5, std::to_string(below(500))}, {6, below(50)}, {7, 0.0}, {8, 0}, {9, 0.0}};
        ASSERT_TRUE(model.emplace(add_record(file, fields), fields).second);
        continue;
      }
      const auto chosen = std::next(model.begin(), below(model.size()));
      ASSERT_OK(read_data_record(chosen->first, file));
      // One expression changes the model and the buffer alike. Field 8 belongs to the second key,
      // so a new value also makes the rewrite replace an entry there.
      ASSERT_OK(store_field_value(Section::data, 8, chosen->second[8] = below(9), file));
      ASSERT_OK(rewrite_data_record(chosen->first, file));
      // About a third of the chosen records stay in the file with their new value.
      if (below(3) == 0) continue;
      ASSERT_OK(delete_data_record(chosen->first, file));
      model.erase(chosen);
    }
    ASSERT_TRUE(is_sound(kLedger, 1));
    ASSERT_TRUE(read_records(kLedger, 1) == model);
  }
}

}  // namespace
}  // namespace korvo::test
