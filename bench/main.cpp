// korvo_bench [NAME]: one table of every benchmark, or of those whose name contains NAME. It fails
// where an operation is slower against its peer than its limit allows.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench.h"
#include "core/process/reporting.h"

namespace korvo::bench {
namespace {

namespace fs = std::filesystem;

/// Of which the fastest counts: the others were disturbed.
constexpr int kRuns = 3;

// A local static is built on first use, so registrations in other source files can append to it
// before main, in whatever order their constructors run.
std::vector<Benchmark>& benchmarks() {
  static std::vector<Benchmark> all;
  return all;
}

// Gathers repeated runs: the shortest time and the largest memory. The huge starting time gives
// way to the first real run, as 1e9 against 2.5 leaves 2.5.
struct Cost {
  double seconds = 1e9;
  double mebibytes = 0;

  void include(const Cost& run) {
    seconds = std::min(seconds, run.seconds);
    mebibytes = std::max(mebibytes, run.mebibytes);
  }
};

// Runs the phase in a forked child and measures wall time from just before the fork until the
// child is reaped. A null phase starts no process and returns the default cost, which changes
// nothing when included.
Cost run_phase(Phase phase, int32_t records) {
  if (!phase) return {};
  std::fflush(stdout);
  sync();  // What an earlier phase left unwritten is not this one's to pay for.
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    phase(records);
    // `_exit` skips the exit handlers. The child inherits the one that removes the site, and
    // running it would delete the files the next phase needs.
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  // A failed phase leaves a nonzero status. `std::exit` in the parent does run the handler, so the
  // site is removed.
  if (wait4(child, &status, 0, &usage) != child || status != 0) std::exit(1);
  const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;
  // Linux gives `ru_maxrss` in KiB, so 204,800 becomes 200 MiB.
  return {time.count(), static_cast<double>(usage.ru_maxrss) / 1024};
}

// Empties the site and makes it the working directory, which forked phases inherit; that is how
// relative paths such as DATA/ reach it.
void enter_empty_site() {
  static const fs::path site =
      fs::temp_directory_path() / ("korvo-bench-" + std::to_string(getpid()));
  // As a static it is initialized once, so repeated calls register a single handler.
  static const int removed_at_exit = std::atexit([] { fs::remove_all(site); });
  static_cast<void>(removed_at_exit);
  fs::remove_all(site);
  for (const char* folder : {"USER", "DATA", "FILES", "FLOPPY"})
    fs::create_directories(site / folder);
  fs::current_path(site);
}

/// Prints the benchmark's row, and returns its ratio (0 where it has no peer).
double measure(const Benchmark& benchmark) {
  Cost small, ours, peer;
  for (int run = 0; run < kRuns; ++run) {
    // The full size comes last, so the site left for the peer is the full-size one.
    for (const int32_t records : {benchmark.records / 10, benchmark.records}) {
      enter_empty_site();
      run_phase(benchmark.prepare, records);
      (records == benchmark.records ? ours : small).include(run_phase(benchmark.run, records));
    }
    run_phase(benchmark.prepare_peer, benchmark.records);
    peer.include(run_phase(benchmark.run_peer, benchmark.records));
  }

  // `%s` reads up to a null, so names and peers must be null-terminated, as string literals are.
  std::printf("| %-10s | %9d | %6.3f s | ", benchmark.name.data(), benchmark.records, ours.seconds);
  // A ratio of 0 does not exceed the default limit of 0, so a benchmark without a peer cannot fail
  // on its ratio.
  const double ratio = benchmark.run_peer ? ours.seconds / peer.seconds : 0;
  if (benchmark.run_peer) {
    std::printf("%-26s | %6.3f s | %5.2f | %5.1f", benchmark.peer.data(), peer.seconds, ratio,
                benchmark.limit);
  } else {
    std::printf("%-26s | %8s | %5s | %5s", "", "", "", "");
  }
  // Work that grows linearly shows about 10x: 2.0 s against 0.2 s.
  std::printf(" | %3.0f MiB | %5.1fx |\n", ours.mebibytes, ours.seconds / small.seconds);
  return ratio;
}

}  // namespace

Registration::Registration(const Benchmark& benchmark) { benchmarks().push_back(benchmark); }

void require(Result result) {
  if (result == Result::ok) return;
  std::fprintf(stderr, "The operation failed with result %d.\n", number_of(result));
  _exit(1);
}

void shell(const std::string& command) {
  require(std::system(command.c_str()) == 0 ? Result::ok : Result::io_error);
}

void copy_and_sync(const std::string& path) {
  // `--reflink=never` makes `cp` move the bytes even where the filesystem could share blocks.
  shell("cp --reflink=never " + path + " PEER.COPY && sync PEER.COPY");
}

}  // namespace korvo::bench

int main(int argc, char** argv) {
  using namespace korvo;
  setenv("QUSER", "USER/", 1);
  setenv("QFILES", "FILES/", 1);
  setenv("DRIVE_A", "FLOPPY", 1);
  // Installed before any fork, so that phases inherit it: a message other than `ok` ends the
  // process.
  reporter().show_message = [](Location, Result message, std::string_view) {
    bench::require(message);
  };

  std::printf("| %-10s | %9s | %8s | %-26s | %8s | ratio | limit | %7s | growth |\n", "operation",
              "records", "time", "peer", "time", "memory");
  std::puts("|---|--:|--:|---|--:|--:|--:|--:|--:|");
  std::string over_limits;
  for (const bench::Benchmark& benchmark : bench::benchmarks()) {
    if (argc >= 2 && benchmark.name.find(argv[1]) == std::string_view::npos) continue;
    if (const double ratio = bench::measure(benchmark); ratio > benchmark.limit) {
      std::array<char, 96> over{};
      std::snprintf(over.data(), over.size(), "%s%.*s at %.2f, against %.1f",
                    over_limits.empty() ? "" : "; ", static_cast<int>(benchmark.name.size()),
                    benchmark.name.data(), ratio, benchmark.limit);
      over_limits += over.data();
    }
  }
  std::puts("\nGrowth is the time against that for a tenth of the records.");
  if (over_limits.empty()) return 0;
  std::fprintf(stderr, "Slower than its limit allows: %s.\n", over_limits.c_str());
  return 1;
}
