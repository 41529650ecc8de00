/*
 * Prints the masters that have key parts, each followed by its key files, and collects the
 * masters' numbers as the choices the caller may accept. The names come from the company's file
 * dictionary, and the list fills one column before going on in the second.
 */
#include "filemaint/reorganize/master_list.h"

#include "core/dictionary/file_dictionary.h"
#include "core/file_names.h"
#include "core/process/reporting.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr int kFirstListRow = 6;
constexpr int kListRows = 12;
constexpr int kSecondColumn = 40;

/// A list too long for the screen starts over in the second column.
void print_list_line(int index, Attr flags, std::string_view text) {
  // Index 13 lands on row 6 + 1 = 7 in the second column; padding to 39 characters covers what
  // stood there.
  print_at(kFirstListRow + index % kListRows, index < kListRows ? 0 : kSecondColumn, flags, "%-39s",
           text);
}

}  // namespace

void clear_list_area() { clear_lines(kFirstListRow, kLastWorkRow); }

std::set<int> show_master_file_list(const CompanyId& id) {
  clear_list_area();
  OpenFile file;
  FileDictionary dictionary;
  if (auto result = open_file_dictionary(id, OpenMode::exclusive, file, dictionary);
      result != Result::ok) {
    show_error(result, file_dictionary_file(id).path());
    // With no numbers to accept, the file question is left with the choice of all files.
    return {};
  }
  print_at(kLastWorkRow, 0, Attr::high,
           "To Choose A Specific Key File Select The Master File Listed Directly Above It");

  std::set<int> masters;
  int line = 0;
  for (const FileDescription& master : dictionary.files) {
    if (!master.has_key_parts()) continue;
    masters.insert(master.number());
    print_list_line(line++, Attr::high,
                    format_to_buffer("%02d-%-30.30s", master.number(), master.record.description));
    for (const KeyFileEntry& entry : master.key_files()) {
      const FileDescription* key_file = dictionary.find(entry.file);
      // A key file that the dictionary lacks ends the list early; this master is already among the
      // numbers returned.
      if (!key_file) return masters;
      print_list_line(
          line++, Attr::normal,
          format_to_buffer("  %30.30s-Key:%02d", key_file->record.description, entry.file));
    }
  }
  return masters;
}

}  // namespace korvo
