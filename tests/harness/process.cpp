/*
 * Starts a program on a given terminal with an environment built from scratch, then answers
 * questions about processes from /proc. The argument and environment arrays are ready before the
 * fork, so the child only has to set its signals, limit and terminal before it replaces itself.
 * The queries keep no state and read /proc afresh, so an answer holds for the moment of reading.
 */
#include "harness/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utmp.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace korvo::test {
namespace {

constexpr int kCouldNotStart = 127;

/// Empty when the process has gone meanwhile.
std::string read_proc(pid_t process, const std::string& file, off_t offset = 0,
                      std::size_t size = 1024) {
  const std::string path = "/proc/" + std::to_string(process) + '/' + file;
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return {};
  std::string bytes(size, '\0');
  const ssize_t count = pread(descriptor, bytes.data(), size, offset);
  close(descriptor);
  // A failed read gives the same empty string as a failed open, so callers need no error path:
  // empty text simply parses as nothing.
  return bytes.substr(0, count < 0 ? 0 : count);
}

std::vector<std::string> environment_of(const Launch& launch) {
  auto variables = launch.environment;
  const char* path = std::getenv("PATH");
  // Neither insert nor emplace touches a key that is already there, so a value from the launch
  // wins over these defaults.
  variables.insert({{"PATH", path ? path : "/usr/bin:/bin"}, {"TERM", "xterm"}});
  variables.emplace("LANG", "C.UTF-8");
  // The leak checker cannot work in a process that is being traced.
  if (!launch.prefix.empty()) variables.emplace("ASAN_OPTIONS", "detect_leaks=0");
  std::vector<std::string> words;
  for (const auto& [name, value] : variables) words.push_back(name + '=' + value);
  return words;
}

// The pointers lead into `words`, which must outlive them unchanged. The null at the end is how
// exec finds the end of the array.
std::vector<char*> pointers_to(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Ignored signals and the blocked mask survive an exec, so without this the program would inherit
// those of the test runner.
void reset_signals() {
  for (int number = 1; number < NSIG; ++number) std::signal(number, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

pid_t start_process(const Launch& launch, int terminal) {
  std::vector<std::string> command = launch.prefix;
  command.push_back(launch.executable);
  command.insert(command.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<std::string> variables = environment_of(launch);
  const std::vector<char*> argv = pointers_to(command);
  const std::vector<char*> envp = pointers_to(variables);

  // The parent leaves here with the child's id, or -1 if the fork failed. Only the child goes on.
  if (const pid_t child = fork(); child != 0) return child;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  reset_signals();
  if (launch.file_size_limit) {
    const rlimit limit{*launch.file_size_limit, *launch.file_size_limit};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (login_tty(terminal) == 0 && chdir(launch.folder.c_str()) == 0) {
    // The terminal is now on descriptors 0 to 2, so all the others can go.
    closefrom(STDERR_FILENO + 1);
    execvpe(argv[0], argv.data(), envp.data());
  }
  std::perror(argv[0]);
  // Skips the exit handlers and buffered output copied from the parent, which are not the child's
  // to run or flush.
  _exit(kCouldNotStart);
}

std::vector<pid_t> process_tree(pid_t root) {
  std::vector<pid_t> tree{root};
  // The list grows while it is walked, hence the index. If 10 has children 11 and 12, and 11 has
  // 13, the result is 10, 11, 12, 13.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    std::istringstream children(
        read_proc(tree[i], "task/" + std::to_string(tree[i]) + "/children"));
    for (pid_t child = 0; children >> child;) tree.push_back(child);
  }
  return tree;
}

bool sleeps_until_key(pid_t process) {
  const std::string call = read_proc(process, "syscall");
  long number = 0;
  std::uint64_t watched = 0, count = 0, limit = 0;
  // The call's number is decimal and its arguments are hexadecimal. A process that is running
  // shows a word instead, which fails to parse.
  if (!(std::istringstream(call) >> number >> std::hex >> watched >> count >> limit)) return false;
  // The arguments are the watched array, its length and a pointer to the time limit, where null
  // means to wait for ever.
  if (number != SYS_ppoll || count != 1 || limit != 0) return false;

  // A printer is waited for in the same way, and a tracer's stop shows the same call.
  const bool for_input = read_proc(process, "mem", watched, sizeof(pollfd::fd)) ==
                         std::string(sizeof(pollfd::fd), STDIN_FILENO);
  const bool asleep = read_proc(process, "stat").find(") S ") != std::string::npos;
  // The readings are taken one after another, so the call must still be the same after them.
  return for_input && asleep && read_proc(process, "syscall") == call;
}

bool is_in_system_call(pid_t process, long number) {
  long current = -1;
  return std::istringstream(read_proc(process, "syscall")) >> current && current == number;
}

}  // namespace korvo::test
