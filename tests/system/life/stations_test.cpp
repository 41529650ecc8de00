// Many stations at work in one file, and one that dies at its work.

#include <list>
#include <random>
#include <set>

#include "core/keys/key_part.h"
#include "core/records/locks.h"
#include "core/records/operations.h"
#include "station.h"
#include "support/company.h"
#include "template_source.h"

namespace korvo::test {
namespace {

constexpr int kCustomers = 1;
constexpr int kNumber = 18;
constexpr int kName = 19;

/// A customer as one line: the number and the name, both of them keys.
std::string line_of(const Fields& customer) {
  return get<std::string>(customer.at(kNumber)) + ' ' + get<std::string>(customer.at(kName));
}

Result rename_customer(int32_t record, const std::string& name, Slot file) {
  Result result = read_data_record(record, file);
  if (result == Result::ok) result = store_field_value(Section::data, kName, name, file);
  return result == Result::ok ? rewrite_data_record(record, file) : result;
}

Result add_customer(const Fields& customer, int32_t& record, Slot file) {
  EXPECT_OK(reset_record_fields(Section::data, file));
  for (const auto& [field, value] : customer)
    EXPECT_OK(store_field_value(Section::data, field, value, file));
  return add_data_record(record, file);
}

/// A station's own customers, as it has been told that they are.
class Clerk {
 public:
  explicit Clerk(int console) : console_(console), random_(console) {}

  void take_a_turn() {
    const unsigned choice = random_() % 10;
    if (choice < 5 || customers_.empty()) return add();
    auto& [record, customer] = *std::next(customers_.begin(), random_() % customers_.size());
    look_up(record, customer);
    if (choice < 8) {
      customer[kName] = any_name();
      EXPECT_OK(rename_customer(record, get<std::string>(customer[kName]), file_));
    } else {
      EXPECT_OK(delete_data_record(record, file_));
      customers_.erase(int32_t{record});
    }
  }

  const std::map<int32_t, Fields>& customers() const { return customers_; }

 private:
  /// Few, so that a record that is used again often gets a key that is just being taken out.
  std::string any_name() { return "Name" + std::to_string(random_() % 3); }

  void add() {
    const Fields customer{{kNumber, format_to_buffer("%02d%04d", console_, ++serial_)},
                          {kName, any_name()}};
    int32_t record = 0;
    const Result result = add_customer(customer, record, file_);
    if (result == Result::file_full) return;
    ASSERT_OK(result);
    EXPECT_TRUE(customers_.emplace(record, customer).second) << "given twice: " << record;
  }

  void look_up(int32_t record, const Fields& customer) const {
    int32_t found = 0;
    EXPECT_OK(search_key_file(text_bytes(get<std::string>(customer.at(kNumber))),
                              file_slot(file_).key_slots.front(), found));
    EXPECT_EQ(found, record);
  }

  int console_;
  std::mt19937 random_;
  int serial_ = 0;
  OpenFile file_ = open_file(kReceivables, kCustomers);
  std::map<int32_t, Fields> customers_;
};

class Stations : public SiteTest {
 protected:
  static void install_for(int customers) {
    const std::string answer = format_to_buffer("answer=%d", customers);
    install_company(kReceivables, edited_template("kvar", {{"answer=50 minimum=10", answer}}));
  }

  /// Sets all 32 to work at the same moment, and compares the file with what they were told.
  void work_together(int turns) {
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::list<Station> stations;
    for (int console = 0; console < kConsoleCount; ++console) {
      stations.emplace_back([&] {
        Clerk clerk(console);
        close(gate[1]);
        char none = 0;
        EXPECT_EQ(read(gate[0], &none, 1), 0);
        for (int turn = 0; turn < turns && !HasFailure(); ++turn) clerk.take_a_turn();
        std::ofstream told("TOLD", std::ios::app);
        for (const auto& [record, customer] : clerk.customers())
          told << std::to_string(record) + ' ' + line_of(customer) + '\n' << std::flush;
        return HasFailure();
      });
    }
    for (const int end : gate) close(end);
    for (Station& station : stations) EXPECT_EQ(station.wait(), 0);

    std::multiset<std::string> told, found;
    std::ifstream lines("TOLD");
    for (std::string line; std::getline(lines, line);) told.insert(line);
    for (const auto& [record, customer] : read_records(kReceivables, kCustomers))
      found.insert(std::to_string(record) + ' ' + line_of(customer));
    EXPECT_EQ(found, told);
    EXPECT_FALSE(found.empty());
    EXPECT_TRUE(is_sound(kReceivables, kCustomers));
  }
};

TEST_F(Stations, ThirtyTwoAddRewriteAndDeleteInOneFile) {
  install_for(1500);
  work_together(100);
}

TEST_F(Stations, ThirtyTwoCompeteForTheLastFreeRecords) {
  install_for(9);  // Its key parts have two nodes each: an eleventh key would not fit.
  common().os_type = OsType::dos;  // With a table of held locks, which the other test is without.
  work_together(100);
}

class KilledStation : public Stations {
 protected:
  using Lines = std::multiset<std::string>;

  static Fields customer(int number) {
    return {{kNumber, "C" + std::to_string(100 + number)}, {kName, "N" + std::to_string(number)}};
  }

  static Lines lines_on_file() {
    Lines lines;
    for (const auto& [record, fields] : read_records(kReceivables, kCustomers))
      lines.insert(line_of(fields));
    return lines;
  }

  /// The exit status is the result.
  static std::function<int()> job(const std::function<Result(Slot)>& work) {
    return [=] { return number_of(work(open_file(kReceivables, kCustomers))); };
  }

  static std::function<int()> adding(int number) {
    return job([=](Slot file) {
      int32_t record = 0;
      return add_customer(customer(number), record, file);
    });
  }

  /// A file whose keys are marked damaged is not counted as repaired: the fixer asks for
  /// Reorganize.
  void repair_and_reorganize(bool keys_are_marked) {
    Terminal terminal(launch("KVFX0002.EXE"));
    ASSERT_TRUE(enter(terminal, {"R", "KVAR", "01", "1", "N", "Y"}));
    for (int notice = 0; notice < 4 && !terminal.shows("were Repaired"); ++notice) {
      ASSERT_TRUE(enter(terminal, {""}));
    }
    ASSERT_TRUE(terminal.shows(keys_are_marked ? "( 0 ) File(s) were Repaired."
                                               : "( 1 ) File(s) were Repaired."))
        << terminal.picture();
    ASSERT_TRUE(enter(terminal, {"", "Q", "99", "12", "R", "KVAR", "01", "A", "Y"}));
    ASSERT_TRUE(terminal.shows("Select- Quit,Reorganize")) << terminal.picture();
  }

  /// Kills a station before each of the writes of its `work`, while another one adds a customer.
  /// The work must then have been done wholly or not at all.
  void kill_at_every_write(int customers, const std::function<int()>& work, int least_writes) {
    define_stations();
    install_for(30);
    for (int number = 1; number <= customers; ++number)
      add_record(open_file(kReceivables, kCustomers), customer(number));
    const std::string name = "DATA/KVAR0101.DAT", bytes = site.read(name);
    const Lines not_done = lines_on_file();
    ASSERT_EQ(Station(work).wait(), 0);
    const Lines done = lines_on_file();

    int nth = 1;
    for (; !HasFailure(); ++nth) {
      SCOPED_TRACE("killed before write " + std::to_string(nth));
      site.write(name, bytes);
      Station victim(work, Station::Start::held);
      if (!victim.run_up_to_write(nth)) break;
      Station survivor(adding(99));
      victim.kill();
      const int told = survivor.wait();
      ASSERT_THAT(told, testing::AnyOf(0, number_of(Result::key_part_damaged)));

      repair_and_reorganize(told != 0);
      EXPECT_TRUE(is_sound(kReceivables, kCustomers));
      Lines lines = lines_on_file();
      EXPECT_EQ(lines.erase(line_of(customer(99))), told == 0 ? 1 : 0);
      EXPECT_THAT(lines, testing::AnyOf(not_done, done));
    }
    EXPECT_GT(nth, least_writes);
  }
};

// Keys that outlived their record's place could outnumber the nodes, once others filled it again.
TEST_F(KilledStation, NoRecordIsAddedWhileADeleteStillHasKeysToTakeOut) {
  install_for(9);
  add_record(open_file(kReceivables, kCustomers), customer(1));
  Station victim(job([](Slot file) { return delete_data_record(1, file); }), Station::Start::held);
  ASSERT_TRUE(victim.run_up_to_write(3));  // The record and the header are written.
  const OpenFile file = open_file(kReceivables, kCustomers);
  EXPECT_EQ(lock_slot_record(0, file), Result::record_locked);
  victim.kill();
  EXPECT_OK(lock_slot_record(0, file));
}

// A node holds ten keys: the eleventh splits the root of all four trees, and its loss merges them.

TEST_F(KilledStation, InAnAddThatSplitsEveryTree) { kill_at_every_write(10, adding(11), 18); }

TEST_F(KilledStation, InADeleteThatMergesEveryTree) {
  kill_at_every_write(11, job([](Slot file) { return delete_data_record(6, file); }), 18);
}

TEST_F(KilledStation, InARewriteThatMovesAKey) {
  kill_at_every_write(11, job([](Slot file) { return rename_customer(1, "Z", file); }), 9);
}

}  // namespace
}  // namespace korvo::test
