// The terminal's line discipline, and the one way that bytes reach it. Without a terminal the mode
// is left alone and the bytes go wherever the standard output leads.
#pragma once

#include <string_view>

namespace korvo::host {

/// Makes input and output raw without dropping typed-ahead keys. The mode first found travels in
/// the environment, so that every later executable goes back to the same one.
void enter_raw_mode();

/// Goes back to the mode first found. Safe in a signal handler.
void restore_terminal_mode();

/// `restore_terminal_mode`, after which the next `enter_raw_mode` starts afresh.
void leave_raw_mode();

/// Bytes that a hung-up terminal refuses are dropped: the next read ends the session. Safe in a
/// signal handler.
void send_to_terminal(std::string_view bytes);

}  // namespace korvo::host
