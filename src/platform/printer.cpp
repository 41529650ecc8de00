/*
 * Carries one print job at a time from a device name to a file, a port or an `lp` process. Opening
 * turns the name into a destination and builds a job, which is kept only if its descriptor could
 * be opened, and for a queue only if the spooler started as well. Writing and closing share the
 * job's first failure: once it is set, nothing more is sent, and closing still frees the
 * descriptor and collects the spooler before reporting it.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <string>
#include <utility>

#include "platform/console/signals.h"
#include "platform/system.h"

namespace korvo::host {
namespace {

constexpr std::string_view kQueuePrefix = "lp:";
constexpr mode_t kNewFileMode = 0666;

/// Where a device leads when the environment does not say; empty for a name that is no device.
std::string default_destination(std::string_view device) {
  if (device.starts_with("PRN")) return std::string(kQueuePrefix);
  if (device.size() < 4 || device.find_first_not_of("0123456789", 3) != std::string_view::npos) {
    return {};
  }
  // Ports count from 1 in the name but from 0 on the host: `LPT1` gives `/dev/lp0`, and `COM2`
  // gives `/dev/ttyS1`.
  const std::string port = std::to_string(std::atoi(std::string(device.substr(3)).c_str()) - 1);
  if (device.starts_with("LPT")) return "/dev/lp" + port;
  if (device.starts_with("COM")) return "/dev/ttyS" + port;
  return {};
}

bool is_fifo(const std::string& path) {
  struct stat facts {};
  return stat(path.c_str(), &facts) == 0 && S_ISFIFO(facts.st_mode);
}

/// Starts `lp` reading `input`, away from the terminal and with none of our signal settings.
Status spawn_spooler(std::string queue, int input, pid_t& process) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, input, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);

  posix_spawnattr_t settings;
  posix_spawnattr_init(&settings);
  sigset_t signals;
  // Ignored and blocked signals survive an exec, so every signal is put back to its default and
  // the mask is emptied.
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&settings, &signals);
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&settings, &signals);
  posix_spawnattr_setflags(&settings,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);

  std::string program = "lp";
  std::string option = "-d";
  // For the default queue the null in second place ends the arguments early, leaving plain `lp`.
  const std::array<char*, 4> argv{program.data(), queue.empty() ? nullptr : option.data(),
                                  queue.data(), nullptr};
  const int error = posix_spawnp(&process, argv[0], &files, &settings, argv.data(), environ);
  posix_spawnattr_destroy(&settings);
  posix_spawn_file_actions_destroy(&files);
  return static_cast<std::errc>(error);
}

Status await_spooler(pid_t process) {
  int outcome = 0;
  // A signal may interrupt the wait while the child still runs, so only other errors end it. A
  // spooler killed by a signal counts as failed, like one with a nonzero exit code.
  while (waitpid(process, &outcome, 0) < 0) {
    if (errno != EINTR) return Status::last();
  }
  return WIFEXITED(outcome) && WEXITSTATUS(outcome) == 0 ? Status() : std::errc::io_error;
}

/// Waits until a serial line has sent everything, or a file is on the disk.
Status drain(int descriptor) {
  if (isatty(descriptor)) return tcdrain(descriptor) == 0 ? Status() : Status::last();
  const bool drained = fsync(descriptor) == 0 || errno == EINVAL;  // Pipes and ports keep nothing.
  return drained ? Status() : Status::last();
}

}  // namespace

/// The descriptor never blocks, so that a stalled printer cannot keep a session from ending.
struct Printer::Job {
  int descriptor = -1;
  // Zero while no process was started, which tells `close` that there is none to wait for.
  pid_t spooler = 0;
  Status outcome;  ///< The first failure.

  void record(Status status) {
    if (outcome.ok()) outcome = status;
  }

  Status open_path(const std::string& path, bool create) {
    const int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    descriptor = ::open(path.c_str(), flags | (create ? O_CREAT : 0), kNewFileMode);
    if (descriptor < 0) {
      const Status refusal = Status::last();
      // Opened for writing without blocking, a FIFO that nobody reads gives `ENXIO`: the printer
      // is there but not listening.
      return refusal.number() == ENXIO && is_fifo(path) ? kInUse : refusal;
    }
    // Only a lock held by someone else refuses the job; where the lock fails for another reason,
    // the job goes on without it.
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return {};
    ::close(descriptor);
    return kInUse;
  }

  Status open_queue(const std::string& queue) {
    if (queue.starts_with('-')) return std::errc::invalid_argument;
    std::array<int, 2> ends{};
    // Close-on-exec keeps the writing end out of `lp`, which would otherwise hold its own input
    // open and never see it end.
    if (pipe2(ends.data(), O_CLOEXEC) != 0) return Status::last();
    descriptor = ends[1];
    fcntl(descriptor, F_SETFL, O_NONBLOCK);
    const Status status = spawn_spooler(queue, ends[0], spooler);
    ::close(ends[0]);
    if (!status.ok()) ::close(descriptor);
    return status;
  }
};

Printer::Printer() = default;

Printer::~Printer() { static_cast<void>(close()); }

Status Printer::open(std::string_view device) {
  // A failure of the previous job is reported here and the new device is left unopened. That job
  // is gone by then, so a second call can succeed.
  if (Status status = close(); !status.ok()) return status;
  const std::string fallback = default_destination(device);
  if (fallback.empty()) return std::errc::no_such_device;
  const std::string chosen = environment(std::string(device).c_str()).value_or("");
  const std::string& destination = chosen.empty() ? fallback : chosen;

  ignore_write_signals();
  auto job = std::make_unique<Job>();
  // Only a path from the environment may be created; a missing default port is an error, not a new
  // file in `/dev`.
  const Status status = destination.starts_with(kQueuePrefix)
                            ? job->open_queue(destination.substr(kQueuePrefix.size()))
                            : job->open_path(destination, !chosen.empty());
  if (status.ok()) job_ = std::move(job);
  return status;
}

Status Printer::write(std::string_view bytes) {
  if (!job_) return std::errc::bad_file_descriptor;
  while (job_->outcome.ok() && !bytes.empty()) {
    if (const ssize_t sent = ::write(job_->descriptor, bytes.data(), bytes.size()); sent >= 0) {
      // The host may take only part of the bytes, and the loop goes on with the rest.
      bytes.remove_prefix(sent);
    } else if (errno != EAGAIN && errno != EINTR) {
      job_->record(Status::last());
    } else if (wait_on(job_->descriptor, Direction::output) == Wakening::ending) {
      job_->record(std::errc::interrupted);
    }
  }
  return job_->outcome;
}

Status Printer::close() {
  const std::unique_ptr<Job> job = std::move(job_);
  if (!job) return {};
  if (job->outcome.ok()) job->record(drain(job->descriptor));
  if (::close(job->descriptor) != 0) job->record(Status::last());
  // Must follow the closing of the descriptor: `lp` reads until its input ends, so waiting first
  // would never return.
  if (job->spooler != 0) job->record(await_spooler(job->spooler));
  return job->outcome;
}

}  // namespace korvo::host
