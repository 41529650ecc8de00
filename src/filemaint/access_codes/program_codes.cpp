/*
 * Lists the installed programs of a company with their codes and lets the user change one or all
 * of them. After the shared company steps, a single entry field takes either a command letter or a
 * program number, and it is asked again until Q. Confirmed changes go into the codes in memory.
 * They reach the file on Q, and also when the user steps back to the company.
 */
#include "filemaint/access_codes/code_editors.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr int kHeadingRow = 6;
constexpr int kFirstListRow = 8;
constexpr int kListDividerColumn = 12;
constexpr int kListCodeColumn = 13;
constexpr int kLabelColumn = 26;

constexpr Field kProgramField{.row = 6, .col = 45, .length = 2, .upper_case = true};
constexpr Field kCodeField{.row = 7, .col = 45, .length = kCodeWidth};
constexpr HelpTopic kProgramHelp = help(kAccessCodesProgram, 3);
constexpr int kCodeTopic = 4;

// Blanks both sides of the divider at column 12 and leaves the divider itself standing.
void blank_list_row(int row) {
  blank_at(row, 0, kListDividerColumn);
  blank_at(row, kListCodeColumn, kCodeWidth + 1);
}

class ProgramCodeEditor {
 public:
  void run() {
    std::vector<Step> steps = company_code_steps(id_, codes_, [this] { list_from(1); });
    steps.push_back(field_step(entry_, {.field = kProgramField,
                                        .topic = kProgramHelp,
                                        .prepare = [this] { entry_.clear(); },
                                        .accept = [this] { return obey_entry(); },
                                        .on_back = [this] { leave_company(); }}));
    run_form(steps);
  }

 private:
  // The field turns input to upper case, so a small q works as well. Anything but the three
  // letters is read as a number, and `is_installed` refuses 0 and numbers out of range before they
  // can index the codes.
  Move obey_entry() {
    switch (character_at(entry_, 0)) {
      case 'Q': codes_.save(); return Move::finish();
      case 'R': show_program_code_page(); break;
      case 'A': change_all(); break;
      default:
        if (!codes_.is_installed(decimal_value(entry_))) return reject();
        change_one(decimal_value(entry_));
    }
    return Move::again();
  }

  void change_all() {
    // Starts from 0, so a blank entry that is then confirmed sets every installed program to 0.
    BigEndian<int16_t> code = 0;
    if (!enter_auth_code(kCodeField.row, kCodeField.col, code, kCodeTopic)) return;
    if (confirm()) codes_.set_all_programs(code);
    list_from(1);
  }

  void change_one(int program) {
    // A copy is edited, so the stored code stays as it was until the user confirms.
    BigEndian<int16_t> code = codes_.code(program);
    if (!enter_auth_code(kCodeField.row, kCodeField.col, code, kCodeTopic)) return;
    if (confirm()) codes_.code(program) = code;
    list_from(program);
  }

  static bool confirm() {
    const bool sure = ask_are_you_sure();
    blank_field(kCodeField);
    return sure;
  }

  void leave_company() {
    // Stepping back writes what was confirmed so far and releases the dictionary before another
    // company is chosen.
    codes_.save();
    blank_field(kProgramField);
    blank_field(kCodeField);
    for (int row = kFirstListRow; row <= kLastWorkRow; ++row) blank_list_row(row);
  }

  void list_from(int program) {
    next_listed_ = program;
    show_program_code_page();
  }

  // `next_listed_` carries over from call to call, which is how R moves on to the next page. Gaps
  // are skipped: with programs 1, 2 and 5 installed, the rows show 1, 2, 5 and the rest are
  // blanked. The number then stands past the last program, so the next R starts again from 1.
  void show_program_code_page() {
    if (next_listed_ > kLastProgram) next_listed_ = 1;
    for (int row = kFirstListRow; row <= kLastWorkRow; ++row) {
      while (next_listed_ <= kLastProgram && !codes_.is_installed(next_listed_)) ++next_listed_;
      if (next_listed_ > kLastProgram) {
        blank_list_row(row);
        continue;
      }
      print_at(row, 0, Attr::high, "%2d", next_listed_);
      show_code(row, kListCodeColumn, codes_.code(next_listed_++));
    }
  }

  CompanyId id_;
  CompanyCodes codes_;
  std::string entry_;
  int next_listed_ = 1;
};

}  // namespace

void draw_program_codes_screen() {
  const char bar = vertical_line();
  const char rule = horizontal_line();
  print_at(kProgramField.row, kLabelColumn, Attr::normal,
           "Program Number    %c   (R=Roll,Q=Quit,A=All)", bar);
  print_at(kCodeField.row, kLabelColumn, Attr::normal, "Program Auth. Code%c", bar);
  print_at(kHeadingRow, 0, Attr::normal, "Program No. %cAuth. Code", bar);
  // Row 7 gets the horizontal rule and the rows from 8 on get spaces. The first 12 positions put
  // the bar in column 12, under the one in the heading.
  for (int row = kHeadingRow + 1; row <= kLastWorkRow; ++row) {
    const char fill = row < kFirstListRow ? rule : ' ';
    print_at(row, 0, Attr::normal, "%12r%c%10r", fill, bar, fill);
  }
}

void edit_program_auth_codes() { ProgramCodeEditor().run(); }

}  // namespace korvo
