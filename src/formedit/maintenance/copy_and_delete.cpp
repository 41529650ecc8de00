/*
 * Copies a format to the number after the program's highest, in the same or another company's
 * file, or deletes one. Both commands let select_source_and_destination open the files, find the
 * format, ask for confirmation and hand a LayoutChange on to be committed and sorted. The format
 * found is a view into the source's contents, so the source must stay open and unchanged until the
 * change is built.
 */
#include <cstdlib>

#include "formedit/dialogue/entries.h"
#include "formedit/file/commit.h"
#include "formedit/formats/formats.h"
#include "formedit/maintenance/maintenance.h"

namespace korvo {
namespace {

constexpr int kVersionColumn = 70;
constexpr int kCopyingRow = 10;
constexpr int kPlanRow = 11;
constexpr Field kDescriptionField{.row = 13, .col = 16, .length = 15};
constexpr int kProcessingRow = 15;
constexpr int kFirstStarColumn = 11;
constexpr int kRecordsPerStar = 10;

void show_version(int row, const LayoutFile& file) {
  print_at(row, kVersionColumn, Attr::high, "%5.5s",
           blank_unprintable(file.contents().header.version));
}

/// Shows it when the source has no such format.
LayoutRecords find_format(const FormatMaintenance& state, int format) {
  const LayoutRecords records = state.source.contents().with_key({state.program, format});
  if (records.empty()) show_error(Result::layout_not_found);
  return records;
}

void show_plan(const FormatMaintenance& state, int new_format) {
  struct Value {
    int col;
    std::string text;
  };
  const auto number = [](int value) { return format_to_buffer("%2d", value); };
  print_at(kCopyingRow, 0, Attr::normal, "Copying");
  print_at(kPlanRow, 0, Attr::normal,
           "Company     Program     Format     To Company     Program     Format    ");
  // The columns fall in the blanks that the line above leaves after each word, so the values do
  // not overwrite it.
  for (const Value& value : {Value{8, state.source_id.company},
                             {20, number(state.program)},
                             {31, number(std::abs(state.format))},
                             {46, state.destination_id.company},
                             {58, number(state.program)},
                             {69, number(new_format)}}) {
    print_text_at(kPlanRow, value.col, Attr::high, value.text);
  }
}

std::optional<std::string> ask_description() {
  print_at(kDescriptionField.row, 0, Attr::normal, "New Description %15r ", ' ');
  for (;;) {
    auto description = ask_entry(kDescriptionField, "", topic_of(MaintenanceHelp::description));
    // An empty description is asked for again, while a missing one means that the user stepped out
    // and is passed on.
    if (!description || !description->empty()) return description;
  }
}

void show_star(int count) {
  // The stars start right after Processing and its blank, 11 characters in all. Records 1, 11 and
  // 21 draw one at columns 11, 12 and 13, and so on up to the edge of the screen.
  const int col = kFirstStarColumn + count / kRecordsPerStar;
  if (count % kRecordsPerStar == 1 && col < kScreenColumns)
    print_at(kProcessingRow, col, Attr::normal, "*");
}

void sort_layout_file_after_copy(LayoutFile& file, LayoutChange change) {
  make_way_for_sort();
  if (commit_and_sort(file, std::move(change), "PUTIL11") != Result::ok)
    show_notice("No Format Was Changed.");
}

}  // namespace

void copy_format(FormatMaintenance& state) {
  if (!select_source_and_destination(state, SelectionFor::copy)) return;
  // When both companies are the same this is the source file itself, which with_format_copied
  // allows, as it changes a copy.
  LayoutFile& destination = state.destination();
  show_version(kUpperSelectionRow, state.source);
  show_version(kLowerSelectionRow, destination);
  // The sign matters only while a destination file is being made. From here on the absolute value
  // names the format.
  const LayoutRecords format = find_format(state, std::abs(state.format));
  if (format.empty()) return;

  show_descriptions(heading_of(format.front()).description, "");
  const int new_format = next_format_number(destination.contents(), state.program);
  // Number 128 can still be given out. A program whose highest format is 128 takes no more, even
  // if lower numbers are unused.
  if (new_format > kHighestFormat) {
    show_notice("\aNo Format #'s Available To Copy Into");
    return wait_for_return_key();
  }
  show_plan(state, new_format);
  const auto description = ask_description();
  if (!description || !ask_are_you_sure()) return;

  print_at(kProcessingRow, 0, Attr::normal, "Processing ");
  sort_layout_file_after_copy(
      destination, with_format_copied(destination.contents(), format, *description, show_star));
}

void delete_format(FormatMaintenance& state) {
  if (!select_source_and_destination(state, SelectionFor::removal)) return;
  // The selection has already refused a program's only format, so at least one other remains after
  // this.
  const LayoutRecords format = find_format(state, state.format);
  if (format.empty() || !ask_are_you_sure()) return;
  sort_layout_file_after_copy(state.source, with_format_deleted(state.source.contents(), format));
}

}  // namespace korvo
