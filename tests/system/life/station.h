// A station as a process of its own that works through the record layer, as an application does.
#pragma once

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <utility>

namespace korvo::test {

/// The test must have no file open when it starts one: the station would share its locks.
class Station {
 public:
  enum class Start { running, held };

  /// What `work` returns is the exit status. A station that hangs is ended by an alarm.
  explicit Station(const std::function<int()>& work, Start start = Start::running) {
    constexpr unsigned kPatience = 240;
    std::fflush(stdout);
    process_ = fork();
    if (process_ != 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    alarm(kPatience);
    if (start == Start::held) {
      ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
      raise(SIGSTOP);
    }
    const int status = work();
    std::fflush(stdout);
    _exit(status);
  }

  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;
  ~Station() { kill(); }

  /// Lets a held station go on until it is about to write to a file for the `nth` time. False when
  /// it ends before that.
  bool run_up_to_write(int nth) {
    int status = 0;
    waitpid(process_, &status, 0);
    ptrace(PTRACE_SETOPTIONS, process_, nullptr, PTRACE_O_TRACESYSGOOD);
    while (nth > 0 && WIFSTOPPED(status) && WSTOPSIG(status) != SIGALRM) {
      ptrace(PTRACE_SYSCALL, process_, nullptr, nullptr);
      waitpid(process_, &status, 0);
      __ptrace_syscall_info call{};
      ptrace(PTRACE_GET_SYSCALL_INFO, process_, sizeof(call), &call);
      if (call.op == PTRACE_SYSCALL_INFO_ENTRY && call.entry.nr == SYS_pwrite64) --nth;
    }
    if (!WIFSTOPPED(status)) process_ = 0;
    return nth == 0;
  }

  void kill() {
    if (process_ <= 0) return;
    ::kill(process_, SIGKILL);
    wait();
  }

  /// The exit status, or minus the signal that ended it.
  int wait() {
    int status = 0;
    waitpid(std::exchange(process_, 0), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

 private:
  pid_t process_;
};

}  // namespace korvo::test
