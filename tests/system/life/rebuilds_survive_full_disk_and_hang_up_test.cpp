// Expand, Convert and Reorganize with the disk full at a spread of their writes, and with the line
// lost at a spread of them: no record is lost, nothing says it is complete, and a run with room
// puts everything right.

#include <fstream>

#include "support/customers.h"

namespace korvo::test {
namespace {

struct Rebuild {
  const char* name;
  int utility;
  std::vector<std::string> entries;
  std::vector<const char*> work_files;
  int records_after;  ///< The capacity of the customers' file once the program has done its work.
  int length_after;
  /// A folder in the way of a work file, so that the keys are rebuilt inside the data file.
  const char* blocked = nullptr;
  /// The capacity that the file's header states, where it is not the true one.
  int32_t stated_records = 0;
};

const Rebuild kRebuilds[] = {
    {"Expand", 10, {"E", "KVAR", "", "Y"}, {}, 100, 32},
    {"Convert",
     10,
     {"C", "KVAR", "01", "Y"},
     {"DATA/KVAR0101.NEW", "USER/KVAR01FR.NEW", "USER/COMMIT00.REC"},
     60,
     48},
    {"Reorganize", 12, {"R", "", "", "Y"}, {"DATA/KVAR0102.KEY", "DATA/KVAR0103.KEY"}, 60, 32},
    {"Reorganize in place",
     12,
     {"R", "", "", "Y"},
     {"DATA/KVAR0103.KEY"},
     60,
     32,
     "DATA/KVAR0102.KEY"},
    {"Reorganize a miscounted file",
     12,
     {"R", "", "", "Y"},
     {"DATA/KVAR0102.KEY", "DATA/KVAR0103.KEY"},
     60,
     32,
     nullptr,
     50},
};

constexpr const char* kCompletions[] = {"Complete", "Done.", ") File(s) Expanded",
                                        ") File(s) are Converted"};
/// The second: the disk refused to put some of the files in place, which the next program does.
constexpr const char* kFailures[] = {"The disk is full", "not all in place yet"};
constexpr const char* kNoRoomForWorkFiles = "There is no room to rebuild";

/// What a run of a program showed on the way.
struct Shown {
  bool failure = false;
  bool no_room_for_work_files = false;
  bool completion = false;
  std::string pictures;
};

class RebuildsSurvive : public CustomersTest {
 protected:
  RebuildsSurvive() {
    describe(1, &FileRecord::records_wanted, 100);
    describe(2, &FileRecord::records_wanted, 21);
    describe(3, &FileRecord::records_wanted, 21);
    std::string source = kCustomers;
    write_templates("KVAR", source.replace(source.find("length=32"), 9, "length=48"));
    data_ = site.read(kFile);
    dictionary_ = site.read(kDictionary);
  }

  void start_over(const Rebuild& rebuild) {
    site.write(kFile, data_);
    site.write(kDictionary, dictionary_);
    for (const Rebuild& each : kRebuilds) {
      if (each.blocked) std::filesystem::remove(site.path(each.blocked));
    }
    if (rebuild.blocked) std::filesystem::create_directory(site.path(rebuild.blocked));
    if (rebuild.stated_records != 0) {
      BigEndian<int32_t> stated;
      stated = rebuild.stated_records;
      patch(offsetof(FileHeader, total_records),
            {reinterpret_cast<const char*>(&stated), sizeof stated});
    }
  }

  /// In place, the keys go in by fives, so that there are writes enough between the first and the
  /// last.
  Launch launch_for(const Rebuild& rebuild) {
    Launch launch = launch_utility(rebuild.utility);
    if (rebuild.blocked) launch.environment["KLOOP"] = "5";
    return launch;
  }

  /// Traces the calls of `calls` on the files that the program works on, and lets `inject` act on
  /// them.
  Launch traced(const Rebuild& rebuild, const std::string& calls, const std::string& output,
                const std::string& inject) {
    Launch launch = launch_for(rebuild);
    launch.prefix = {"strace", "-o", output, "-e", "trace=" + calls};
    if (!inject.empty()) launch.prefix.insert(launch.prefix.end(), {"-e", "inject=" + inject});
    // A descriptor is known by the full name, a name passed to a call as the program spells it.
    const auto add = [&](const char* name) {
      launch.prefix.insert(launch.prefix.end(), {"-P", site.path(name), "-P", name});
    };
    add(kFile);
    add(kDictionary);
    std::ranges::for_each(rebuild.work_files, add);
    return launch;
  }

  /// Enters the dialogue, then answers what the run asks: a message is taken note of and put away,
  /// and the offer to rebuild in place is taken up, since that is the run with the more writes.
  static Shown go_through(Terminal& terminal, const Rebuild& rebuild) {
    Shown shown;
    const auto look = [&] {
      shown.pictures += terminal.picture();
      for (const char* text : kCompletions) shown.completion |= terminal.shows(text);
      for (const char* text : kFailures) shown.failure |= terminal.shows(text);
      shown.no_room_for_work_files |= terminal.shows(kNoRoomForWorkFiles);
    };
    for (const std::string& entry : rebuild.entries) {
      if (!terminal.press(entry + kEnter)) return shown;
    }
    for (int answer = 0; answer < 6 && terminal.is_running(); ++answer) {
      look();
      if (terminal.shows("Start Over or Continue")) {
        if (!terminal.press("C" + kEnter)) break;
      } else if (terminal.shows("Please Enter RTN") ||
                 terminal.shows("reorganize the data files") ||
                 terminal.shows(kNoRoomForWorkFiles) ||
                 std::ranges::any_of(kFailures,
                                     [&](const char* text) { return terminal.shows(text); })) {
        if (!terminal.press(kEnter)) break;
      } else {
        break;
      }
    }
    return shown;
  }

  /// How often a run with room makes `call` on its files.
  int count_calls(const Rebuild& rebuild, const std::string& call) {
    const std::string trace = site.path("calls.trace");
    {
      Terminal terminal(traced(rebuild, call, trace, ""));
      const Shown shown = go_through(terminal, rebuild);
      EXPECT_FALSE(shown.failure) << shown.pictures;
    }
    std::ifstream lines(trace);
    int calls = 0;
    for (std::string line; std::getline(lines, line);) calls += line.starts_with(call + '(');
    return calls;
  }

  /// Starts a program, which finishes what a run left half done, and leaves it.
  void start_any_program() {
    Terminal terminal(launch("KORVO.EXE"));
    ASSERT_TRUE(terminal.settle());
    terminal.hang_up();
    terminal.wait_for_exit();
  }

  /// No work file is left behind, and the records are all there, whatever the state of the keys.
  void expect_records_kept(const Rebuild& rebuild) {
    for (const char* name : rebuild.work_files) EXPECT_FALSE(std::filesystem::exists(name)) << name;
    EXPECT_EQ(read_records(kReceivables, 1), customers);
  }

  /// With room, the program does what it was asked, and Reorganize mends the keys it leaves.
  void expect_rerun_puts_right(const Rebuild& rebuild) {
    {
      Terminal terminal(launch_for(rebuild));
      const Shown shown = go_through(terminal, rebuild);
      EXPECT_FALSE(shown.failure) << shown.pictures;
    }
    if (key_states() != "NN") {
      Terminal terminal(launch_for(kRebuilds[2]));
      EXPECT_FALSE(go_through(terminal, kRebuilds[2]).failure);
    }
    EXPECT_EQ(key_states(), "NN");
    expect_customers_whole();
    EXPECT_EQ(header().total_records, rebuild.records_after);
    EXPECT_EQ(described(1).record_length, rebuild.length_after);
  }

  /// The first, the last, and a spread between.
  static std::vector<int> spread(int calls) {
    std::vector<int> points;
    const int step = std::max(1, calls / 8);
    for (int nth = 1; nth < calls; nth += step) points.push_back(nth);
    if (calls > 0) points.push_back(calls);
    return points;
  }

  std::string data_;
  std::string dictionary_;
};

// A full disk refuses a write, the space that a file reserves, the sync that puts deferred data on
// the disk, or the new name of a file.
TEST_F(RebuildsSurvive, AFullDiskAtAnyOfTheirWrites) {
  for (const Rebuild& rebuild : kRebuilds) {
    for (const std::string call : {"pwrite64", "fallocate", "fsync", "rename"}) {
      SCOPED_TRACE(rebuild.name + (' ' + call));
      start_over(rebuild);
      const int calls = count_calls(rebuild, call);
      if (call == "pwrite64") {
        EXPECT_GT(calls, 1);
      }
      for (const int nth : spread(calls)) {
        // Each rename replaces a name that exists, which takes no room. Renames refused from one on
        // are a failing disk rather than a full one, on which nothing can be finished.
        for (const std::string stays_full : {"", "+"}) {
          if (call == "rename" && !stays_full.empty()) continue;
          SCOPED_TRACE(std::to_string(nth) + stays_full);
          start_over(rebuild);
          {
            Terminal terminal(
                traced(rebuild, call, "/dev/null",
                       call + ":error=ENOSPC:when=" + std::to_string(nth) + stays_full));
            const Shown shown = go_through(terminal, rebuild);
            if (call == "rename") {
              // A rename of a commit that has begun is tried again at once, and then goes through.
              EXPECT_NE(shown.failure, shown.completion) << shown.pictures;
            } else {
              // Without room for its work files, Reorganize may say so, and offer to go on
              // without.
              EXPECT_TRUE(shown.failure || (shown.no_room_for_work_files && !rebuild.blocked))
                  << shown.pictures;
              EXPECT_FALSE(shown.completion) << shown.pictures;
            }
          }
          start_any_program();
          expect_records_kept(rebuild);
          expect_rerun_puts_right(rebuild);
        }
      }
    }
  }
}

// A file-size limit anywhere between the size that the file has and the size that it needs.
TEST_F(RebuildsSurvive, AFileThatCannotGrowAsFarAsItMust) {
  for (const Rebuild& rebuild : {kRebuilds[0], kRebuilds[1]}) {
    SCOPED_TRACE(rebuild.name);
    start_over(rebuild);
    const auto old_size = static_cast<int64_t>(data_.size());
    {
      Terminal terminal(launch_utility(rebuild.utility));
      ASSERT_FALSE(go_through(terminal, rebuild).failure);
    }
    const auto new_size = static_cast<int64_t>(site.read(kFile).size());
    ASSERT_GT(new_size, old_size);
    for (int eighth = 0; eighth < 8; ++eighth) {
      const int64_t limit = old_size + (new_size - old_size) * eighth / 8;
      SCOPED_TRACE(limit);
      start_over(rebuild);
      {
        Launch limited = launch_for(rebuild);
        limited.file_size_limit = limit;
        Terminal terminal(limited);
        const Shown shown = go_through(terminal, rebuild);
        EXPECT_TRUE(shown.failure) << shown.pictures;
        EXPECT_FALSE(shown.completion) << shown.pictures;
      }
      expect_records_kept(rebuild);
      expect_rerun_puts_right(rebuild);
    }
  }
}

// The program stops at a write or at the new name of a file, the line is closed, and it goes on.
TEST_F(RebuildsSurvive, ALostLineAtAnyOfTheirWrites) {
  const std::string trace = site.path("stop.trace");
  for (const Rebuild& rebuild : kRebuilds) {
    for (const std::string call : {"pwrite64", "rename"}) {
      SCOPED_TRACE(rebuild.name + (' ' + call));
      start_over(rebuild);
      for (const int nth : spread(count_calls(rebuild, call))) {
        SCOPED_TRACE(nth);
        start_over(rebuild);
        std::filesystem::remove(trace);
        {
          Terminal terminal(
              traced(rebuild, call, trace, call + ":signal=STOP:when=" + std::to_string(nth)));
          // Its first write comes before the offer to rebuild in place, and the rest after it.
          if (rebuild.blocked && nth > 1) {
            for (const std::string& entry : rebuild.entries)
              ASSERT_TRUE(terminal.press(entry + kEnter));
            ASSERT_TRUE(terminal.press(kEnter));
            terminal.type("C" + kEnter);
          } else {
            for (const std::string& entry : rebuild.entries) terminal.type(entry + kEnter);
          }
          ASSERT_TRUE(terminal.wait_until(
              [&] {
                return site.read("stop.trace").find("stopped by SIGSTOP") != std::string::npos;
              },
              "the stop"));
          terminal.hang_up();
          terminal.send_signal(SIGCONT);
          EXPECT_NE(terminal.wait_for_exit(), 0);
        }
        expect_records_kept(rebuild);
        if (key_states() == "NN") {
          EXPECT_TRUE(is_sound(kReceivables, 1));
        }
        expect_rerun_puts_right(rebuild);
      }
    }
  }
}

}  // namespace
}  // namespace korvo::test
