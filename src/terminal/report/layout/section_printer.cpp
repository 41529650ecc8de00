/*
 * Prints from one section of a layout per call. The section is read afresh each time, its items
 * are laid over a blank line by column, and the line goes to the report output. A section of
 * labels differs: each call adds one label's line to a row kept in the report state, and the row
 * is printed when it is full.
 */
#include "terminal/report/layout/section_printer.h"

#include <tuple>
#include <utility>

#include "terminal/report/layout/section_reader.h"
#include "terminal/report/report_state.h"

namespace korvo {
namespace {

std::string blank_line() {
  return repeat_char(' ', std::min(report_page().line_width, kLayoutExtent));
}

std::string item_text(const ReportItem& item, const SectionOptions& options) {
  std::string text;
  if (item.kind == LayoutKind::text) {
    text = item.body.as<LayoutText>().text.view().substr(0, decltype(LayoutText::text)::kCapacity);
  } else if (item.kind == LayoutKind::run) {
    const auto run = item.body.as<LayoutRun>();
    text = repeat_char(run.character, run.last_column - item.column + 1);
  } else if (item.kind == LayoutKind::field && options.content == Content::test_pattern) {
    text = repeat_char('X', item.body.as<LayoutField>().width);
  } else if (item.kind == LayoutKind::field) {
    std::ignore = format_field_value(item, FieldUse::report, options.sign, text);
  }
  return text;
}

/// Whatever would lie outside the line is left out.
void format_heading_item(const ReportItem& item, int offset, const SectionOptions& options,
                         std::string& line) {
  // Columns count from 1 and `line` from 0: column 1 at offset 40 starts at index 40.
  const int start = item.column + offset - 1;
  if (options.content == Content::nothing || start < 0 || start >= std::ssize(line)) return;
  item_text(item, options).copy(&line[start], line.size() - start);
}

void place_items(const ReportSection& section, int line_number, int offset,
                 const SectionOptions& options, std::string& line) {
  for (const ReportItem& item : section.items) {
    if (item.line == line_number) format_heading_item(item, offset, options, line);
  }
}

void print_whole_section(const ReportSection& section, const SectionOptions& options) {
  // A section with a heading but no items prints nothing, not even blank lines.
  if (section.items.empty()) return;
  for (int line_number = 1; line_number <= section.heading.length; ++line_number) {
    std::string line = blank_line();
    place_items(section, line_number, 0, options, line);
    if (output_report_line(line) != Result::ok) return;
  }
}

void add_label(const ReportSection& section, const SectionOptions& options) {
  LabelRow& row = report_state().label_row;
  const auto& offsets = section.labels.offsets;
  if (row.labels == 0) row.line = blank_line();
  place_items(section, options.label_line, offsets[row.labels], options, row.line);
  // With three labels across, the third call prints the row and empties it. A call with
  // `Content::nothing` counts as a label too, so it can fill up a short last row.
  if (++row.labels >= std::min<size_t>(section.labels.across, offsets.size()))
    output_report_line(std::exchange(row, {}).line);
}

}  // namespace

Reported print_report_heading(int section, const SectionOptions& options) {
  if (options.content == Content::blank_line) return output_report_line(blank_line());

  // The choice outlasts the call: later lines, even a `Content::blank_line` one, follow it until
  // another section is printed.
  report_state().layout_printing = options.interruptible;
  ReportSection read;
  // This failure goes to the caller but is not recorded in the report's state, so later lines are
  // still written.
  if (auto result = read_report_section(section, read); result != Result::ok) return {result};
  if (read.heading.kind == LayoutHeading::kWhole) print_whole_section(read, options);
  if (read.heading.kind == LayoutHeading::kLabels) add_label(read, options);
  return {report_state().failure};
}

}  // namespace korvo
