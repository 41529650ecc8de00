// Ending a program by force at each step of a commit of several files, as strace sees them.
#pragma once

#include <string>
#include <vector>

namespace korvo::test {

/// The `nth` call of `call` that the program makes, counted from its start.
struct CallPoint {
  std::string call;
  int nth;
  int commit;  ///< Which of the run's commits it belongs to, from 1.
};

/// The calls that the commits make, which are the places to end a program: from the first look at
/// a commit's record to its deletion, each sync, each rename and that deletion, which ends it.
std::vector<CallPoint> commit_steps(const std::string& trace);

/// What to put in front of a program to trace those calls into `output`.
std::vector<std::string> tracing_commits(const std::string& output);

/// What to put in front of a program to kill it at `point`.
std::vector<std::string> killing_at(const CallPoint& point);

}  // namespace korvo::test
