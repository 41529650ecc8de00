// Section Mode: reading a section, and saving it.
#include <tuple>

#include "core/process/leaving.h"
#include "formedit/editor/window.h"
#include "formedit/file/commit.h"
#include "terminal/entry/select_line.h"

namespace korvo {
namespace {

constexpr std::string_view kMode = "Section";

void read_section(Editor& editor) {
  if (!ask_save_edited_section(editor)) return;
  clear_caption();
  blank_selection();
  clear_descriptions();
  clear_layout_rows();
  if (!select_and_open_layout_file(editor)) return;

  show_version(editor.file);
  editor.section = std::make_unique<LayoutSection>();
  if (auto result = editor.section->read(editor.file.contents(), editor.id); result != Result::ok) {
    editor.unload();
    show_error(result);
    return;
  }
  const Items items = editor.section->items();
  editor.view = Viewport(items.empty() ? 1 : items.front().line);
  redraw_layout(editor, items);
}

/// Returns only when nothing was saved: `ok` if the user declined.
Result save_section(Editor& editor) {
  if (!ask_are_you_sure()) return Result::ok;
  make_way_for_sort();
  const Result failure =
      commit_and_sort(editor.file, editor.section->saved_into(editor.file.contents()),
                      run_name(kUtilities, kEditorProgram));
  redraw_layout(editor);
  show_notice("The Section Was Not Saved.");
  return failure;
}

}  // namespace

void run_section_mode_menu(Editor& editor) {
  enum Choice { quit = kQuitChosen, read, form_size, save, print };
  static constexpr std::array<std::string_view, 4> kOptions{"Read", "Form Size", "Save", "Print"};
  for (;;) {
    show_mode_caption(kMode);
    const int choice = run_select_line(kOptions, SelectType::sub_selection);
    if (choice == quit) return;
    if (choice != read && !editor.section) {
      show_error(Result::invalid_entry);
      continue;
    }
    show_mode_caption(kMode, kOptions[choice - 1]);
    if (choice == read) read_section(editor);
    if (choice == form_size) edit_form_size(editor);
    if (choice == save) std::ignore = save_section(editor);  // The section stays either way.
    if (choice == print) print_section(editor);
  }
}

bool ask_save_edited_section(Editor& editor) {
  constexpr int kAnswerColumn = 41;
  if (!editor.section) return true;
  clear_prompt_rows();
  print_at(kPromptRow, 0, Attr::normal, "Do You Wish To Save This Edited Section?   (Y/N)");
  const auto answer = ask_letter(kPromptRow, kAnswerColumn, "YN", topic_of(EditorHelp::save));
  if (!answer) return false;

  clear_prompt_rows();
  if (answer == 'Y') {
    // A save that succeeds leaves the program. One that was declined at the question that follows
    // keeps the edits as surely as one that failed.
    show_mode_caption(kMode, "Save");
    std::ignore = save_section(editor);
    return false;
  }
  editor.unload();
  return true;
}

}  // namespace korvo
