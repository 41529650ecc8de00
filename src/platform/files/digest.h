// The digest by which a commit knows its files: their contents alone, since a device number, an
// inode or a path proves nothing once the machine has restarted or the site has been copied.
#pragma once

#include <cstdint>
#include <string>

#include "platform/status.h"

namespace korvo::host {

/// A file's length and the digest of its contents.
struct Contents {
  std::int64_t size = 0;
  std::uint64_t digest = 0;

  friend bool operator==(const Contents&, const Contents&) = default;
};

/// The contents behind `descriptor`, read through a buffer of fixed size.
Status measure_contents(int descriptor, Contents& contents);

/// The contents of the plain file `path`, not followed through a link of its last name; `false`
/// for anything else. A file whose device, inode, size and change time are those of one measured
/// before is not read again.
bool measure_file(const std::string& path, Contents& contents);

}  // namespace korvo::host
