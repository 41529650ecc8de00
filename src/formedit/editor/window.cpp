/*
 * Draws the editor's header and, below it, the part of the layout that the viewport covers. The
 * header is painted in two layers, first the bare labels and then the loaded selection and version
 * over them. The layout is composed line by line from the items passed in, which may differ from
 * the section's own. Drawing it ends by clearing the prompt rows, so a prompt or message must be
 * put up afterwards.
 */
#include "formedit/editor/window.h"

namespace korvo {
namespace {

constexpr int kVersionColumn = 4;
constexpr int kCursorPlaceColumn = 64;

void show_entry(const Field& field, std::string_view text) {
  print_text_at(field.row, field.col, field.attribute, text);
}

}  // namespace

void paint_editor_header() {
  const char bar = vertical_line();
  paint_screen();
  print_at(kUpperSelectionRow, 0, Attr::normal,
           "Application%c       Company%c                               Line%c", bar, bar, bar);
  print_at(kLowerSelectionRow, 0, Attr::normal,
           "    Program%c        Format%c     Section                   Col %c ", bar, bar, bar);
  show_edge_columns(1);
}

void paint_editor_header(const Editor& editor) {
  paint_editor_header();
  show_entry(kLayoutApplicationField, editor.company.application);
  show_entry(kLayoutCompanyField, editor.company.company);
  show_entry(kProgramField, format_to_buffer("%2d", editor.id.program));
  show_entry(kFormatField, format_to_buffer("%2d", editor.id.format));
  show_entry(kSectionField, format_to_buffer("%2d", editor.id.section));
  show_version(editor.file);
}

void blank_selection() {
  for (const Field& field :
       {kLayoutApplicationField, kLayoutCompanyField, kProgramField, kFormatField, kSectionField})
    blank_field(field);
}

void show_version(const LayoutFile& file) {
  // The format pads and cuts to five characters, so a new version fully covers the old one.
  print_at(kCaptionRow, kVersionColumn, Attr::normal, "Ver.%5.5s",
           blank_unprintable(file.contents().header.version));
}

void show_mode_caption(std::string_view mode, std::string_view command) {
  clear_caption();
  // The mode is right-aligned in nine columns, which keeps the slash in one place: Edit is printed
  // after five blanks, Section after two.
  print_at(kCaptionRow, kCaptionColumn, Attr::high, "%9s%s%s", mode, command.empty() ? "" : "/",
           command);
}

void show_cursor_place(LayoutPlace cursor) {
  print_at(kUpperSelectionRow, kCursorPlaceColumn, Attr::high, "%3d", cursor.line);
  print_at(kLowerSelectionRow, kCursorPlaceColumn, Attr::high, "%3d", cursor.column);
}

void redraw_layout(const Editor& editor, ItemView items) {
  const Viewport& view = editor.view;
  // The measures come from the section even when other items are shown, so one must be loaded.
  const SectionMeasures& measures = editor.section->measures;
  show_edge_columns(view.left_column());
  if (!is_blank(measures.format.description) && !is_blank(measures.section.description))
    show_descriptions(measures.format.description, measures.section.description);
  for (int row = 0; row < Viewport::kLines; ++row) {
    const std::string line = compose_layout_line(items, view.top_line() + row);
    // Columns count from 1 and the string from 0: a left column of 41 starts at index 40. The line
    // must reach that far, as substr throws beyond the end.
    print_text_at(kFirstLayoutRow + row, 0, Attr::high,
                  line.substr(view.left_column() - 1, Viewport::kColumns));
  }
  clear_prompt_rows();
}

}  // namespace korvo
