/*
 * Turns each detail into a work record whose plain byte comparison gives its place in a chain. A
 * record is the link number, the packed key fields, zeros up to the common length, and the
 * detail's own record number. The layouts must be loaded once before anything is packed: that step
 * checks the fields, fixes the length and keeps pointers to the detail file's field descriptors.
 * Packing then walks the details, picks the link row that applies to each, and hands on the record
 * or lists the detail as an orphan.
 */
#include "filemaint/relink/work_records.h"

#include <cmath>
#include <limits>

#include "core/layouts/relink.h"

namespace korvo {
namespace {

/// 0 for a type that cannot be packed.
size_t packed_length(const FieldDescriptor& field) {
  const bool is_bytes = field.type == FieldType::text || field.type == FieldType::bytes;
  return is_bytes ? field.length : stored_width(field.type);
}

int32_t truncated(double value) {
  using Limits = std::numeric_limits<int32_t>;
  // NaN passes through a clamp, and converting it or an out-of-range value to an integer is
  // undefined; with the clamp, 3e9 becomes 2147483647.
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

/// Only a double is not stored with its most significant byte first.
void pack_field(const FieldDescriptor& field, Bytes packed) {
  if (field.type != FieldType::real) return copy_bytes(field.value.first(packed.size()), packed);
  const double value = std::get<double>(field_value(field));
  // A double becomes its whole part and four decimals, each with the high byte first: 12.25 gives
  // 12 and 2500. Digits beyond the fourth do not count.
  const int32_t whole = truncated(value);
  store(std::array<BigEndian<int32_t>, 2>{whole, truncated((value - whole) * 100 * 100)}, packed);
}

/// A number's whole part, or a text's first bytes with the first as the lowest.
int32_t kind_in(const FieldDescriptor& field) {
  const FieldValue value = field_value(field);
  if (const auto* integer = std::get_if<int32_t>(&value)) return *integer;
  if (const auto* real = std::get_if<double>(&value)) return truncated(std::floor(*real));
  LittleEndian<int32_t> kind;
  // No more than four bytes are taken: A, B and two zero bytes give 65 + 66 * 256 = 16961.
  copy_bytes(field.value.first(std::min(field.value.size(), sizeof kind)), bytes_of(kind));
  return kind;
}

bool holds_record_number(const FieldDescriptor& field) {
  return field.type == FieldType::long_integer || field.type == FieldType::date;
}

/// Whether the packed field is the same as the field in a key part.
bool holds_key(const FieldDescriptor& field) {
  return field.type != FieldType::real && field.length > 0 && packed_length(field) == field.length;
}

}  // namespace

Result WorkRecords::check_fields(const LinkRow& row) const {
  const LinkedFile& detail = files_.detail;
  const LinkedFile& master = files_.master_of(row);
  const auto lacks = [](const LinkedFile& file, const auto& numbers) {
    return std::ranges::any_of(numbers,
                               [&](int each) { return each != kNoField && !file.field(each); });
  };
  if (lacks(master, std::array{row.master_head_field, row.master_tail_field}))
    return master.report(Result::field_not_found);
  if (lacks(detail, row.key_fields) ||
      lacks(detail, std::array{row.kind_field, row.detail_next_field, row.detail_previous_field,
                               second_master_field(row)})) {
    return detail.report(Result::field_not_found);
  }

  // Read as another type, these would find no master, and every detail would be deleted.
  const FieldDescriptor& first = *detail.field(row.key_fields.front());
  const FieldDescriptor* second = detail.field(second_master_field(row));
  const bool fits = (row.finds_master_by_key() ? holds_key(first) : holds_record_number(first)) &&
                    (!second || holds_record_number(*second));
  return fits ? Result::ok : detail.report(Result::bad_description);
}

Result WorkRecords::load_link_key_layout() {
  key_length_ = sizeof(RelinkWorkHeader) - sizeof(RecordNumber);  // Record 0 must fit too.
  for (const LinkRow& row : files_.rows) {
    if (auto result = check_fields(row); result != Result::ok) return result;
    // One layout is added for each row in turn, as pack_relink_key finds it by the link number
    // less 1.
    KeyLayout& layout = layouts_.emplace_back();
    // The link number takes the first byte: fields of 4 and 10 bytes make a key of 15.
    size_t length = 1;
    for (const int number : row.key_fields) {
      const FieldDescriptor* field = files_.detail.field(number);
      if (!field) break;
      // Such a field stays in the layout with no bytes, and loading goes on.
      if (packed_length(*field) == 0) unknown_types_.push_back(field->type);
      layout.push_back(field);
      length += packed_length(*field);
    }
    // The longest key sets the length for all rows, so that the records have one size.
    key_length_ = std::max(key_length_, length);
  }
  return Result::ok;
}

size_t WorkRecords::master_field_length() const { return packed_length(*layouts_.front().front()); }

Result WorkRecords::choose_row(const LinkRow*& row) const {
  const LinkRows rows = files_.rows;
  auto chosen = rows.begin();
  // A single row is taken without looking at the kind.
  if (rows.size() > 1) {
    const int32_t kind = kind_in(*files_.detail.field(rows.front().kind_field));
    chosen = std::ranges::find_if(rows, [&](const LinkRow& each) { return each.applies_to(kind); });
  }
  // A null row with an ok result is what marks an orphan, so the row is set only after the masters
  // named by record number have been found in use.
  row = nullptr;
  if (chosen == rows.end()) return Result::ok;

  const int first = chosen->finds_master_by_key() ? kNoField : chosen->key_fields.front();
  for (const int number : {second_master_field(*chosen), first}) {
    if (number == kNoField) continue;
    const int32_t master = load<RecordNumber>(files_.detail.field(number)->value);
    bool in_use = false;
    const Result result = files_.master_of(*chosen).is_in_use(master, in_use);
    if (result != Result::ok || !in_use) return result;
  }
  row = &*chosen;
  return Result::ok;
}

void WorkRecords::pack_relink_key(const LinkRow& row, int32_t detail, Bytes record) const {
  // The buffer is used again for each detail, and a short key does not reach key_length_; bytes
  // left from the record before would spoil the order.
  fill_bytes(record, 0);
  record.front() = static_cast<Byte>(row.link_number);
  size_t offset = 1;
  for (const FieldDescriptor* field : layouts_[row.link_number - 1]) {
    pack_field(*field, record.subspan(offset, packed_length(*field)));
    offset += packed_length(*field);
  }
  // Being last, the record number decides between equal keys and makes each record unique.
  store(RecordNumber(detail), record.subspan(key_length_));
}

Result WorkRecords::pack_details(const std::function<Result(ByteView)>& take,
                                 std::vector<int32_t>& orphans,
                                 const std::function<void(int32_t)>& reached) const {
  const HeapBlock record(record_length(), Location::program);
  const auto pack = [&](int32_t detail) {
    const LinkRow* row = nullptr;
    if (auto result = choose_row(row); result != Result::ok) return result;
    if (!row) {
      orphans.push_back(detail);
      return Result::ok;
    }
    pack_relink_key(*row, detail, record.bytes());
    return take(record.bytes());
  };
  return files_.detail.for_each_record(files_.detail.header().total_records, pack, reached);
}

}  // namespace korvo
