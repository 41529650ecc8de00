// The editor's screen.
#pragma once

#include "formedit/editor/editor.h"

namespace korvo {

inline constexpr Field kSectionField{.row = kLowerSelectionRow, .col = 40, .length = 2};

/// The standard screen with the labels of the selection.
void paint_editor_header();

/// The same with the loaded section's selection filled in.
void paint_editor_header(const Editor& editor);

void blank_selection();
void show_version(const LayoutFile& file);
void show_mode_caption(std::string_view mode, std::string_view command = {});

/// The cursor's line and column, in the header.
void show_cursor_place(LayoutPlace cursor);

/// Everything below the selection, with `items` in the window. Takes down any message.
void redraw_layout(const Editor& editor, ItemView items);

inline void redraw_layout(const Editor& editor) { redraw_layout(editor, editor.section->items()); }

}  // namespace korvo
