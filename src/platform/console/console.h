// The station's terminal: raw while the system runs, and as it was found afterwards.
//
// The console starts as a terminal station, whose bytes pass both ways untouched. `use_pc_console`
// turns it into a PC: output is then the cell grid of video.h, and the host's keys arrive as a PC
// keyboard's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvo::host {

/// Makes the terminal raw and takes over the signals (signals.h). After a hand-over the terminal
/// is raw already, and the state to go back to is the one that the first executable found.
void attach_console();

/// Shows what is pending and gives the terminal back as it was found.
void detach_console();

/// Shows what is pending and leaves the terminal raw for the executable that is about to replace
/// this one, so that keys typed meanwhile are neither lost nor echoed. The console is a terminal
/// station again afterwards.
void prepare_console_hand_over();

enum class Adapter { monochrome, colour };

void use_pc_console(Adapter adapter);
void use_terminal_station();
bool is_pc_console();

/// Queues bytes for a terminal station.
void write_console(std::string_view bytes);

/// Sends everything pending, in one write.
void show_console();

/// `show_console` once the oldest pending output has waited long enough to be missed. It costs
/// next to nothing when nothing is pending, so long work may call it freely.
void show_console_if_due();

/// Shows what is pending and waits for one key byte. Nothing means that the session is over: the
/// input ended or the process was asked to end, and `ending_signal` says which.
std::optional<std::uint8_t> read_console();

/// Whether `read_console` would return at once.
bool console_key_waiting();

}  // namespace korvo::host
