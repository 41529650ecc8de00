/*
 * Compiles a layout source into one image: a header, then the records of formats, sections, texts,
 * rules and fields in the order of their key bytes. The statements depend on those above them:
 * `format_` and `section_` hold the keys of the current headings, and each new record derives its
 * key from one of them. Headings are stored as soon as they are read and their counters are raised
 * in place as further records arrive, so the image can be written in a single pass at the end.
 */
#include "compiler/image.h"
#include "compiler/statement.h"
#include "core/base/text.h"
#include "core/layouts/dictionary.h"
#include "core/layouts/print_layout.h"

namespace korvo {
namespace {

// Starting at 1 leaves 0 free to mean that no 'format' has been read yet; `kSections` does the
// same for 'section'.
constexpr Range kPrograms{1, 99};
constexpr Range kFormats{1, 128};
constexpr Range kSections{1, 99};
constexpr Range kExtent{0, kLayoutExtent};
constexpr int kDefaultPageLength = 66;
constexpr int kDefaultPageWidth = 80;
constexpr size_t kTextPiece = decltype(LayoutText::text)::kCapacity;
constexpr std::string_view kFieldTypes = "CTDFILYJ";

char letter_option(Statement& statement, const std::string& name, char otherwise) {
  const auto letter = statement.option(name);
  return letter ? letter->character() : otherwise;
}

/// What fields and variables have in common: `number:type` with the width, and how it is edited.
LayoutField read_value(Statement& statement) {
  const FieldWord word(statement.next("field"));
  if (kFieldTypes.find(word.type) == std::string_view::npos || !word.length) {
    statement.place.fail("a field needs a width and a type out of " + std::string(kFieldTypes));
  }
  LayoutField field{.number = word.number, .width = *word.length, .type = word.type};
  field.decimals = statement.number_option("places", {0, 9}, 0);
  // The flag is kept in the same member as the number of places, so it has to be merged in after
  // the places are set. As an argument, 'unsigned' must directly follow the field word, while the
  // options may stand anywhere.
  if (statement.flag("unsigned")) field.decimals |= LayoutField::kNoSignColumn;
  field.rounding = letter_option(statement, "rounding", 0);
  field.print_edit = letter_option(statement, "print", 0);
  field.screen_edit = letter_option(statement, "screen", 0);
  return field;
}

class LayoutCompiler {
 public:
  void take(Statement& statement) {
    const std::string& keyword = statement.keyword;
    if (keyword == "version") return statement.next("text").store(version_);
    if (keyword == "format") return add_format(statement);
    if (keyword == "section") return add_section(statement);
    if (keyword == "text") return add_text(statement);
    if (keyword == "rule") return add_rule(statement);
    if (keyword == "field") return add_field(statement);
    if (keyword == "variable") return add_variable(statement);
    statement.fail_as_unknown();
  }

  std::string image() const {
    std::string image;
    const auto counts = FileHeader::full(records_.size());
    append_record(image, LayoutFileHeader{.counts = counts, .version = version_});
    for (const auto& [key, body] : records_) {
      append_record(image, LayoutRecord{.key = std::bit_cast<LayoutKey>(key), .body = body});
    }
    return image;
  }

 private:
  using KeyBytes = std::array<Byte, sizeof(LayoutKey)>;

  // Stores a record under its key and counts it in the heading of the current format. That heading
  // passes through here as well and is stored before the counting, so it counts itself: a format
  // with one section and one text raises its counter by 3. The kind is part of the key, so a text
  // and a field may start at the same place, but two texts may not.
  template <class Body>
  void add(const Place& place, LayoutKey key, const Body& body) {
    if (!records_.emplace(std::bit_cast<KeyBytes>(key), LayoutBody::of(body)).second) {
      place.fail("this place is taken already");
    }
    count_in(format_, &LayoutHeading::record_count);
  }

  LayoutBody& body_of(LayoutKey key) { return records_.at(std::bit_cast<KeyBytes>(key)); }

  // Stored bodies have one common form, so the heading is copied out, raised and written back; a
  // change to the copy alone would be lost. `header` must be the key of a heading that is already
  // stored.
  void count_in(LayoutKey header, BigEndian<int16_t> LayoutHeading::*counter) {
    auto heading = body_of(header).as<LayoutHeading>();
    heading.*counter += 1;
    body_of(header) = LayoutBody::of(heading);
  }

  void add_format(Statement& statement) {
    format_.program = statement.next("program").number(kPrograms);
    format_.format = statement.next("number").number(kFormats);
    // Forgets the previous format's section, so that a text or field placed before the first
    // 'section' of this format is refused instead of landing in the old one.
    section_ = {};
    LayoutHeading heading;
    statement.next("description").store(heading.description);
    if (statement.flag("labels")) heading.kind = LayoutHeading::kLabels;
    heading.length = statement.number_option("length", kExtent, kDefaultPageLength);
    heading.width = statement.number_option("width", {1, kLayoutExtent}, kDefaultPageWidth);
    heading.bottom_margin = statement.number_option("margin", kExtent, 0);
    add(statement.place, format_, heading);
  }

  void add_section(Statement& statement) {
    if (format_.program == 0) statement.place.fail("'section' needs a 'format' above it");
    // Sections copy the key of the format, so program and format number must be known by now.
    section_ = format_;
    section_.section = statement.next("number").number(kSections);
    const std::vector<Word> offsets = statement.list_option("labels");
    LayoutHeading heading;
    statement.next("description").store(heading.description);
    // A list of label columns makes the section one of labels unless 'kind' says otherwise.
    heading.kind = letter_option(statement, "kind",
                                 offsets.empty() ? LayoutHeading::kWhole : LayoutHeading::kLabels);
    heading.length = statement.number_option("length", kExtent, 1);
    add(statement.place, section_, heading);
    if (!offsets.empty()) add_label_columns(statement.place, offsets);
  }

  // Stores the columns under the section's own key with another kind, next to its heading.
  // `across` is both the next free slot and the final count: `labels=0,30` fills slots 0 and 1 and
  // leaves it at 2. The size must be checked first, because the loop writes without a bound.
  void add_label_columns(const Place& place, const std::vector<Word>& offsets) {
    LayoutLabelColumns columns{.across = 0};
    if (offsets.size() > columns.offsets.size()) place.fail("too many labels across");
    for (const Word& offset : offsets) columns.offsets[columns.across++] = offset.number(kExtent);
    LayoutKey key = section_;
    key.kind = LayoutKind::label_columns;
    add(place, key, columns);
  }

  LayoutKey read_position(Statement& statement, LayoutKind kind) {
    if (section_.section == 0) {
      statement.place.fail("'" + statement.keyword + "' needs a 'section' above it");
    }
    LayoutKey key = section_;
    key.kind = kind;
    key.line = statement.next("line").number({1, body_of(section_).as<LayoutHeading>().length});
    key.column = statement.next("column").number({1, kLayoutExtent});
    return key;
  }

  /// A record holds a piece that neither begins nor ends with a blank.
  void add_text(Statement& statement) {
    LayoutKey key = read_position(statement, LayoutKind::text);
    const int first_column = key.column;
    // The text may reach the last column but not pass it: one that starts in that column has room
    // for a single character.
    const std::string text = statement.next("text").at_most(kLayoutExtent + 1 - first_column);
    // Each round begins at a character that is not blank, so no piece is empty and an all-blank
    // text adds no record. The text "  AB" at column 10 is stored as "AB" at column 12. The search
    // goes on a full piece further, not at the trimmed end, since only blanks were cut off between
    // the two.
    for (size_t start = text.find_first_not_of(' '); start != std::string::npos;
         start = text.find_first_not_of(' ', start + kTextPiece)) {
      const auto piece = trim_right(std::string_view(text).substr(start, kTextPiece));
      key.column = first_column + start;
      add(statement.place, key,
          LayoutText{.length = static_cast<uint8_t>(piece.size()), .text = piece});
    }
  }

  void add_rule(Statement& statement) {
    const LayoutKey key = read_position(statement, LayoutKind::run);
    LayoutRun run{.line = key.line};
    // The range starts at the run's own first column, so a run covers at least one.
    run.last_column = statement.next("last column").number({key.column, kLayoutExtent});
    run.character = statement.next("character").character();
    add(statement.place, key, run);
  }

  void add_field(Statement& statement) {
    const LayoutKey key = read_position(statement, LayoutKind::field);
    // Arguments are handed out in source order, so application, file and the optional 'header'
    // must be read before `read_value` takes the field word. Their values are set only afterwards,
    // because it is `read_value` that creates the record.
    const Word application = statement.next("application");
    const int file = statement.next("file").number({1, kHighestDataFile});
    const Section section = statement.flag("header") ? Section::header : Section::data;
    LayoutField field = read_value(statement);
    application.store(field.application);
    field.file = file;
    field.section = static_cast<uint8_t>(section);
    field.field_class = 'D';
    add(statement.place, key, field);
  }

  // Variables share the record kind of fields, so the two cannot start at the same place in a
  // section. `add` counts the record as such; the variable counters of both the format and the
  // section are raised here.
  void add_variable(Statement& statement) {
    const LayoutKey key = read_position(statement, LayoutKind::field);
    LayoutField field = read_value(statement);
    field.field_class = LayoutField::kVariable;
    add(statement.place, key, field);
    count_in(format_, &LayoutHeading::variable_count);
    count_in(section_, &LayoutHeading::variable_count);
  }

  Text<6> version_ = kDefaultVersion;
  std::map<KeyBytes, LayoutBody> records_;
  LayoutKey format_;   ///< Of the header of the format being read.
  LayoutKey section_;  ///< Likewise of the section.
};

}  // namespace

std::string compile_layouts(const Source& source) {
  LayoutCompiler compiler;
  feed(compiler, source);
  return compiler.image();
}

}  // namespace korvo
