#include "terminal/entry/field_editor.h"

#include <optional>

#include "terminal/calculator/calculator_window.h"
#include "terminal/entry/keys.h"
#include "terminal/entry/prompts.h"
#include "terminal/screen/output.h"
#include "terminal/screen/window_table.h"

namespace korvo {
namespace {

constexpr int kLookUpColumn = 17;
constexpr std::string_view kLookUpOffer = "F6=Look-Up";
constexpr int kModeColumn = 72;
constexpr int kModeInsetInWindow = 7;

/// An entry that begins so is a jump, and no value for the field.
bool is_jump(std::string_view text) { return text.starts_with(';') || text.starts_with('@'); }

class FieldEditor {
 public:
  FieldEditor(const Field& field, std::string& value) : field_(field), value_(value) {}

  FieldExit run() {
    if (field_.offers_look_up)
      print_text_at(kBottomRuleRow, kLookUpColumn, Attr::titles, kLookUpOffer);
    show_mode();
    start_over();
    for (;;) {
      move_cursor(field_.row, field_.col + std::min(cursor_, field_.length - 1));
      ensure_attribute(field_.attribute | Attr::entry);
      const KeyCode key = read_decoded_key();
      if (const auto exit = leave_by(key)) return *exit;
      edit(key);
    }
  }

 private:
  std::optional<FieldExit> leave_by(KeyCode key) {
    if (key == KeyCode::f1) return interrupt(FieldExit::help);
    if (key == KeyCode::f6 && field_.offers_look_up) return interrupt(FieldExit::look_up);
    if (key == KeyCode::tab && cursor_ == 0) return leave(FieldExit::back);
    if (key == KeyCode::up) {
      if (!is_jump(text_)) value_ = text_;
      return leave(FieldExit::back);
    }
    if (key != KeyCode::enter && key != KeyCode::down) return std::nullopt;

    const bool cuts = field_.enter_always_cuts || (!inserting_ && cursor_ > 0);
    if ((key == KeyCode::enter && cuts) || is_jump(text_)) text_.resize(cursor_);
    const bool passed_over = key == KeyCode::down && text_ == value_;
    value_ = text_;
    return leave(passed_over ? FieldExit::forward : FieldExit::accepted);
  }

  FieldExit interrupt(FieldExit exit) {
    if (field_.offers_look_up) value_ = text_;
    withdraw_look_up();
    return exit;
  }

  FieldExit leave(FieldExit exit) {
    if (common().message_shown && !is_popup_open()) clear_line(kMessageRow);
    common().message_shown = false;
    withdraw_look_up();
    print_at(field_.row, field_.col, field_.attribute, "%-*.*s", field_.length, field_.length,
             value_);
    return exit;
  }

  void edit(KeyCode key) {
    switch (key) {
      case KeyCode::left: cursor_ = std::max(cursor_ - 1, 0); break;
      case KeyCode::right: cursor_ = std::min(cursor_ + 1, length_); break;
      case KeyCode::backspace:
        if (cursor_ > 0) erase(--cursor_);
        break;
      case KeyCode::delete_character:
        if (cursor_ < length_) erase(cursor_);
        break;
      case KeyCode::f7: blank_to_end(); break;
      case KeyCode::f8: start_over(); break;
      case KeyCode::f9:
        inserting_ = !inserting_;
        show_mode();
        break;
      case KeyCode::control_c:
        if (cursor_ == 0) calculate();
        break;
      case KeyCode::control_z:
        if (cursor_ == 0) run_abort_menu(AbortMenu::on_screen);
        break;
      default:
        if (is_printable(character_of(key))) type(character_of(key));
    }
  }

  void type(char c) {
    if ((inserting_ ? length_ : cursor_) >= field_.length) return ring_bell();
    if (field_.upper_case) c = upper_case_char(c);
    if (inserting_) {
      text_.insert(cursor_, 1, c);
      text_.resize(++length_);
      show_text(cursor_, length_);
    } else {
      text_.replace(cursor_, 1, 1, c);
      length_ = std::max(length_, cursor_ + 1);
      show_text(cursor_, cursor_ + 1);
    }
    ++cursor_;
  }

  void erase(int position) {
    text_.erase(position, 1);
    text_.resize(--length_);
    show_text(position, length_);
    show_fill(length_, length_ + 1);
  }

  void blank_to_end() {
    text_.resize(cursor_);
    text_.resize(field_.length, ' ');
    show_fill(cursor_, field_.length);
  }

  void calculate() {
    if (const auto result = run_calculator(field_.length)) replace_text(*result);
  }

  void start_over() {
    replace_text(field_.starts_empty ? std::string_view() : value_);
    cursor_ = 0;
  }

  void replace_text(std::string_view text) {
    text_ = text.substr(0, field_.length);
    cursor_ = length_ = static_cast<int>(text_.size());
    show_text(0, length_);
    show_fill(length_, field_.length);
  }

  void show_text(int from, int to) const {
    print_text_at(field_.row, field_.col + from, field_.attribute | Attr::entry,
                  text_.substr(from, to - from));
  }

  void show_fill(int from, int to) const {
    if (from < to)
      print_at(field_.row, field_.col + from, Attr::entry, "%*r", to - from, field_fill());
  }

  void show_mode() const {
    const WindowEntry& window = window_table().current();
    print_text_at(is_popup_open() ? window.max_row : kBottomRuleRow,
                  is_popup_open() ? window.max_col - kModeInsetInWindow : kModeColumn, Attr::titles,
                  inserting_ ? "Ins" : "Chg");
  }

  void withdraw_look_up() const {
    if (!field_.offers_look_up) return;
    print_at(kBottomRuleRow, kLookUpColumn, Attr::titles, "%*r", kLookUpOffer.size(),
             horizontal_line());
  }

  const Field& field_;
  std::string& value_;
  std::string text_;
  int length_ = 0;  ///< How far the cursor may go. The blanks of F7 may lie beyond it.
  int cursor_ = 0;
  bool inserting_ = false;
};

}  // namespace

FieldExit edit_field(const Field& field, std::string& value) {
  return FieldEditor(field, value).run();
}

}  // namespace korvo
