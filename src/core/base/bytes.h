// Bytes, and the building blocks from which stored records are declared.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

namespace korvo {

using std::int16_t, std::int32_t, std::int64_t, std::int8_t;
using std::size_t, std::uint16_t, std::uint32_t, std::uint64_t, std::uint8_t;

using Byte = uint8_t;
using Bytes = std::span<Byte>;
using ByteView = std::span<const Byte>;

/// A struct whose members are its layout on disk: no padding, and valid at any address.
template <class T>
concept StoredLayout = std::is_trivially_copyable_v<T> && alignof(T) == 1;

template <StoredLayout T>
Bytes bytes_of(T& record) {
  return {reinterpret_cast<Byte*>(&record), sizeof(T)};
}

template <StoredLayout T>
ByteView bytes_of(const T& record) {
  return {reinterpret_cast<const Byte*>(&record), sizeof(T)};
}

inline ByteView text_bytes(std::string_view text) {
  return {reinterpret_cast<const Byte*>(text.data()), text.size()};
}

inline std::string_view as_text(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// The `T` that begins `bytes`, which must hold all of it.
template <StoredLayout T>
T load(ByteView bytes) {
  T value;
  std::memcpy(&value, bytes.first(sizeof(T)).data(), sizeof(T));
  return value;
}

template <StoredLayout T>
void store(const T& value, Bytes bytes) {
  std::memcpy(bytes.first(sizeof(T)).data(), &value, sizeof(T));
}

inline void fill_bytes(Bytes bytes, Byte value) { std::fill(bytes.begin(), bytes.end(), value); }

/// Copies all of `from` to the start of `to`. The two may overlap.
inline void copy_bytes(ByteView from, Bytes to) {
  if (!from.empty()) std::memmove(to.first(from.size()).data(), from.data(), from.size());
}

inline void swap_bytes(Bytes a, Bytes b) { std::swap_ranges(a.begin(), a.end(), b.begin()); }

/// Orders `a` against as many bytes of `b`, taken as unsigned: negative, 0 or positive.
inline int compare_bytes(ByteView a, ByteView b) {
  return a.empty() ? 0 : std::memcmp(a.data(), b.first(a.size()).data(), a.size());
}

inline bool is_filled_with(ByteView bytes, Byte value) {
  return std::all_of(bytes.begin(), bytes.end(), [value](Byte byte) { return byte == value; });
}

/// An integer as a file holds it. It converts to and from its native value.
template <class Int, std::endian Order>
class StoredInteger {
 public:
  constexpr StoredInteger() = default;
  constexpr StoredInteger(Int value) : bytes_(in_order(std::bit_cast<Image>(value))) {}
  constexpr operator Int() const { return value(); }
  constexpr Int value() const { return std::bit_cast<Int>(in_order(bytes_)); }

  constexpr StoredInteger& operator+=(Int amount) { return *this = value() + amount; }
  constexpr StoredInteger& operator-=(Int amount) { return *this = value() - amount; }

 private:
  using Image = std::array<Byte, sizeof(Int)>;

  static constexpr Image in_order(Image image) {
    if constexpr (Order == std::endian::native) {
      return image;
    } else if constexpr (sizeof(Int) == 2) {
      return {image[1], image[0]};
    } else {
      static_assert(sizeof(Int) == 4);
      return {image[3], image[2], image[1], image[0]};
    }
  }

  Image bytes_{};
};

template <class Int>
using BigEndian = StoredInteger<Int, std::endian::big>;
template <class Int>
using LittleEndian = StoredInteger<Int, std::endian::little>;

/// A NUL-ended text in a field of `N` bytes. One that lacks its NUL is read within the field.
template <size_t N>
struct Text {
  static constexpr size_t kCapacity = N - 1;

  constexpr Text() = default;
  constexpr Text(std::string_view text) { *this = text; }

  /// Stores at most `kCapacity` characters and clears the rest of the field.
  constexpr Text& operator=(std::string_view text) {
    std::array<char, N> image{};
    std::copy_n(text.begin(), std::min(text.size(), kCapacity), image.begin());
    characters = image;
    return *this;
  }

  constexpr std::string_view view() const {
    const std::string_view field(characters.data(), N);
    return field.substr(0, field.find('\0'));
  }
  constexpr operator std::string_view() const { return view(); }
  constexpr bool operator==(std::string_view text) const { return view() == text; }

  std::array<char, N> characters{};
};

/// Bytes of a record that mean nothing here and are carried unchanged.
template <size_t N>
using Reserved = std::array<Byte, N>;

}  // namespace korvo
