/*
 * Takes one printer record through name and mode number, two pages of instructions, the on codes,
 * the off codes and a confirmation. The code screens write straight into the caller's record, so
 * typed values survive moving between the steps, and also a quit. The caller therefore has to drop
 * the record when the answer is false.
 */
#include "utilsetup/printer/printer_definition.h"

#include "runtime/form.h"
#include "terminal/screen/frame.h"
#include "utilsetup/configuration/byte_entry.h"
#include "utilsetup/configuration/help_topics.h"
#include "utilsetup/configuration/instructions.h"

namespace korvo {
namespace {

constexpr int kCurrentNameColumn = 22;
constexpr Field kNameField{.row = 3, .col = 18, .length = 24};
constexpr Field kModeField{.row = 4, .col = 18};

constexpr int kCodeHeadingRow = 4;
constexpr int kCodeHeadingColumn = 8;
constexpr int kFirstCodeRow = 6;
constexpr int kCodeFieldColumn = 30;

constexpr std::string_view kCommands[] = {
    "",
    "Pressing RTN within a sequence will step past the",
    "current character without changing the existing",
    "information.",
    "",
    "Entering a 'Q' (RTN) will return to select line.",
    "Nothing will have been changed.",
    "",
    "Entering a '.' (period) (RTN) will terminate a sequence.",
    "",
    "Entering a '@' (RTN) will jump to the next printer",
    "characteristic.",
    "",
    "A maximum of 15 entries can be made for each printer",
    "characteristic.",
    "",
};

/// Nothing when the user steps back from the name.
std::optional<int> ask_name_and_mode(PrinterRecord& printer) {
  paint_screen();
  print_at(kFirstWorkRow, 0, Attr::normal, "Current Printer Name");
  print_at(kFirstWorkRow, kCurrentNameColumn, Attr::high, "%-24s", printer.name);
  print_at(kNameField.row, 0, Attr::normal, "New Printer Name %c", vertical_line());
  print_at(kModeField.row, 0, Attr::normal,
           "Mode Number      %c  (0-9,0 is the same as Compressed)", vertical_line());

  // Starts from the current name. The record is changed only once both questions are completed, so
  // stepping back leaves it as it was.
  std::string name(printer.name);
  std::string mode;
  // The mode is emptied each time its question comes up. An empty answer is rejected as well,
  // because mode[0] is then NUL and not a digit.
  const FormEnd end = run_form(
      {field_step(name, {.field = kNameField, .topic = kPrinterNameHelp}),
       field_step(mode, {.field = kModeField,
                         .topic = kPrintModeHelp,
                         .prepare = [&] { mode.clear(); },
                         .accept = [&] { return is_digit(mode[0]) ? Move::next() : reject(); }})});
  if (end != FormEnd::completed) return std::nullopt;
  printer.name = name;
  return decimal_value(mode);
}

void show_instructions(std::span<const std::string_view> lines) {
  const std::vector<std::string> box = instruction_box(lines);
  paint_screen();
  print_lines(kFirstWorkRow, {box.begin(), box.end()});
  wait_for_return_key();
}

// The text up to the bar fills columns 0 to 29, so the entry field begins at kCodeFieldColumn, 30.
// The four blanks behind the bar wipe an earlier entry from the field.
void show_code(ByteView codes, int index) {
  const Byte code = codes[index];
  print_at(kFirstCodeRow + index, 0, Attr::normal, "Code #%2d = ,%c = $%2x = %3d New%c    ", index,
           ascii_or_blank(code), code, code, vertical_line());
}

// Works through the codes one row at a time; apply_byte_entry yields the next index, and reaching
// the size of the sequence ends the step. Stepping back from code 3 leads to code 2, and from code
// 0 to the previous step of the form.
Move edit_printer_code_sequence(Bytes codes) {
  for (int index = 0; index < std::ssize(codes);) {
    const Field field{
        .row = kFirstCodeRow + index, .col = kCodeFieldColumn, .length = kByteEntryLength};
    std::string text;
    if (ask_field(field, text, kPrinterCodeHelp) == FieldExit::back) {
      show_code(codes, index);
      if (--index < 0) return Move::back();
      continue;
    }
    const ByteEntry entry = parse_byte_entry(text);
    if (entry.kind == ByteEntry::Kind::quit) return Move::abandon();

    const int next = apply_byte_entry(entry, codes, index);
    // A clear_rest entry can alter the codes from index up to next, so all those rows are redrawn;
    // otherwise the current row is enough.
    const int changed_end = entry.kind == ByteEntry::Kind::clear_rest ? next : index + 1;
    for (int changed = index; changed < changed_end; ++changed) show_code(codes, changed);
    print_at(field.row, field.col, Attr::high, "%3d", codes[index]);
    index = next;
  }
  return Move::next();
}

Move edit_codes(std::string_view title, int mode, Bytes codes) {
  paint_screen();
  print_at(kFirstWorkRow, 0, Attr::normal, "%s Mode %d ", title, mode);
  print_at(kCodeHeadingRow, kCodeHeadingColumn, Attr::normal, "ASCII   HEX   DEC  ");
  print_at(kCodeHeadingRow + 1, kCodeHeadingColumn, Attr::normal, "%19r", horizontal_line());
  for (int index = 0; index < std::ssize(codes); ++index) show_code(codes, index);
  return edit_printer_code_sequence(codes);
}

}  // namespace

bool edit_printer_definition(PrinterRecord& printer) {
  const std::optional<int> mode = ask_name_and_mode(printer);
  if (!mode) return false;
  show_instructions(byte_forms("The next 2 printer-characteristic sequences can be"));
  show_instructions(kCommands);

  // Answering no to the last question goes back to step 0, the on codes, not to the name or the
  // mode.
  return run_form({
             [&] { return edit_codes("On Codes for", *mode, bytes_of(printer.on_codes[*mode])); },
             [&] { return edit_codes("Off Codes for", *mode, bytes_of(printer.off_codes[*mode])); },
             [] { return ask_are_you_sure() ? Move::finish() : Move::to(0); },
         }) == FormEnd::completed;
}

}  // namespace korvo
