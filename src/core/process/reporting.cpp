/*
 * Passes messages on to the `Reporter`, at once or after work that they must not interrupt. The
 * displays made here go through `HeldMessages::show`, which queues them in the innermost hold if
 * there is one. Holds and replacements form chains through `outer_`, so they must be destroyed in
 * the reverse order of their creation.
 */
#include "core/process/reporting.h"

#include <tuple>
#include <utility>

#include "core/base/format.h"
#include "core/process/state.h"

namespace korvo {
namespace {

HeldMessages* innermost_hold = nullptr;
ReplacedMessage* innermost_replacement = nullptr;

}  // namespace

Reporter& reporter() {
  static Reporter instance;
  return instance;
}

Reported show_error(Location location, Result message, std::string_view insert) {
  if (message == Result::ok || common().message_shown) return {message};
  // The replacement is looked up now, while its scope still lives, and the insert is copied,
  // because the display may run much later.
  HeldMessages::show(
      [location, shown = ReplacedMessage::shown_for(message), text = std::string(insert)] {
        // Asked again because a message held before this one may have been shown in the meantime.
        if (!common().message_shown) reporter().show_message(location, shown, text);
      });
  return {message};
}

void show_news(Location location, Result message, std::string_view insert) {
  HeldMessages::show([location, message, text = std::string(insert)] {
    // Cleared only when the display runs; cleared earlier, it could be set again by a message
    // released just before.
    common().message_shown = false;
    std::ignore = show_error(location, message, text);
  });
}

void show_unknown_error(int operation, int error_number) {
  HeldMessages::show([=] {
    reporter().print_text_and_wait(format_to_buffer(
        "\nUnknown Error:Function Code:%d: errno:%d: doserrno:%d:\nTouch RTN:", operation,
        error_number, error_number));
  });
}

SilencedMessages::SilencedMessages() : was_shown_(std::exchange(common().message_shown, true)) {}
SilencedMessages::~SilencedMessages() { common().message_shown = was_shown_; }

ReplacedMessage::ReplacedMessage(Result message, Result instead)
    : outer_(std::exchange(innermost_replacement, this)), message_(message), instead_(instead) {}
ReplacedMessage::~ReplacedMessage() { innermost_replacement = outer_; }

// The innermost match wins and is not looked up again: with A replaced by B and B by C, A shows as
// B.
Result ReplacedMessage::shown_for(Result message) {
  for (const ReplacedMessage* each = innermost_replacement; each; each = each->outer_) {
    if (each->message_ == message) return each->instead_;
  }
  return message;
}

HeldMessages::HeldMessages() : outer_(std::exchange(innermost_hold, this)) {}
// Displays that were not released are dropped.
HeldMessages::~HeldMessages() { innermost_hold = outer_; }

void HeldMessages::release() {
  // The hold must be lifted first, or `show` would queue the displays here again. Under an outer
  // hold they move there and go on waiting.
  innermost_hold = outer_;
  for (auto& display : std::exchange(displays_, {})) show(std::move(display));
}

void HeldMessages::show(std::function<void()> display) {
  if (innermost_hold) {
    innermost_hold->displays_.push_back(std::move(display));
  } else {
    display();
  }
}

}  // namespace korvo
