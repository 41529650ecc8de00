// Edit Mode: the commands that change the loaded section in memory.
#include "formedit/dialogue/entries.h"
#include "formedit/editor/window.h"
#include "formedit/section/block.h"
#include "formedit/section/editing.h"
#include "terminal/entry/select_line.h"

namespace korvo {
namespace {

constexpr std::string_view kMode = "Edit";
constexpr int kTextColumn = 16;
// Columns 30 to 32 lie in the gap of five blanks that the prompt leaves before its bracket. Upper
// case lets a typed l count as L.
constexpr Field kDeleteCountField{.row = kPromptRow, .col = 30, .length = 3, .upper_case = true};
constexpr Field kNewWidthField{.row = kPromptRow, .col = 31, .length = 3};

/// Makes the draft the section, unless the command or the section refuses it.
void conclude(Editor& editor, Draft draft, Result result = Result::ok) {
  // A failed edit skips adopt: its draft is dropped on return and the section stays as it was.
  if (result == Result::ok) result = editor.section->adopt(std::move(draft));
  // Drawing comes before the message, because redraw_layout takes down any message on the screen.
  redraw_layout(editor);
  show_error(result);
}

void refuse(Result message) {
  clear_prompt_rows();
  show_error(message);
}

// Gives nothing when the user steps back, which callers tell apart from an empty text.
std::optional<std::string> ask_text(std::string_view prompt, int length, std::string preset,
                                    EditorHelp topic) {
  print_text_at(clear_line(kPromptRow), 0, Attr::normal, prompt);
  auto text = ask_entry({.row = kPromptRow, .col = kTextColumn, .length = length},
                        std::move(preset), topic_of(topic));
  clear_prompt_rows();
  return text;
}

void insert_text_or_line(Editor& editor, Draft draft, LayoutPlace cursor) {
  // The enumerators follow the order of the options below, so they hold only while kQuitChosen is
  // one less than the first option's number.
  enum Choice { quit = kQuitChosen, text_choice, line_choice };
  for (;;) {
    clear_prompt_rows();
    const int choice = run_select_line({"Text", "Line"}, SelectType::sub_selection);
    if (choice == quit) return clear_prompt_rows();
    if (choice == line_choice) {
      // The result is taken in a statement of its own. Inside the call to conclude, the draft
      // could be moved from before insert_line had changed it.
      const Result result = insert_line(draft, cursor.line);
      return conclude(editor, std::move(draft), result);
    }
    const int room = room_to_insert(draft.items, cursor);
    if (room < 1) return refuse(Result::no_room_to_insert);
    const auto text = ask_text("Text To Insert", room, "", EditorHelp::insert);
    if (!text) return;
    // An empty text goes back to the choice of Text or Line, while stepping back ends the command.
    if (text->empty()) continue;
    insert_text(draft, cursor, *text);
    return conclude(editor, std::move(draft));
  }
}

void replace_text(Editor& editor, Draft draft, LayoutPlace cursor) {
  const std::string old = text_to_alter(draft.items, cursor);
  if (old.empty()) return refuse(Result::no_text_to_alter);
  // The old text is both the preset and the measure of the field, so the new text cannot be longer
  // than what it overwrites.
  const auto text =
      ask_text("Text To Replace", static_cast<int>(old.size()), old, EditorHelp::alter);
  if (!text || text->empty()) return;
  overwrite_text(draft, cursor, *text);
  conclude(editor, std::move(draft));
}

void delete_characters_or_line(Editor& editor, Draft draft, LayoutPlace cursor) {
  const int room = room_to_delete(draft.items, cursor);
  print_at(clear_line(kPromptRow), 0, Attr::normal,
           "How Many Characters To Delete     (0 - %d, L=Line)", room);
  while (const auto entry = ask_entry(kDeleteCountField, "", topic_of(EditorHelp::remove))) {
    // What is no number becomes -1 and fails the range test below. L does so too, which is why it
    // is looked for first.
    const int count = entered_number(*entry).value_or(-1);
    if (trim(*entry) == "L") {
      // A refused line deletion is shown and the question is asked again; the command does not
      // end.
      if (show_error(delete_line(draft, cursor.line)) == Result::ok)
        return conclude(editor, std::move(draft));
    } else if (room < 1 || count < 0 || count > room) {
      show_error(Result::invalid_entry);
    } else {
      delete_characters(draft, cursor, count);
      return conclude(editor, std::move(draft));
    }
  }
  clear_prompt_rows();
}

void change_field_width(Editor& editor, Draft draft, LayoutPlace cursor) {
  // Points into the draft's items, so setting the width through it changes the draft. It must not
  // be used once the draft has been moved.
  LayoutItem* field = field_at(draft.items, cursor);
  if (!field) return refuse(Result::no_field_here);
  print_at(clear_line(kPromptRow), 0, Attr::normal, "Current Width  %3d  New Width      (0-%d)",
           field->width, room_to_widen(draft.items, *field));
  while (const auto entry = ask_entry(kNewWidthField, "", topic_of(EditorHelp::width))) {
    // A blank entry stands for the current width, which is printed in the field to show what was
    // taken.
    if (is_blank(*entry)) print_at(kPromptRow, kNewWidthField.col, Attr::high, "%d", field->width);
    const int width = entered_number(*entry, field->width).value_or(-1);
    if (is_valid_width(draft.items, *field, width)) {
      field->width = width;
      return conclude(editor, std::move(draft));
    }
    show_error(Result::invalid_entry);
  }
  clear_prompt_rows();
}

// The answer comes back through editor.view: Place mode moves the cursor there, and Tab leaves it
// on the corner.
LayoutPlace ask_corner(Editor& editor, ItemView items, std::string_view prompt) {
  print_text_at(clear_line(kPromptRow), 0, Attr::high, prompt);
  run_place_mode(editor, items);
  clear_prompt_rows();
  return editor.view.cursor();
}

// The cursor's place when the command was chosen is the first corner, and Place mode is run twice
// for the other two places. The second run shows block.rest instead of the draft's items.
template <BlockMode kBlockMode>
void copy_or_move_block(Editor& editor, Draft draft, LayoutPlace start) {
  const LayoutPlace end =
      ask_corner(editor, draft.items, "Position Cursor At End Of Block. Press TAB When Finished");
  const Block block = take_block(draft.items, Rectangle::between(start, end), kBlockMode);
  const LayoutPlace corner =
      ask_corner(editor, block.rest, "Position Cursor To New Upper Left. Press TAB When Finished.");
  const Result result = place_block(block, corner, draft.items);
  conclude(editor, std::move(draft), result);
}

// Each command owns the draft it is given, so it can give up at any point by returning, without
// undoing anything.
struct Command {
  std::string_view name;
  void (*run)(Editor&, Draft, LayoutPlace cursor);
};

/// Each ends in Place mode, which is all that the first does.
constexpr std::array<Command, 7> kCommands{{
    {"Place", nullptr},
    {"Insert", insert_text_or_line},
    {"Alter", replace_text},
    {"Delete", delete_characters_or_line},
    {"Width", change_field_width},
    {"Copy", copy_or_move_block<BlockMode::copy>},
    {"Move", copy_or_move_block<BlockMode::move>},
}};

}  // namespace

// Needs a loaded section, since editor.section is used without a test.
void run_edit_mode_menu(Editor& editor) {
  std::array<std::string_view, kCommands.size()> options;
  std::ranges::transform(kCommands, options.begin(), &Command::name);
  for (;;) {
    show_mode_caption(kMode);
    const int choice = run_select_line(options, SelectType::sub_selection);
    if (choice == kQuitChosen) return dismiss_message();
    // Choices count from 1 and the table from 0: choice 3, Alter, is kCommands[2]. Place has no
    // function and goes straight on to Place mode.
    if (const Command& command = kCommands[choice - 1]; command.run) {
      show_mode_caption(kMode, command.name);
      command.run(editor, editor.section->draft(), editor.view.cursor());
    }
    // Place mode follows a refused or abandoned command as well, over whatever the section now
    // holds.
    show_mode_caption(kMode, kCommands.front().name);
    run_place_mode(editor, editor.section->items());
  }
}

}  // namespace korvo
