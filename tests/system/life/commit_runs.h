// Whole programs whose commits of several files are watched through strace, or ended by force at
// one of their steps, and the site's files as they leave them.
#pragma once

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "core/records/operations.h"
#include "support/commit_kills.h"
#include "support/company.h"

namespace korvo::test {

/// Every file of the site's folders, with its bytes.
using Files = std::map<std::string, std::string>;

struct Operation {
  Launch program;
  std::string keys;  ///< All that the program is to read, from its start to its commit.
};

/// How the templates change the customers' layout for a convert.
enum class NewLayout {
  longer,       ///< Every record and note is 8 bytes longer.
  same_length,  ///< The customers' balance becomes an amount of four decimals; the notes stay.
};

class CommitRuns : public SiteTest {
 protected:
  /// The company's files, and the site's own that hold nothing that depends on the time. A link is
  /// read through.
  static Files files() {
    namespace fs = std::filesystem;
    Files files;
    for (const char* folder : {".", "USER", "DATA"}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (entry.is_regular_file() && !name.starts_with("UTCONFIG"))
          files[entry.path().string()] = read_whole(entry.path().string());
      }
    }
    return files;
  }

  static std::string read_whole(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  /// Writes through a link, which stays.
  static void put_back(const Files& wanted) {
    for (const auto& [name, bytes] : files()) {
      if (!wanted.contains(name)) std::filesystem::remove(name);
    }
    for (const auto& [name, bytes] : wanted) std::ofstream(name, std::ios::binary) << bytes;
  }

  static Launch program(const Operation& operation, std::vector<std::string> prefix) {
    Launch started = operation.program;
    started.prefix = std::move(prefix);
    return started;
  }

  /// Runs `operation` to its end with room and nothing in the way; returns the calls of its
  /// commits.
  std::vector<CallPoint> run_whole(const Operation& operation) {
    const std::string trace = site.path("COMMIT.TRACE");
    {
      Terminal terminal(program(operation, tracing_commits(trace)));
      terminal.type(operation.keys);
      EXPECT_TRUE(terminal.settle());
      terminal.hang_up();
      terminal.wait_for_exit();
    }
    std::vector<CallPoint> points = commit_steps(site.read("COMMIT.TRACE"));
    std::filesystem::remove(trace);
    return points;
  }

  /// Ends `operation` by force at `point`.
  void kill_at(const Operation& operation, const CallPoint& point) {
    Terminal terminal(program(operation, killing_at(point)));
    terminal.type(operation.keys);
    EXPECT_EQ(terminal.wait_for_exit(), 128 + SIGKILL) << terminal.picture();
  }

  /// The first of `points` that is the `nth` call of `call`.
  static CallPoint find_point(const std::vector<CallPoint>& points, const std::string& call,
                              int nth) {
    const auto found = std::ranges::find_if(
        points, [&](const CallPoint& point) { return point.call == call && point.nth == nth; });
    EXPECT_NE(found, points.end()) << call << " " << nth;
    return found == points.end() ? CallPoint{} : *found;
  }

  /// The deletion of the last commit's record, after which nothing of that commit is needed.
  static CallPoint record_deletion(const std::vector<CallPoint>& points) {
    EXPECT_FALSE(points.empty());
    return points.empty() ? CallPoint{} : points.back();
  }

  /// KVAR 01 with twelve customers and a note, whose templates then give both files longer
  /// records: what a convert of the company has to do.
  /// The customers and notes of a company to convert, as it is installed or, with `layout`, as
  /// the templates have them.
  static std::string convertible_source(std::optional<NewLayout> layout = std::nullopt) {
    std::string source = R"(
file 1 "Customers" records=20 length=32
  fields 5:T6 6:T12 7:L
  key 2 primary 5
file 7 "Notes" records=5 length=24
  fields 8:T20
)";
    if (layout == NewLayout::same_length) {
      source = "version 03.02\n" + source.replace(source.find("7:L"), 3, "7:F");
    } else if (layout == NewLayout::longer) {
      for (const char* length : {"length=32", "length=24"})
        source.replace(source.find(length), 9, std::string(length).replace(7, 2, "40"));
    }
    return source;
  }

  static void install_convertible(NewLayout layout = NewLayout::longer) {
    install_company(kReceivables, convertible_source());
    for (int32_t n = 1; n <= 12; ++n)
      add_record(open_file(kReceivables, 1), {{5, "C" + std::to_string(n)}, {7, n * 100}});
    add_record(open_file(kReceivables, 7), {{8, "A note"}});
    write_templates("KVAR", convertible_source(layout));
  }

  /// As the next station to start sees the site.
  void start_any_program() {
    Terminal terminal(launch("KORVO.EXE"));
    ASSERT_TRUE(terminal.settle());
    EXPECT_FALSE(terminal.shows("not all in place")) << terminal.picture();
    terminal.hang_up();
    terminal.wait_for_exit();
  }

  /// The site as the run ended at `point` and the next program found it.
  Files killed_at(const Operation& operation, const CallPoint& point) {
    kill_at(operation, point);
    start_any_program();
    return files();
  }

  static std::string differences(const Files& now, const Files& before, const Files& after) {
    std::string text;
    for (const Files* other : {&before, &after}) {
      text += other == &before ? "\nunlike before:" : "\nunlike after:";
      std::set<std::string> names;
      for (const auto& [name, bytes] : now) names.insert(name);
      for (const auto& [name, bytes] : *other) names.insert(name);
      for (const std::string& name : names) {
        if (!now.contains(name) || !other->contains(name) || now.at(name) != other->at(name))
          text += " " + name;
      }
    }
    return text;
  }
};

}  // namespace korvo::test
