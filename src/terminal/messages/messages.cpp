/*
 * Displays errors and notices for the reporter that the rest of the program calls. A message is
 * looked up in the cache or else in the message file, then shown as console text, in a window or
 * on the message row, depending on the station, the message and whether a pop-up is open. A fatal
 * message then leaves for the module menu. The functions share the `message_shown` flag, which
 * tells that a message stands on the screen.
 */
#include "terminal/messages/messages.h"

#include <map>
#include <utility>

#include "core/file_names.h"
#include "core/process/switching.h"
#include "core/records/record_file.h"
#include "terminal/entry/keys.h"
#include "terminal/entry/prompts.h"
#include "terminal/messages/message_window.h"
#include "terminal/screen/output.h"
#include "terminal/screen/window_table.h"

namespace korvo {
namespace {

// Message numbers serve directly as record numbers in the message file.
constexpr std::array kPreloadedMessages = {62, 132, 148, 149};

constexpr std::array<std::string_view, 7> kMissingTextExplanation = {
    "Unable To Display Error Description",
    "Error messages will not display if the UTMESSAG.DAT file is",
    "not available (file is missing or located in the wrong",
    "directory) or if it cannot be opened because the number of",
    "files that may be opened at one time is at the limit. In the",
    "latter case only, error messages may be printed in Utilities",
    "Program 5, Specify File Sizes.",
};

struct Message {
  Location location;
  int number;
  char type = MessageRecord::kRecoverable;
  // Stays false for a cached message, which then gets a window only over an open pop-up.
  bool wants_window = false;
  std::vector<std::string> lines{};  ///< The text as stored, then its explanation.
};

std::map<int, MessageRecord> message_cache;

/// Failures are not reported: this is how they would be.
bool read_message(Message& message) {
  if (const auto cached = message_cache.find(message.number); cached != message_cache.end()) {
    message.type = cached->second.type;
    // Only the message's own text comes from the cache, without the explanation that further
    // records may hold.
    message.lines = {std::string(cached->second.text)};
    return true;
  }
  OpenFile file;
  FileHeader header;
  MessageRecord record;
  // Record 0 is the header, so a message number must lie between 1 and the highest record in use
  // before it is read.
  if (open_record_file(message_file(), OpenMode::shared, file) != Result::ok ||
      read_record(header, 0, file) != Result::ok || message.number < 1 ||
      message.number > header.highest_used ||
      read_record(record, message.number, file) != Result::ok) {
    return false;
  }
  message.type = record.type;
  message.wants_window = record.display == MessageRecord::kWindow;
  // `message_line` takes the first line, so there must be one even for a count of 0. If the chain
  // of explanations breaks off early, the remaining lines stay empty.
  message.lines.resize(std::max<size_t>(record.line_count, 1));
  for (std::string& line : message.lines) {
    line = record.text.view();
    // The number of lines bounds the walk, so a chain that leads back to itself still ends.
    const int32_t next = record.next_explanation;
    if (next <= 0 || read_record(record, next, file) != Result::ok) break;
  }
  return true;
}

std::string message_line(const Message& message) {
  return format_to_buffer("%s%02d:%5s:%d/%d%c-%-58.58s", identity().application,
                          common().program_number, identity().version, message.location,
                          message.number, message.type, message.lines.front());
}

void show_on_message_row(const Message& message) {
  print_at(clear_line(kMessageRow), 0, Attr::error, "\a%s", message_line(message));
}

/// The text with the insert in place. An insert of several lines takes a line of the window each.
std::vector<std::string> with_insert(const std::vector<std::string>& text,
                                     std::string_view insert) {
  std::vector<std::string> lines;
  for (std::string line : text) {
    const size_t at = line.find("%s");
    if (at == std::string::npos) {
      lines.push_back(std::move(line));
      continue;
    }
    size_t end = insert.find('\n');
    // "Cannot open %s now" with the insert "A\nB" gives "Cannot open A now" and then "B". Only the
    // first "%s" of a line is replaced.
    lines.push_back(line.replace(at, 2, insert.substr(0, end)));
    while (end != std::string_view::npos) {
      const size_t start = end + 1;
      end = insert.find('\n', start);
      // For the last part `end` is npos, and the huge length makes `substr` take all that is left.
      lines.emplace_back(insert.substr(start, end - start));
    }
  }
  return lines;
}

/// False when the heap has no room for it.
bool show_in_window(const Message& message, std::string_view insert) {
  const std::vector<std::string> text = with_insert(message.lines, insert);
  // The two extra lines are the rule and the message number. The latter begins with "Message", by
  // which the window knows to keep both on every page.
  const auto block = HeapBlock::try_allocate((text.size() + 2) * sizeof(WindowLine));
  if (!block) return false;

  const std::span lines = block.as_array<WindowLine>();
  auto line = std::ranges::copy(text, lines.begin()).out;
  *line++ = repeat_char(horizontal_line(), WindowLine::kCapacity);
  *line = format_to_buffer("Message Number:%3d/%3d%c:   Program:%s%02d:    Version:%s:",
                           message.location, message.number, message.type, identity().application,
                           common().program_number, identity().version);
  ring_bell();
  // A key typed before the window came up would otherwise close it unread.
  discard_typed_keys();
  show_message_window(lines, Attr::error);
  return true;
}

void display_error_without_text(Message& message) {
  // The explanation replaces the text, so its first line is what the message row shows if the
  // window finds no memory.
  message.lines.assign(kMissingTextExplanation.begin(), kMissingTextExplanation.end());
  common().message_shown = show_in_window(message, {});
  if (!common().message_shown) show_on_message_row(message);
}

void display_error_message(const Message& message, std::string_view insert) {
  if (!common().station_defined) {
    print_to_screen("\n\a%s\nPress Press RTN To Continue:", message_line(message));
    // The window is tried only if the message asks for one or a pop-up is open. If memory is
    // short, the message still gets its row.
    read_key();
  } else if (!(message.wants_window || is_popup_open()) || !show_in_window(message, insert)) {
    show_on_message_row(message);
  }
  common().message_shown = true;
}

void show_message(Location location, Result result, std::string_view insert) {
  Message message{location, number_of(result)};
  // Returns before the test for a fatal message, so an error whose text cannot be read goes back
  // to the caller.
  if (!read_message(message)) return display_error_without_text(message);
  display_error_message(message, insert);
  if (message.type == MessageRecord::kFatal) goto_module_menu();
}

void print_text_and_wait(std::string_view text) {
  print_console_text(text);
  read_key();
}

void show_last_words(std::string_view text) {
  if (!common().station_defined) return print_to_screen("\n%s\n", text);
  release_window_buffers();
  show_notice(text);
}

void show_line_and_wait(std::string_view text) {
  show_notice(text);
  wait_for_return_key();
}

}  // namespace

Reporter screen_reporter() {
  // The order must follow the members of `Reporter`. The last three functions have the same
  // signature, so the compiler would not notice a swap.
  return {show_message, print_console_text, print_text_and_wait, show_last_words,
          show_line_and_wait};
}

void load_message_cache() {
  static bool loaded = false;
  OpenFile file;
  // Marked as loaded before the file is opened, so a failure is not tried again. Messages missing
  // from the cache are then read from the file when needed.
  if (std::exchange(loaded, true)) return;
  if (open_record_file(message_file(), OpenMode::shared, file) != Result::ok) return;
  for (const int number : kPreloadedMessages) {
    MessageRecord record;
    if (read_record(record, number, file) != Result::ok) return;
    message_cache[number] = record;
  }
}

void goto_module_menu() {
  goto_program(identity().application == kMainProgram ? "MAINMENU" : "P00");
}

}  // namespace korvo
