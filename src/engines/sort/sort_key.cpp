#include "engines/sort/sort_key.h"

#include <string_view>

namespace korvo {
namespace {

template <class Number>
int compare_numbers(ByteView a, ByteView b) {
  const auto left = load<Number>(a);
  const auto right = load<Number>(b);
  return (left > right) - (left < right);
}

int compare_doubles(ByteView a, ByteView b) {
  const auto value = [](ByteView bytes) {
    return std::bit_cast<double>(load<std::array<Byte, sizeof(double)>>(bytes));
  };
  return (value(a) > value(b)) - (value(a) < value(b));
}

struct FieldKind {
  std::string_view letters;
  int width;  ///< 0 where the field's length decides.
  int (*compare)(ByteView, ByteView);
};

constexpr FieldKind kFieldKinds[] = {
    {"DH", 8, compare_doubles},
    {"FJL", 4, compare_numbers<BigEndian<int32_t>>},
    {"I", 2, compare_numbers<BigEndian<int16_t>>},
    {"TY", 0, compare_bytes},
};

const FieldKind* find_field_kind(char letter) {
  for (const FieldKind& kind : kFieldKinds)
    if (kind.letters.find(letter) != std::string_view::npos) return &kind;
  return nullptr;
}

}  // namespace

std::optional<SortKey> SortKey::of(const SortJobRecord& job) {
  SortKey key;
  key.is_typed_ = job.has_typed_key();
  const int start = key.is_typed_ ? 0 : job.key_offset.value();
  if (job.key_length <= 0 || start + job.key_length > job.record_length) return std::nullopt;
  key.offset_ = start;
  key.length_ = job.key_length;

  size_t offset = 0;
  for (size_t i = 0; key.is_typed_ && i < kMaxSortFields; ++i) {
    const FieldKind* kind = find_field_kind(job.field_types.characters[i]);
    if (!kind) break;
    const int length = job.field_lengths[i];
    const size_t compared = kind->width != 0 ? kind->width : length;
    if (length < 0 || offset + compared > key.length_) return std::nullopt;
    const bool descending = job.directions.characters[i] == SortJobRecord::kDescending;
    key.fields_.push_back({offset, compared, descending, kind->compare});
    offset += length;
  }
  return key;
}

int SortKey::compare_fields(ByteView a, ByteView b) const {
  for (const Field& field : fields_) {
    const ByteView left = a.subspan(field.offset, field.length);
    const ByteView right = b.subspan(field.offset, field.length);
    const int order = field.descending ? field.compare(right, left) : field.compare(left, right);
    if (order != 0) return order;
  }
  return 0;
}

}  // namespace korvo
