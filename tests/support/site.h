// A site of its own for each test: the built programs and shipped files, and empty USER/, DATA/ and
// FLOPPY/ folders. The test process works in it too, so it can prepare and inspect files through
// the record layer. Close what you open before a program needs it.
#pragma once

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <deque>
#include <memory>

#include "core/file_names.h"
#include "core/process/reporting.h"
#include "harness/scratch.h"
#include "harness/terminal.h"

namespace korvo {

inline void PrintTo(Result result, std::ostream* out) { *out << "result " << number_of(result); }

}  // namespace korvo

#define ASSERT_OK(result) ASSERT_EQ(::korvo::Result{result}, ::korvo::Result::ok)
#define EXPECT_OK(result) EXPECT_EQ(::korvo::Result{result}, ::korvo::Result::ok)

namespace korvo::test {

/// A call of `show_error` in the test process. Each is recorded: none stands to silence the next.
struct ShownMessage {
  Location location;
  Result message;
  std::string insert;

  bool operator==(const ShownMessage&) const = default;
};
void PrintTo(const ShownMessage& shown, std::ostream* out);

/// The shipped terminal types.
enum class StationType { pc_colour = 1, pc_monochrome, pc_bios, xterm };
void PrintTo(StationType type, std::ostream* out);

class SiteTest : public testing::Test {
 protected:
  SiteTest();
  ~SiteTest() override;

  /// Sets every console up as this type, with today's date.
  void define_stations(StationType type = StationType::pc_colour);

  /// How to start `PROGS/<executable>` in this site; change what you need before passing it on.
  Launch launch(const std::string& executable, std::vector<std::string> arguments = {}) const;

  /// The same for a utility program, by its number. Defines the stations if nobody has.
  Launch launch_utility(int program);

  /// Diagnoses all of the company's files in the File Fixer, past every stop on the way (each
  /// file that it cannot diagnose, and each message, waits for a key), and returns the line of
  /// totals.
  std::string diagnose_all(const CompanyId& id) const;

  ScratchFolder site;
  static std::vector<ShownMessage> messages;
  static std::string console_text;

 private:
  std::filesystem::path previous_folder_ = std::filesystem::current_path();
  std::deque<ScratchVariable> variables_;
};

/// Types each entry and Enter, waiting for the program after each.
testing::AssertionResult enter(Terminal& terminal, std::initializer_list<std::string> entries);

/// While one lives, no file of this process can be written beyond `bytes`.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit();

 private:
  rlimit before_{};
};

}  // namespace korvo::test
