// The paths of XXH3 that the digest takes, each built for the vectors of some processors. Their
// digests are XXH3's own, whichever path a program takes on whichever processor.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvo::host {

/// Built for SSE2, which every x86-64 processor has (elsewhere, for what the build aims at).
std::uint64_t xxh3_sse2(const void* bytes, std::size_t length, std::uint64_t seed);

/// Built for AVX2, whose vectors are twice as wide and take a block in about half the time. Only
/// for a processor that has AVX2.
std::uint64_t xxh3_avx2(const void* bytes, std::size_t length, std::uint64_t seed);

bool has_avx2();

}  // namespace korvo::host
