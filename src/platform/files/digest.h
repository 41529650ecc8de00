// The digest by which a commit knows its files: their contents alone, since a device number, an
// inode or a path proves nothing once the machine has restarted or the site has been copied.
//
// A file's digest is XXH3 (64 bits), seeded with its length, of the XXH3 of each of its blocks in
// turn, as little-endian words. So a process that has just written a block need not read it back
// to digest the file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/files/descriptor.h"
#include "platform/status.h"

namespace korvo::host {

/// A file's length and the digest of its contents.
struct Contents {
  std::int64_t size = 0;
  std::uint64_t digest = 0;

  friend bool operator==(const Contents&, const Contents&) = default;
};

/// The blocks in which a file is digested: the last one may be shorter.
inline constexpr std::size_t kDigestBlock = 16 << 10;

std::uint64_t block_digest(Data bytes);

/// The digest of block `number`, `length` bytes long, where it is known without reading it.
using KnownBlocks =
    std::function<std::optional<std::uint64_t>(std::int64_t number, std::size_t length)>;

/// The contents behind `descriptor`, read through a buffer of fixed size where they are not known.
Status measure_contents(int descriptor, Contents& contents, const KnownBlocks& known = {});

/// The contents of the plain file `path`, not followed through a link of its last name; `false`
/// for anything else. A file whose device, inode, size and change time are those of one measured
/// before is not read again.
bool measure_file(const std::string& path, Contents& contents);

}  // namespace korvo::host
