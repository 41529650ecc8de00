/*
 * Repeats pread and pwrite until a transfer is whole, has failed or, in reading, has met the end
 * of the file. Positions are passed with each call, so the descriptor's own offset is neither used
 * nor moved.
 */
#include "platform/files/descriptor.h"

#include <unistd.h>

#include "platform/console/console.h"

namespace korvo::host {

// Long work is file work, so this is where the screen is kept from falling behind.

Status read_descriptor(int descriptor, Buffer buffer, std::int64_t offset, std::size_t& count) {
  show_console_if_due();
  for (count = 0; count < buffer.size();) {
    const ssize_t got = pread(descriptor, buffer.data() + count, buffer.size() - count,
                              offset + static_cast<std::int64_t>(count));
    if (got == 0) break;
    if (got > 0) count += got;
    // An interrupted call has moved nothing, so the loop repeats it with the same count.
    if (got < 0 && errno != EINTR) return Status::last();
  }
  return {};
}

Status write_descriptor(int descriptor, Data data, std::int64_t offset) {
  show_console_if_due();
  while (!data.empty()) {
    const ssize_t put = pwrite(descriptor, data.data(), data.size(), offset);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return Status::last();
    // Without this exit, a write that takes no bytes would be repeated forever.
    if (put == 0) return std::errc::no_space_on_device;
    data = data.subspan(put);
    offset += put;
  }
  return {};
}

}  // namespace korvo::host
