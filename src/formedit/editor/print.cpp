// Printing the section as the window shows it, under a ruler of its columns.
#include <tuple>

#include "formedit/dialogue/entries.h"
#include "formedit/editor/window.h"
#include "formedit/section/ruler.h"
#include "terminal/report/report.h"

namespace korvo {
namespace {

// Both answer columns lie in gaps of the one prompt line, so its wording and these numbers must
// change together.
constexpr int kRulerAnswerColumn = 19;
constexpr Field kWidthField{.row = kPromptRow, .col = 49, .length = 3};
constexpr int kLastLineOfPage = 60;

struct PrintOptions {
  bool with_ruler = true;
  int width = 0;
};

std::optional<PrintOptions> ask_print_options(int used_width) {
  print_at(kPromptRow, 0, Attr::normal,
           "Print Ruler Header   (Y/N)  Maximum Report Width     (1-240)");
  // Shows the width that will be offered while the first question is still open.
  print_at(kPromptRow, kWidthField.col, Attr::high, "%-3d", used_width);
  PrintOptions options;
  const auto ask_ruler = [&] {
    const auto answer =
        ask_letter(kPromptRow, kRulerAnswerColumn, "YN", topic_of(EditorHelp::ruler), "Y");
    // Stepping back also sets this to false, which does no harm: the options are used only if the
    // form is completed, and then the question has been answered.
    options.with_ruler = answer == 'Y';
    return answer ? Move::next() : Move::back();
  };
  const auto ask_width = [&] {
    const auto entry = ask_entry(kWidthField, format_to_buffer("%d", used_width),
                                 topic_of(EditorHelp::print_width));
    if (!entry) return Move::back();
    // An entry that is no number becomes 0 and is rejected as below 1.
    options.width = entered_number(*entry).value_or(0);
    return options.width >= 1 && options.width <= kLayoutExtent ? Move::next() : reject();
  };
  if (run_form({ask_ruler, ask_width}) != FormEnd::completed) return std::nullopt;
  return options;
}

void print_ruler_lines(const PrintOptions& options) {
  if (!options.with_ruler) return;
  for (const std::string& line : ruler_lines(options.width)) output_report_line(line);
}

void print_lines(ItemView items, const PrintOptions& options) {
  print_ruler_lines(options);
  for (int line = 1; line <= last_line(items); ++line) {
    // Tested before each line, so a new page is begun only when there is a line left to put on it.
    // A count of 60 still prints; 61 finishes the page and repeats the ruler.
    if (report_page().lines_printed > kLastLineOfPage) {
      finish_report_page();
      print_ruler_lines(options);
    }
    // Cuts the line to the chosen width; a shorter line passes whole. A failed line ends the
    // printing, and the caller still closes the report.
    if (output_report_line(compose_layout_line(items, line).substr(0, options.width)) != Result::ok)
      return;
  }
}

}  // namespace

void print_section(const Editor& editor) {
  const Items items = editor.section->items();
  clear_prompt_rows();
  const auto options = ask_print_options(rightmost_column(items));
  if (options) report_page() = {.line_width = options->width};
  // Giving up at the options or at the destination leaves the layout on the screen, so only the
  // prompt rows need clearing.
  if (!options || !select_print_destination()) return clear_prompt_rows();

  start_report_output();
  print_lines(items, *options);
  end_report_output();
  std::ignore = close_report_destination();  // A failure has been shown, and nothing depends on it.
  paint_editor_header(editor);
  redraw_layout(editor, items);
}

}  // namespace korvo
