// Built for AVX2, so it holds XXH3 and nothing else: an inline function of another header, built
// here, could be the one that the whole program runs.
#include "platform/files/xxh3_paths.h"

#if defined(__AVX2__)
#define XXH_INLINE_ALL
#include <xxhash.h>

std::uint64_t korvo::host::xxh3_avx2(const void* bytes, std::size_t length, std::uint64_t seed) {
  return XXH3_64bits_withSeed(bytes, length, seed);
}
#else
// A build that cannot aim at AVX2 has no processor that takes this path.
std::uint64_t korvo::host::xxh3_avx2(const void* bytes, std::size_t length, std::uint64_t seed) {
  return xxh3_sse2(bytes, length, seed);
}
#endif
