// Place mode: single keys move the cursor over the layout.
#include "formedit/editor/window.h"
#include "terminal/entry/keys.h"

namespace korvo {
namespace {

constexpr int kControlKeys = 32;

// The remainder gives the ASCII control code: J is 74, and 74 % 32 = 10, which is Ctrl-J.
constexpr KeyCode control(char letter) { return static_cast<KeyCode>(letter % kControlKeys); }

struct KeyBinding {
  KeyCode key;
  Motion motion;
};

// Looked up with folded keys, so letters are listed only as control keys. The asterisk is bound to
// no motion, which accepts it without a bell.
constexpr KeyBinding kKeys[] = {
    {KeyCode::enter, Motion::next_line},
    {control('J'), Motion::next_line},
    {control('Q'), Motion::first_line},
    {control('Z'), Motion::last_line},
    {control('L'), Motion::line_end},
    {control('B'), Motion::line_start},
    {control('A'), Motion::previous_item},
    {control('F'), Motion::next_item},
    {control('S'), Motion::left},
    {KeyCode::left, Motion::left},
    {control('H'), Motion::left},
    {KeyCode::backspace, Motion::left},  // What most stations make of Ctrl-H.
    {control('X'), Motion::down},
    {KeyCode::down, Motion::down},
    {control('E'), Motion::up},
    {KeyCode::up, Motion::up},
    {control('D'), Motion::right},
    {KeyCode::right, Motion::right},
    {key_of(' '), Motion::right},
    {control('T'), Motion::window_top},
    {control('P'), Motion::window_bottom},
    {control('O'), Motion::next_window},
    {key_of('*'), Motion::none},
    {control('U'), Motion::previous_window},
};

/// A letter acts as its control key.
KeyCode folded(KeyCode key) {
  const int code = static_cast<int>(key);
  // Lower case is tested first, because its codes lie above '@' as well. j is 106 - 96 = 10 and J
  // is 74 - 64 = 10, both the code of Ctrl-J.
  if (code > '`') return static_cast<KeyCode>(code - '`');
  return code > '@' ? static_cast<KeyCode>(code - '@') : key;
}

/// Nothing for Tab.
std::optional<Motion> read_place_mode_key(const Viewport& view) {
  for (;;) {
    const KeyCode key = folded(read_key_at(kFirstLayoutRow + view.cursor().line - view.top_line(),
                                           view.cursor().column - view.left_column()));
    const auto* binding = std::ranges::find(kKeys, key, &KeyBinding::key);
    if (binding != std::end(kKeys)) return binding->motion;
    if (key == KeyCode::tab) return std::nullopt;
    if (key == KeyCode::f1) {
      show_help(topic_of(EditorHelp::place));
    } else {
      ring_bell();
    }
  }
}

}  // namespace

// The items need not be the section's own: a block command passes what it wants shown. The cursor
// left in editor.view is the outcome.
void run_place_mode(Editor& editor, ItemView items) {
  for (;;) {
    show_cursor_place(editor.view.cursor());
    const auto motion = read_place_mode_key(editor.view);
    if (!motion) return;
    if (editor.view.move(*motion, items)) redraw_layout(editor, items);
  }
}

}  // namespace korvo
