#include "platform/files/digest.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "harness/scratch.h"
#include "platform/files/xxh3_paths.h"

// XXH3 a word at a time, as its definition computes it: what each vector path must agree with.
#define XXH_INLINE_ALL
#define XXH_VECTOR XXH_SCALAR
#include <xxhash.h>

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

// Both paths, on the same bytes, at each length where XXH3 changes its way: every short length,
// and around each of its 64-byte stripes and 1,024-byte blocks, up to a block of the digest's.
// The seeds are a block's and a file's, whose seed is its length; the starts are not aligned.
TEST(Digest, TheSse2AndAvx2PathsOfXxh3GiveTheSameDigests) {
  constexpr std::size_t kStripe = 64, kBlock = 1024;
  std::vector<std::size_t> lengths;
  for (std::size_t length = 0; length <= 4 * kStripe + 16; ++length) lengths.push_back(length);
  for (std::size_t edge = 5 * kStripe; edge <= 3 * kBlock + kStripe; edge += kStripe)
    lengths.insert(lengths.end(), {edge - 1, edge, edge + 1});
  for (const std::size_t edge : {host::kDigestBlock, 2 * host::kDigestBlock})
    lengths.insert(lengths.end(), {edge - 1, edge, edge + 1});
  std::vector<std::uint8_t> bytes(2 * host::kDigestBlock + 8);
  std::uint64_t state = 0x9E3779B97F4A7C15;
  for (std::uint8_t& byte : bytes)
    byte = static_cast<std::uint8_t>((state = state * 6364136223846793005 + 1) >> 56);

  const bool has_avx2 = host::has_avx2();
  for (const std::size_t start : {0, 1, 7}) {
    for (const std::size_t length : lengths) {
      const std::uint8_t* from = bytes.data() + start;
      for (const std::uint64_t seed :
           {std::uint64_t{0}, std::uint64_t{length}, ~std::uint64_t{0}}) {
        SCOPED_TRACE(testing::Message()
                     << "start " << start << ", length " << length << ", seed " << seed);
        const std::uint64_t defined = XXH3_64bits_withSeed(from, length, seed);
        ASSERT_EQ(host::xxh3_sse2(from, length, seed), defined);
        if (has_avx2) {
          ASSERT_EQ(host::xxh3_avx2(from, length, seed), defined);
        }
      }
    }
  }
  if (!has_avx2) GTEST_SKIP() << "This processor has no AVX2: only the SSE2 path was compared.";
}

}  // namespace
}  // namespace korvo::test
