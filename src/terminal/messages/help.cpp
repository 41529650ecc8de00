/*
 * Looks up a help topic by its key in a sorted record file, copies its lines into a heap block and
 * shows them in the message window. The search finds the topic's first record, and the following
 * records supply the rest of the text. A file that cannot be opened is reported, while a topic
 * that is not found shows nothing. With QHELP set, no file is touched and a box shows the key
 * instead.
 */
#include "terminal/messages/help.h"

#include "core/file_names.h"
#include "core/process/reporting.h"
#include "core/records/search.h"
#include "terminal/entry/keys.h"
#include "terminal/messages/message_window.h"
#include "terminal/screen/output.h"
#include "terminal/screen/popup.h"

namespace korvo {
namespace {

bool help_keys_need_escape = false;

void show_help_key(const HelpTopic& topic, std::string_view application) {
  constexpr int kTop = 8, kLeft = 10, kHeight = 7, kWidth = 60;
  if (!open_popup_window(kTop, kLeft, kHeight, kWidth, Attr::help)) return;
  print_at(1, 1, Attr::help, "Help for application:%s:", application);
  print_at(2, 1, Attr::help, "         Program:%d:", topic.program);
  print_at(3, 1, Attr::help, "         Section:%d:", topic.section);
  print_at(4, 1, Attr::help, "   Data or Value:%c:", topic.letter);
  print_at(5, 1, Attr::help, "     Data Number:%d:", topic.number);
  print_at(6, 1, Attr::help, "Press Any Key");
  // Without the flag the first key ends the loop, whichever it is. With it, keys are read and
  // dropped until Escape.
  while (read_key_at(kHeight - 1, kWidth - 1) != KeyCode::escape && help_keys_need_escape) {
  }
  close_popup_window();
}

HelpKey key_of(const HelpTopic& topic) {
  // The search takes the key as bytes, so the topic's numbers are narrowed to the key's field
  // widths. Program and section keep their low 8 bits: 256 would become 0.
  return {.program = static_cast<uint8_t>(topic.program),
          .section = static_cast<uint8_t>(topic.section),
          .letter = topic.letter,
          .number = static_cast<int16_t>(topic.number)};
}

/// Empty when there is nothing to show. Lines that cannot be read stay blank.
HeapBlock read_topic(const HelpTopic& topic, const FileName& name) {
  OpenFile file;
  FileHeader header;
  if (show_error(open_record_file(name, OpenMode::shared, file), name.name) != Result::ok)
    return {};
  if (read_file_header(header, file) != Result::ok) return {};

  const HelpKey key = key_of(topic);
  HelpRecord record;
  const Found found = search_sorted_records(
      {.slot = file, .high = header.highest_used, .key = bytes_of(key)}, bytes_of(record));
  if (!found) return {};

  // At least one line is allocated, even for a count of 0. The count is used before the loop below
  // reads other records into `record`.
  auto block = HeapBlock::try_allocate(std::max<size_t>(record.line_count, 1) * sizeof(WindowLine));
  if (!block) show_error(Location::help, Result::out_of_memory, name.name);
  int32_t number = found.record;
  for (WindowLine& line : block.as_array<WindowLine>()) {
    // Past the last line come the free record and the end record, which are no text.
    if (number > header.highest_used || read_record(record, number++, file) != Result::ok) break;
    line = record.text.view();
  }
  return block;
}

}  // namespace

void show_help(const HelpTopic& topic, std::string_view application) {
  if (host::environment("QHELP")) return show_help_key(topic, application);

  // A topic is shared only if program, section and number are all 0. 'Y' therefore comes from the
  // utilities' file, but the select line's topic of program 12 has section 12 and comes from the
  // application's. 'O' has the shared form, yet is taken from the application's file.
  const bool is_shared = topic == shared_help(topic.letter) && topic.letter != 'O';
  if (const HeapBlock lines = read_topic(topic, help_file(is_shared ? kUtilities : application))) {
    // Without the offer, F1 closes the standard keys window instead of opening a second one over
    // it.
    show_message_window(lines.as_array<WindowLine>(), Attr::help,
                        topic == kStandardKeysHelp ? KeysOffer::none : KeysOffer::standard_keys);
  }
}

void show_help(const HelpTopic& topic) { show_help(topic, identity().application); }

void close_help_keys_by_escape_only() { help_keys_need_escape = true; }

}  // namespace korvo
