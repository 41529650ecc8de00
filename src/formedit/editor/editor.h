// Change Report Format, UTIL11: one section of a print layout at a time.
#pragma once

#include <memory>

#include "formedit/dialogue/screen.h"
#include "formedit/file/layout_file.h"
#include "formedit/section/section.h"
#include "formedit/section/viewport.h"

namespace korvo {

void run_change_report_format();

struct Editor {
  CompanyId company;
  SectionId id;
  LayoutFile file;                         ///< Held as long as a section is loaded.
  std::unique_ptr<LayoutSection> section;  ///< Null while none is loaded.
  Viewport view;

  void unload() {
    section.reset();
    file.close();
  }
};

enum class EditorHelp {
  application = 1,
  company,
  program,
  format,
  section,
  insert,
  alter,
  remove,
  width,
  section_length,
  page_length,
  page_width,
  margin_or_label_length,
  labels_across,
  label_column,
  save,
  ruler,
  print_width,
  place,
};

constexpr HelpTopic topic_of(EditorHelp topic) {
  return help(kEditorProgram, static_cast<int>(topic));
}

// Section Mode. All but the first three need a loaded section.
void run_section_mode_menu(Editor& editor);

/// Leaves the layout file open. False when the user steps back out.
bool select_and_open_layout_file(Editor& editor);

/// Saves or drops a loaded section. False when it stays: the user stepped back, or did not save.
bool ask_save_edited_section(Editor& editor);

void edit_form_size(Editor& editor);
void print_section(const Editor& editor);

// Edit Mode.
void run_edit_mode_menu(Editor& editor);

/// Moves the cursor over `items` until Tab.
void run_place_mode(Editor& editor, ItemView items);

}  // namespace korvo
