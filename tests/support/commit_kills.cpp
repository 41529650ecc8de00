/*
 * Finds the steps of commits in an strace log and builds the commands around it: one run is
 * traced, `commit_steps` reads its log, and later runs, making the same calls, are killed at each
 * step.
 */
#include "support/commit_kills.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace korvo::test {
namespace {

constexpr const char* kSteps[] = {"fsync", "rename", "unlink"};
constexpr const char* kRecord = "COMMIT00.REC";

}  // namespace

std::vector<CallPoint> commit_steps(const std::string& trace) {
  std::vector<CallPoint> points;
  std::map<std::string, int> counts;
  int commit = 0;
  bool in_commit = false;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const std::string call = line.substr(0, line.find('('));
    const bool names_record = line.find(kRecord) != std::string::npos;
    if (!in_commit && names_record) ++commit;
    in_commit = in_commit || names_record;
    if (std::ranges::find(kSteps, call) == std::end(kSteps)) continue;
    // Counted before the test for a commit, because strace's `when=` counts the calls outside
    // commits too: after one earlier fsync, a commit's first is number 2.
    const int nth = ++counts[call];
    if (in_commit) points.push_back({call, nth, commit});
    // Cleared only after the push, so that the deletion is itself a step.
    if (call == "unlink" && names_record) in_commit = false;
  }
  return points;
}

std::vector<std::string> tracing_commits(const std::string& output) {
  return {"strace", "-y", "-o", output, "-e", "trace=openat,fsync,rename,unlink"};
}

std::vector<std::string> killing_at(const CallPoint& point) {
  return {"strace", "-o", "/dev/null", "-e",
          "inject=" + point.call + ":signal=SIGKILL:when=" + std::to_string(point.nth)};
}

}  // namespace korvo::test
