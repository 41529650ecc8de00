/*
 * Builds the line that names a record by its key and by the keys of the records above it.
 * build_record_key_path must come first: it collects the file and its opened parents as entries,
 * each with a caption and a slot. identify then walks the entries, printing a key, choosing the
 * next entry and reading that parent's record into the parent's own buffer, from which the next
 * key is taken. A discriminator, where the file has one, decides which parent comes next and where
 * the line ends.
 */
#include "fixer/diagnose/record_identity.h"

#include "core/base/dates.h"
#include "fixer/diagnose/field_check.h"

namespace korvo::fixer {
namespace {

constexpr std::string_view kIndent = "   ";

/// Where the two fields behind the key begin within an account number.
constexpr std::array<size_t, 2> kAccountPartColumns = {3, 5};

// Proves at compile time that the caption lookup for a parent finds a row; identify dereferences
// the caption of an entry without a null check.
constexpr bool every_parent_has_a_caption() {
  for (const KeyPath& path : kKeyPathTable) {
    for (const int parent : path.parents) {
      const auto is_its = [&](const KeyCaption& row) {
        return row.application == path.application && row.file == parent;
      };
      if (parent != kNoFile && std::ranges::none_of(kKeyCaptionTable, is_its)) return false;
    }
  }
  return true;
}

static_assert(every_parent_has_a_caption());

bool is_chart_of_accounts(const KeyCaption& row) {
  return row.file == 1 &&
         (row.application == Application::kvgl || row.application == Application::kqga);
}

// The account number is put together from the key and the two fields numbered after it. With
// "123", "45" and "678" it grows to "12345" at column 3 and to "12345678" at column 5. A missing
// part, one that is not text, or a text too short for the column ends the joining early.
std::string key_text(const KeyCaption& row, const FieldDescriptor& key, Slot slot) {
  std::string text = std::get<std::string>(field_value(key));
  if (!is_chart_of_accounts(row)) return text;
  int number = key.number;
  for (const size_t column : kAccountPartColumns) {
    const FieldDescriptor* part = find_field_descriptor(Section::data, ++number, slot);
    if (!part || part->type != FieldType::text || text.size() < column) break;
    text = text.substr(0, column) + std::get<std::string>(field_value(*part));
  }
  return text;
}

std::string key_value_text(const KeyCaption& row, int32_t record, Slot slot) {
  if (row.key_field == kRecordNumberKey) return format_to_buffer(":%5ld:", record);
  if (row.key_field == kNoKey) return {};
  const FieldDescriptor* key = find_field_descriptor(Section::data, row.key_field, slot);
  if (!key) return {};
  // Checked before the value is formatted, so a damaged key shows as a fixed text instead of its
  // contents.
  if (check_field_value(*key, row.application).verdict != Verdict::good) return ":Bad Field:";

  const FieldValue value = field_value(*key);
  switch (key->type) {
    case FieldType::integer: return format_to_buffer(":%5d:", std::get<int32_t>(value));
    case FieldType::date:
      return format_to_buffer(
          ":%s:", day_number_to_date_text(std::get<int32_t>(value), common().date_order));
    case FieldType::text: return format_to_buffer(":%s:", key_text(row, *key, slot));
    case FieldType::bytes:
      // The byte is shown as a signed number: 200 appears as -56.
      return format_to_buffer(":%d:", static_cast<int8_t>(discriminating_byte(value)));
    default: return {};
  }
}

std::string format_record_key(const KeyCaption& row, int32_t record, Slot slot) {
  return format_to_buffer(" %s%s", row.caption, key_value_text(row, record, slot));
}

}  // namespace

// Starts from an empty chain, so the object can be used again. Without a caption there are no
// entries, and identify gives just the indent. When a parent fails to open, the entries gathered
// so far stay usable.
Outcome KeyPathChain::build_record_key_path(const Company& company, Slot file, OpenMode mode) {
  *this = {};
  const int number = file_slot(file).file_number;
  const KeyCaption* caption = find_key_caption(company.application, number);
  if (!caption) return {};
  entries_.push_back({caption, file});
  path_ = find_row(kKeyPathTable, company.application, number);
  discriminator_ = find_row(kDiscriminators, company.application, number);
  if (!path_) return {};

  for (const int parent : path_->parents) {
    if (parent == kNoFile) break;
    OpenFile& opened = parents_.emplace_back();
    if (auto outcome = open_data_part(company.id(), parent, opened, mode); !outcome.ok())
      return outcome;
    entries_.push_back({find_key_caption(company.application, parent), opened});
  }
  return {};
}

std::string KeyPathChain::identify(int32_t record) const {
  std::string line(kIndent);
  for (size_t entry = 0; entry < entries_.size();) {
    line += format_record_key(*entries_[entry].caption, record, entries_[entry].slot);
    const size_t next = next_entry(entry);
    // read_parent changes record to the parent's number, which the next round prints. If it fails,
    // the line ends with the keys found up to there.
    if (next < entries_.size() && !read_parent(entry, next, record)) break;
    entry = next;
  }
  return line;
}

size_t KeyPathChain::next_entry(size_t entry) const {
  const size_t none = entries_.size();
  if (!discriminator_) return entry + 1;
  // Behind the first entry the chain runs straight on until the file named by last_shown has been
  // printed.
  if (entry > 0)
    return entries_[entry].caption->file == discriminator_->last_shown ? none : entry + 1;

  FieldValue value;
  if (read_field_value(Section::data, discriminator_->field, value, entries_[0].slot) != Result::ok)
    return none;
  const int parent = discriminator_->parent_for(discriminating_byte(value));
  const auto file_of = [](const Entry& each) { return each.caption->file; };
  // A parent chosen at index 2 skips the entry at index 1. If the file is not in the chain, the
  // search gives the size of entries_, which means no next entry.
  return std::ranges::find(entries_, parent, file_of) - entries_.begin();
}

// Either the parent has the child's record number, or the link field in the child's buffer
// supplies it. The number must lie between 1 and the total in the parent's header before the
// record is read.
bool KeyPathChain::read_parent(size_t child, size_t parent, int32_t& record) const {
  if (path_->link_field != kSameRecordNumber) {
    FieldValue link;
    if (read_field_value(Section::data, path_->link_field, link, entries_[child].slot) !=
            Result::ok ||
        !std::holds_alternative<int32_t>(link)) {
      return false;
    }
    record = std::get<int32_t>(link);
  }
  const Slot slot = entries_[parent].slot;
  FileHeader header;
  return read_record(header, 0, slot) == Result::ok && record >= 1 &&
         record <= header.total_records &&
         read_record(file_slot(slot).record_buffer(), record, slot) == Result::ok;
}

}  // namespace korvo::fixer
