// Form Size: the measures of the page, the section and the labels.
#include "formedit/dialogue/entries.h"
#include "formedit/editor/window.h"

namespace korvo {
namespace {

constexpr int kEntryLength = 3;
// Taken from the array itself, so that an accepted number of labels never indexes past the end of
// offsets.
constexpr int kMostLabels = std::tuple_size_v<decltype(LayoutLabelColumns::offsets)>;

constexpr int kCurrentValueColumn = 24;
constexpr int kNewValueColumn = 39;

// Labels fill columns of twelve rows, rows 9 to 20, set 40 screen columns apart. The two offsets
// are where the old and the new value stand within a label's text.
constexpr int kFirstLabelRow = 9;
constexpr int kLabelsInColumn = 12;
constexpr int kLabelColumnStep = 40;
constexpr int kLabelValueOffset = 17;
constexpr int kLabelEntryOffset = 33;

// The value is a reference into the caller's measures, so those must outlive the steps. The
// highest value must fit in a uint8_t.
struct Question {
  std::string_view caption;
  uint8_t& value;
  int lowest;
  int highest;
  EditorHelp topic;
};

std::optional<std::string> ask_measure(int row, int col, int value, EditorHelp topic) {
  return ask_entry({.row = row, .col = col, .length = kEntryLength, .upper_case = true},
                   format_to_buffer("%d", value), topic_of(topic));
}

// Prints its row at once, so that all questions are visible before the first is asked; the
// returned step does the asking later.
Step question_step(int row, const Question& question) {
  print_at(row, 0, Attr::normal, "Current %14s%c      New Value%c     (%1d-%3d,  RTN = No Change)",
           question.caption, vertical_line(), vertical_line(), question.lowest, question.highest);
  print_at(row, kCurrentValueColumn, Attr::high, "%3d", question.value);
  return [row, question] {
    const auto entry = ask_measure(row, kNewValueColumn, question.value, question.topic);
    if (!entry) return Move::back();
    const auto number = entered_number(*entry, question.value);
    // The preset is tested like a typed value: a stored 0 for Labels Across is refused on RTN, as
    // its lowest value is 1.
    if (!number || *number < question.lowest || *number > question.highest) return reject();
    question.value = *number;
    print_at(row, kNewValueColumn, Attr::high, "%3d", *number);
    return Move::next();
  };
}

/// Shows the questions, and gives their steps.
std::vector<Step> question_steps(std::initializer_list<Question> questions) {
  std::vector<Step> steps;
  int row = kFirstLayoutRow;
  // Each step holds a copy of its Question, because the list may be gone by the time the form
  // runs.
  for (const Question& question : questions) steps.push_back(question_step(row++, question));
  return steps;
}

Step label_step(int index, uint8_t& offset, int highest) {
  // For index 14, the row is 9 + 14 % 12 = 11 and the column 14 / 12 * 40 = 40, so label 15 is
  // third in the second column.
  const int row = kFirstLabelRow + index % kLabelsInColumn;
  const int col = index / kLabelsInColumn * kLabelColumnStep;
  print_at(row, col, Attr::normal, "Label #%2d Column:%3d: New Column", index + 1, offset);
  // The offset is captured by reference to reach the caller's array; the rest is copied, as it
  // ends with this call.
  return [=, &offset] {
    const auto entry = ask_measure(row, col + kLabelEntryOffset, offset, EditorHelp::label_column);
    if (!entry) return Move::back();
    const auto number = entered_number(*entry, offset);
    // Only the first label may start at column 0.
    if (!number || *number < (index == 0 ? 0 : 1) || *number > highest) return reject();
    offset = *number;
    print_at(row, col + kLabelEntryOffset, Attr::high, "%3d", offset);
    print_at(row, col + kLabelValueOffset, Attr::normal, "%3d", offset);
    return Move::next();
  };
}

// Runs as a step of the outer form. The label steps are built only now, since their number may
// just have been entered, and the lines are cleared because an earlier pass may have shown more
// labels. Stepping back out of the labels returns to the questions before them.
Move edit_label_columns(LayoutLabelColumns& labels, int rightmost_column) {
  clear_lines(kFirstLabelRow, kLastWorkRow);
  std::vector<Step> steps;
  steps.reserve(labels.across);
  // The limit keeps the layout's rightmost column within the extent after the shift: with a
  // rightmost column of 30, an offset may be at most kLayoutExtent - 30.
  for (int index = 0; index < labels.across; ++index)
    steps.push_back(label_step(index, labels.offsets[index], kLayoutExtent - rightmost_column));
  return run_form(steps) == FormEnd::completed ? Move::next() : Move::back();
}

Question page_width(SectionMeasures& measures) {
  return {"Page Width", measures.format.width, 1, kLayoutExtent, EditorHelp::page_width};
}

FormEnd ask_report_measures(SectionMeasures& measures) {
  return run_form(question_steps({
      {"Section Length", measures.section.length, 0, kLayoutExtent, EditorHelp::section_length},
      {"Page Length", measures.format.length, 0, kLayoutExtent, EditorHelp::page_length},
      page_width(measures),
      {"Bottom Margin", measures.format.bottom_margin, 0, kLayoutExtent,
       EditorHelp::margin_or_label_length},
  }));
}

FormEnd ask_label_measures(SectionMeasures& measures, int rightmost_column) {
  std::vector<Step> steps = question_steps({
      {"Label Length", measures.format.length, 0, kLayoutExtent,
       EditorHelp::margin_or_label_length},
      {"Labels Across", measures.labels.across, 1, kMostLabels, EditorHelp::labels_across},
      page_width(measures),
  });
  steps.emplace_back([&] { return edit_label_columns(measures.labels, rightmost_column); });
  const FormEnd end = run_form(steps);
  // For labels the section is as long as the label. This changes only the caller's copy, whatever
  // the form's end.
  measures.section.length = measures.format.length;
  return end;
}

bool store_measures(Editor& editor, const SectionMeasures& measures) {
  LayoutSection& section = *editor.section;
  // The file goes first, so a failed store leaves the section's measures in memory unchanged.
  if (editor.file.store(section.with_measures(editor.file.contents(), measures)) != Result::ok)
    return false;
  section.measures = measures;
  return true;
}

void change_measures(Editor& editor) {
  // The questions write to this copy, which is dropped unless the form is completed and confirmed.
  SectionMeasures measures = editor.section->measures;
  FormEnd end = FormEnd::abandoned;
  if (measures.format.kind == LayoutHeading::kLabels) {
    // Labels are stored with no bottom margin before anything is asked. If that fails, the end
    // stays abandoned and no question appears.
    measures.format.bottom_margin = 0;
    if (store_measures(editor, measures))
      end = ask_label_measures(measures, rightmost_column(editor.section->items()));
  } else {
    end = ask_report_measures(measures);
  }
  if (end == FormEnd::completed && ask_are_you_sure()) store_measures(editor, measures);
}

}  // namespace

void edit_form_size(Editor& editor) {
  clear_layout_rows();
  clear_prompt_rows();
  change_measures(editor);
  // Needed after every outcome, as the questions were written over the layout rows.
  redraw_layout(editor);
}

}  // namespace korvo
