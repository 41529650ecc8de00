// XXH3 built for processors with AVX2, whose vectors are twice as wide as those of the SSE2 that
// every x86-64 processor has, and take a block in about half the time. Its digests are XXH3's own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvo::host {

/// For a processor that has AVX2 only.
std::uint64_t xxh3_avx2(const void* bytes, std::size_t length, std::uint64_t seed);

}  // namespace korvo::host
