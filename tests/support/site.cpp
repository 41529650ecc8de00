/*
 * Gives each test a scratch folder laid out as a site, and the means to start programs in it. The
 * constructor moves the process there, sets the variables and resets the process-wide state that
 * tests share; the destructor closes what is open before going back. `launch` and `launch_utility`
 * only describe a start, with the same folder variables, for a `Terminal` to carry out.
 */
#include "support/site.h"

#include <csignal>

#include "core/base/dates.h"
#include "core/process/leaving.h"
#include "core/records/record_file.h"

namespace korvo::test {
namespace {

namespace fs = std::filesystem;

constexpr std::pair<const char*, const char*> kVariables[] = {
    {"QUSER", "USER/"}, {"QPROGS", "PROGS/"}, {"QFILES", "FILES/"}, {"DRIVE_A", "FLOPPY"}};

// The order of the tests matters: 2 is caught by the first line, so the second takes 1 and 4 to 9;
// 11 and 98 go to the third file and the rest, such as 12, to the last.
const char* executable_of_utility(int program) {
  if (program == 0 || program == 2 || program == 3 || program == 10) return "UTIL0002.EXE";
  if (program <= 9) return "UTIL0102.EXE";
  return program == 11 || program == 98 ? "UTIL0202.EXE" : "UTIL0302.EXE";
}

}  // namespace

// Static, so that the lambdas without captures that the constructor installs in `reporter()` can
// reach them.
std::vector<ShownMessage> SiteTest::messages;
std::string SiteTest::console_text;

void PrintTo(const ShownMessage& shown, std::ostream* out) {
  *out << static_cast<int>(shown.location) << '/' << number_of(shown.message) << ' '
       << shown.insert;
}

SiteTest::SiteTest() {
  fs::current_path(site.path());
  for (const char* folder : {"USER", "DATA", "FLOPPY", "PROGS"}) fs::create_directory(folder);
  fs::copy(KORVO_SITE "/FILES", "FILES");
  // With an error code, a missing PROGS folder gives an empty loop instead of an exception, so
  // tests that start no program still run.
  std::error_code not_built;
  for (const auto& program : fs::directory_iterator(KORVO_SITE "/PROGS", not_built))
    fs::create_symlink(program.path(), "PROGS" / program.path().filename());
  for (const auto& [name, value] : kVariables) variables_.emplace_back(name, value);
  for (const char* name : {"OSTYPE", "TERMNO"}) variables_.emplace_back(name, std::nullopt);

  common() = {};
  identity() = {{std::string(kUtilities), std::string(kMasterCompany)}, "03.00"};
  messages.clear();
  console_text.clear();
  const auto print = [](std::string_view text) { console_text += text; };
  const auto show = [](Location location, Result message, std::string_view insert) {
    messages.push_back({location, message, std::string(insert)});
  };
  reporter() = {show, print, print, print, print};
}

SiteTest::~SiteTest() {
  close_all_files();
  heap_reset();
  fs::current_path(previous_folder_);
}

void PrintTo(StationType type, std::ostream* out) {
  switch (type) {
    case StationType::pc_colour: *out << "PcColour"; return;
    case StationType::pc_monochrome: *out << "PcMonochrome"; return;
    case StationType::pc_bios: *out << "PcBios"; return;
    case StationType::xterm: *out << "Xterm"; return;
  }
  *out << "StationType" << static_cast<int>(type);
}

void SiteTest::define_stations(StationType type) {
  const std::string types = site.read("FILES/UTSCRNDF.DAT");
  // The type's value is its record number in the file: `xterm` is 4 and is read at four record
  // lengths.
  auto station = load<StationRecord>(
      text_bytes(types).subspan(static_cast<size_t>(type) * sizeof(StationRecord)));
  station.working_date = station.last_date_update = format_current_date_time().date;

  const ConfigHeader header;
  std::string config(as_text(bytes_of(header)));
  for (int console = 0; console < kConsoleCount; ++console) config += as_text(bytes_of(station));
  config.resize(kConfigRecordCount * sizeof(StationRecord));
  site.write("USER/UTCONFIG.DAT", config);
}

Launch SiteTest::launch(const std::string& executable, std::vector<std::string> arguments) const {
  return {.executable = site.path("PROGS/" + executable),
          .arguments = std::move(arguments),
          .environment = {std::begin(kVariables), std::end(kVariables)},
          .folder = site.path()};
}

Launch SiteTest::launch_utility(int program) {
  // An existing file is left alone, so a test that chose another station type keeps it.
  if (!fs::exists(config_file().path())) define_stations();
  return launch(executable_of_utility(program), {run_name(kUtilities, program)});
}

std::string SiteTest::diagnose_all(const CompanyId& id) const {
  constexpr int kMostStops = 40;
  Terminal terminal(launch("KVFX0002.EXE"));
  EXPECT_TRUE(enter(terminal, {"D", id.application, id.company, "A", "S", "S"}));
  // The cap of 40 and the check that the program runs keep a test from pressing Enter for ever
  // when the totals never come.
  for (int stop = 0;
       stop < kMostStops && !terminal.shows("were Diagnosed") && terminal.is_running(); ++stop)
    EXPECT_TRUE(terminal.press(kEnter));
  const auto totals = terminal.find("File(s) were Diagnosed.");
  EXPECT_TRUE(totals) << terminal.picture();
  return totals ? std::string(trim(terminal.row(totals->row))) : "";
}

testing::AssertionResult enter(Terminal& terminal, std::initializer_list<std::string> entries) {
  for (const std::string& entry : entries) {
    if (auto pressed = terminal.press(entry + kEnter); !pressed) return pressed;
  }
  return testing::AssertionSuccess();
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  // A write past the limit raises SIGXFSZ, which would end the test process; with the signal
  // ignored, the write fails with EFBIG instead.
  std::signal(SIGXFSZ, SIG_IGN);
  getrlimit(RLIMIT_FSIZE, &before_);
  // Only the soft limit drops; an unprivileged process could not raise the hard one again.
  const rlimit limit{bytes, before_.rlim_max};
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before_); }

}  // namespace korvo::test
