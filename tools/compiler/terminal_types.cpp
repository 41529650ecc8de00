/*
 * Turns a source of terminal descriptions into one image, made of a header followed by a record
 * for each terminal. Statements reach take(), which picks a handler by keyword. A "terminal"
 * statement appends a record and the statements after it fill in that last record, so their order
 * in the source matters. The helpers pair option names with pointers into the record, and
 * set_sequences() stores through those pointers.
 */
#include "compiler/image.h"
#include "compiler/statement.h"
#include "core/layouts/configuration.h"

namespace korvo {
namespace {

constexpr size_t kNameLength = 22;

constexpr Choice<ScreenWriter> kWriters[] = {{"terminal", ScreenWriter::terminal},
                                             {"monochrome", ScreenWriter::monochrome},
                                             {"colour", ScreenWriter::colour},
                                             {"bios", ScreenWriter::bios}};
constexpr Choice<DisplayKind> kDisplays[] = {{"monochrome", DisplayKind::monochrome},
                                             {"colour", DisplayKind::colour}};
constexpr Choice<CoordinateEncoding> kEncodings[] = {
    {"binary", CoordinateEncoding::binary},
    {"two-digits", CoordinateEncoding::two_digits},
    {"three-digits", CoordinateEncoding::three_digits}};
constexpr Choice<char> kOrders[] = {{"row-first", 'Y'}, {"column-first", 'N'}};
// The order must match the order of attribute_sequences, because attributes_of() pairs the two by
// position.
constexpr std::array kAttributeNames = {"normal", "high", "error",   "title",
                                        "entry",  "help", "selector"};

using NamedSequences = std::vector<std::pair<std::string, Sequence*>>;

NamedSequences attributes_of(StationRecord& type) {
  NamedSequences named;
  for (Sequence& sequence : type.attribute_sequences) {
    // The size before the insertion is the index of the next name, so the first sequence gets
    // "normal" and the second "high".
    named.emplace_back(kAttributeNames[named.size()], &sequence);
  }
  return named;
}

// The pointers lead into the caller's record, so the list must not outlive it or be used after the
// record moves.
NamedSequences keys_of(StationRecord& type) {
  KeySequences& keys = type.key_sequences;
  NamedSequences named = {{"up", &keys.up},
                          {"down", &keys.down},
                          {"left", &keys.left},
                          {"right", &keys.right},
                          {"delete", &keys.delete_character},
                          {"backspace", &keys.backspace},
                          {"escape", &keys.escape}};
  for (size_t i = 0; i < keys.function.size(); ++i) {
    // Names count from one while the array counts from zero, so function[0] is "f1".
    named.emplace_back("f" + std::to_string(i + 1), &keys.function[i]);
  }
  return named;
}

void set_sequences(Statement& statement, const NamedSequences& sequences) {
  for (const auto& [name, sequence] : sequences) {
    // An option left out keeps what the record already holds, which may be a sequence copied from
    // a "like" model.
    if (const auto value = statement.option(name)) value->store(*sequence);
  }
}

/// A key is known as soon as its bytes have arrived, so it hides any key that begins with them.
void set_keys(Statement& statement, StationRecord& type) {
  const NamedSequences keys = keys_of(type);
  // All keys are stored before the comparison, so it also covers sequences inherited from a model
  // and not named in this statement.
  set_sequences(statement, keys);
  for (const auto& [name, sequence] : keys) {
    // An empty sequence begins every other one, so an unset key would seem to hide them all.
    if (sequence->view().empty()) continue;
    for (const auto& [other_name, other] : keys) {
      // Comparing pointers skips only the key itself, so two keys with equal bytes still clash.
      // With escape as 1B and up as 1B 5B 41, escape hides up.
      if (other != sequence && other->view().starts_with(sequence->view())) {
        statement.place.fail("key '" + name + "' hides key '" + other_name + "'");
      }
    }
  }
}

void set_window(Statement& statement, WindowCharacters& window) {
  window.field_fill = statement.next("fill character").character();
  window.vertical_line = statement.next("vertical line").character();
  window.horizontal_line = statement.next("horizontal line").character();
  // The corners are read clockwise from the upper left.
  for (char* corner : {&window.corner_upper_left, &window.corner_upper_right,
                       &window.corner_lower_right, &window.corner_lower_left}) {
    *corner = statement.next("four corners").character();
  }
}

void set_cursor(Statement& statement, StationRecord& type) {
  type.coordinate_encoding = statement.next("encoding").one_of(kEncodings);
  type.row_first = statement.next("order").one_of(kOrders);
  // One offset serves both rows and columns.
  type.row_offset = type.column_offset = statement.number_option("offset", kByteRange, 0);
  set_sequences(statement, {{"lead-in", &type.cursor_lead_in},
                            {"mid", &type.cursor_mid},
                            {"lead-out", &type.cursor_lead_out}});
}

class TerminalTypeCompiler {
 public:
  void take(Statement& statement) {
    const std::string& keyword = statement.keyword;
    if (keyword == "version") return statement.next("text").store(header_.version_text);
    if (keyword == "terminal") return add_type(statement);
    // "version" and "terminal" are handled above this check because they need no earlier record;
    // back() below does.
    if (types_.empty()) statement.place.fail("'" + keyword + "' needs a 'terminal' above it");

    StationRecord& type = types_.back();
    if (keyword == "clear") return statement.next("sequence").store(type.clear_screen);
    if (keyword == "cursor") return set_cursor(statement, type);
    if (keyword == "attributes") return set_sequences(statement, attributes_of(type));
    if (keyword == "keys") return set_keys(statement, type);
    if (keyword == "window") return set_window(statement, type.window);
    if (keyword != "report") statement.fail_as_unknown();
    set_sequences(
        statement,
        {{"aux-on", &type.aux_on}, {"aux-off", &type.aux_off}, {"screen", &type.screen_print}});
  }

  std::string image() const {
    std::string image;
    append_record(image, header_);
    for (const StationRecord& type : types_) append_record(image, type);
    return image;
  }

 private:
  // Returns a copy, so the new record can differ from its model. The first match wins if a name
  // occurs twice. No return follows the loop because fail() always throws.
  StationRecord type_named(const Word& name) const {
    for (const StationRecord& type : types_) {
      if (type.name == name.text) return type;
    }
    name.place.fail("no terminal above is named '" + name.text + "'");
  }

  void add_type(Statement& statement) {
    // Checked before the increment, so the count stops at 127 and the 128th terminal is refused.
    if (header_.type_count == INT8_MAX) statement.place.fail("too many terminal types");
    const auto model = statement.option("like");
    StationRecord type = model ? type_named(*model) : StationRecord();
    // Replaces the name that came along with the model. The record is not in the list yet, so
    // "like" can only find terminals above it.
    type.name = statement.next("name").at_most(kNameLength);
    if (const auto word = statement.option("writer")) type.screen_access = word->one_of(kWriters);
    if (const auto word = statement.option("display")) type.display_kind = word->one_of(kDisplays);
    types_.push_back(type);
    // Must keep step with types_, since image() writes this header ahead of the records.
    ++header_.type_count;
  }

  TerminalTypeHeader header_{.version_text = kDefaultVersion};
  std::vector<StationRecord> types_;
};

}  // namespace

std::string compile_terminal_types(const Source& source) {
  TerminalTypeCompiler compiler;
  feed(compiler, source);
  return compiler.image();
}

}  // namespace korvo
