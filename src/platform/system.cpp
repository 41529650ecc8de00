#include "platform/system.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/console/console.h"
#include "platform/names.h"

namespace korvo::host {

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

Status replace_process(std::string_view name, std::initializer_list<std::string_view> arguments) {
  std::string path;
  if (Status status = resolve_name(name, path); !status.ok()) return status;

  std::vector<std::string> words{std::string(name)};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  execv(path.c_str(), argv.data());
  return Status::last();
}

LocalTime local_time() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min};
}

bool is_recent(const timespec& time) {
  constexpr std::time_t kSettledSeconds = 2;
  timespec now{};
  return clock_gettime(CLOCK_REALTIME, &now) != 0 || now.tv_sec - time.tv_sec < kSettledSeconds;
}

void pause(std::chrono::microseconds time) {
  show_console_if_due();
  std::this_thread::sleep_for(time);
}

std::string machine_name() {
  std::array<char, 256> name{};
  return gethostname(name.data(), name.size() - 1) == 0 ? name.data() : "";
}

int terminal_number() {
  const char* device = ttyname(STDIN_FILENO);
  if (!device) return 0;
  const std::string_view name = device;
  return std::atoi(device + name.find_last_not_of("0123456789") + 1);
}

}  // namespace korvo::host
