/*
 * Draws the form for a company's data and makes the steps that edit its record. Showing and
 * editing both go through `for_each_line`, which alone ties the record's lines to their rows, so a
 * value is entered where it was shown. Painting sets only labels and instructions and relies on
 * the same row constants.
 */
#include "compsetup/company/company_form.h"

#include "terminal/screen/frame.h"

namespace korvo::company_form {
namespace {

constexpr int kFirstAddressRow = 5;
constexpr int kTelephoneRow = 9;
constexpr int kSystemTitleRow = 10;

struct Instruction {
  int row;
  std::string_view text;
};

constexpr Instruction kInstructions[] = {
    {12, "Please enter the drive specification for this company's data files."},
    {14, "You may change the drive specification for each data file"},
    {15, "by Utility Menu selection No. 7 Specify Data Location."},
    {17, "Please enter the drive specification for this company's programs."},
    {19, "You may change the drive specification by Utility Menu selection"},
    {20, "No. 9 Specify Program Location."},
};

/// Calls `visit(row, text)` for each line of the record, from the top.
template <class Record, class Visit>
void for_each_line(Record& record, Visit visit) {
  visit(kCompanyNameRow, record.name);
  int row = kFirstAddressRow;
  // Rows 5 to 8 are free for the address, so it can have four lines at most; a fifth would land on
  // the telephone in row 9.
  for (auto& line : record.address) visit(row++, line);
  visit(kTelephoneRow, record.telephone);
  visit(kSystemTitleRow, record.system_title);
}

void blank_entries() {
  // An empty record prints as blanks, which overwrite the old values.
  show_record({});
  blank_field(kDataFolderField);
  blank_field(kProgramFolderField);
}

// Makes the step for one line. It keeps a reference to `text`, so the record must outlive the
// steps, but a copy of `step`. The application's row has help topic 1 and each row below it one
// more, so moving a line changes its topic. Going back from the name, the first line, also blanks
// the entries.
template <size_t N>
Step line_step(int row, Text<N>& text) {
  const FieldStep step{.field = {.row = row, .col = kSelectionColumn, .length = Text<N>::kCapacity},
                       .topic = help(kProgram, row - kApplicationRow + 1),
                       .on_back = row == kCompanyNameRow ? blank_entries : nullptr};
  return [&text, step] {
    std::string entry(text.view());
    const Move move = field_step(entry, step)();
    // Stored whatever the move is, going back included. The field is as long as the text's
    // capacity, so the entry fits.
    text = entry;
    return move;
  };
}

}  // namespace

void paint() {
  const auto label = [](int row, std::string_view text) {
    print_at(row, 0, Attr::normal, "%-16s%c", text, vertical_line());
  };
  paint_screen();
  paint_selection_labels();
  label(kCompanyNameRow, "Company Name");
  for (int row = kFirstAddressRow; row < kTelephoneRow; ++row)
    label(row, format_to_buffer("Address %d", row - kFirstAddressRow + 1));
  label(kTelephoneRow, "Telephone Number");
  label(kSystemTitleRow, "System Title");
  for (const auto& [row, text] : kInstructions) print_text_at(row, 0, Attr::normal, text);
}

void show_record(const CompanyRecord& record) {
  for_each_line(record, [](int row, std::string_view text) {
    // Pads and cuts to 30 characters, so a short value wipes out a longer one shown before it.
    print_at(row, kSelectionColumn, Attr::high, "%-30.30s", text);
  });
}

void add_record_steps(CompanyRecord& record, std::vector<Step>& steps) {
  // `auto&` lets texts of different capacities through, each with its own `line_step`.
  for_each_line(record, [&](int row, auto& text) { steps.push_back(line_step(row, text)); });
}

}  // namespace korvo::company_form
