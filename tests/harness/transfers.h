// What the kernel counts of this process's transfers, for tests of what an operation reads back or
// writes twice.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace korvo::test {

struct TransferCount {
  std::int64_t reads = 0;  ///< Calls that read, of any file.
  std::int64_t bytes_written = 0;
};

/// Counts from its making on.
class Transfers {
 public:
  Transfers() : start_(count()) {}

  /// Each call takes a count of its own, in one read, which the next call includes.
  TransferCount since() const {
    const TransferCount now = count();
    return {now.reads - start_.reads - 1, now.bytes_written - start_.bytes_written};
  }

 private:
  static TransferCount count() {
    char text[512] = {};
    const int descriptor = ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    const ssize_t length = ::read(descriptor, text, sizeof text - 1);
    ::close(descriptor);
    std::istringstream lines(std::string(text, length > 0 ? length : 0));
    TransferCount counted;
    std::string name;
    std::int64_t value = 0;
    while (lines >> name >> value) {
      if (name == "syscr:") counted.reads = value;
      if (name == "wchar:") counted.bytes_written = value;
    }
    return counted;
  }

  TransferCount start_;
};

}  // namespace korvo::test
