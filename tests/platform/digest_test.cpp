#include "platform/files/digest.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "harness/scratch.h"

namespace korvo::test {
namespace {

// A commit's record keeps the digests of its files for whichever program finishes it, built
// perhaps for another processor, so they are the same whatever path XXH3 takes on this one.
TEST(Digest, IsXxh3OfTheBlocksXxh3) {
  std::string bytes(40'000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  const ScratchFolder folder;
  folder.write("A", bytes);

  EXPECT_EQ(host::block_digest(host::Data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                          host::kDigestBlock)),
            0x168f7fb4781d0831);
  host::Contents contents;
  const int descriptor = ::open(folder.path("A").c_str(), O_RDONLY);
  ASSERT_TRUE(host::measure_contents(descriptor, contents).ok());
  ::close(descriptor);
  EXPECT_EQ(contents, (host::Contents{.size = 40'000, .digest = 0x7965cb0718eac9f4}));
}

}  // namespace
}  // namespace korvo::test
