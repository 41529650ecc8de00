// What the screens of the editor and of format maintenance have in common.
#pragma once

#include "runtime/selection.h"
#include "terminal/screen/frame.h"

namespace korvo {

inline constexpr int kEditorProgram = 11;
inline constexpr int kMaintenanceProgram = 98;
inline constexpr std::string_view kFormatEditorTitle = "Change Report Format";

inline constexpr int kUpperSelectionRow = 2;
inline constexpr int kLowerSelectionRow = 3;
inline constexpr int kCaptionRow = 4;
inline constexpr int kCaptionColumn = 58;
inline constexpr int kRulerRow = 5;
inline constexpr int kFirstLayoutRow = 6;

inline constexpr Field kLayoutApplicationField{
    .row = kUpperSelectionRow, .col = 12, .length = 4, .upper_case = true};
inline constexpr Field kLayoutCompanyField{
    .row = kUpperSelectionRow, .col = 27, .length = 2, .upper_case = true};
inline constexpr Field kProgramField{.row = kLowerSelectionRow, .col = 12, .length = 2};
inline constexpr Field kFormatField{.row = kLowerSelectionRow, .col = 27, .length = 2};

inline void clear_layout_rows() { clear_lines(kFirstLayoutRow, kLastWorkRow); }

/// The prompt and any message.
void clear_prompt_rows();

void clear_caption();
void show_descriptions(std::string_view format, std::string_view section);
void clear_descriptions();

/// The numbers of the window's first and last column, written downwards, and the rule between them.
void show_edge_columns(int left_column);

/// Empties the screen below the selection for what the sort program prints, from `row` on.
void make_way_for_sort(int row = kFirstLayoutRow);

}  // namespace korvo
