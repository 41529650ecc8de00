// The standard questions.
#pragma once

#include <optional>

#include "core/base/result.h"
#include "terminal/entry/field_editor.h"
#include "terminal/messages/help.h"

namespace korvo {

inline constexpr std::string_view kReturnPrompt = "Please Enter RTN To Continue:";

/// `edit_field` until it is left by something other than F1, which shows `topic`.
FieldExit ask_field(const Field& field, std::string& value, const HelpTopic& topic);

/// A one-letter field, asked until it holds one of `letters`; anything else is an invalid entry.
/// Nothing when the user steps back.
std::optional<char> ask_letter(int row, int col, std::string_view letters, const HelpTopic& topic,
                               std::string_view preset = {}, Location location = Location::program);

bool ask_are_you_sure();

/// Also takes down the message that stands.
void wait_for_return_key();

/// Clears the message row, so that the next failure can be shown.
void dismiss_message();

/// `text` on the message row, in high intensity, where it stands like a message.
void show_notice(std::string_view text);

/// On row 0, until the return key.
void show_fatal_message(std::string_view text);

enum class AbortMenu { on_screen, console_text };

/// Returns only when the user resumes.
void run_abort_menu(AbortMenu form);

/// The pause in long work: true to abort it, false to go on.
bool ask_continue_or_abort();

}  // namespace korvo
