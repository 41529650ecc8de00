/*
 * Prints the master files that have a path code, two rows for each, with the folder under the
 * description. The frame is painted once; after that show_data_location_list rewrites the rows
 * from a given place and returns the place where it stopped. Nothing is remembered here, so the
 * caller passes that place in again to get the next files.
 */
#include "compsetup/location/location_list.h"

#include "core/dictionary/path_table.h"
#include "core/folders.h"
#include "terminal/screen/frame.h"

namespace korvo {
namespace {

constexpr int kRuleRow = 8;
constexpr int kHeadingRow = 9;
constexpr int kFirstRow = 10;
constexpr int kLastRow = 19;
constexpr int kRowsPerFile = 2;
constexpr int kNameColumn = 12;
constexpr int kDescriptionColumn = 25;

struct ListEntry {
  std::string number{};
  std::string name{};
  std::string description{};
  std::string folder{};
};

bool is_listed(const FileDescription& file) {
  return file.record.is_master() && file.record.path_code != 0;
}

ListEntry entry_of(const CompanyId& id, const FileDescription& file) {
  std::string folder;
  // An unreadable path does not stop the list; the text takes the place of the folder.
  if (read_path_table_entry(file.record.path_code, folder) != Result::ok) folder = "Not Assigned";
  const FileName name = file.number() == kWorkFolderFile ? console_work_file(id.application)
                                                         : data_file(id, file.number());
  return {std::to_string(file.number()), name.name, std::string(file.record.description), folder};
}

// The texts are padded to fixed widths, so an empty entry wipes out what the rows showed before.
void show_entry(int row, const ListEntry& entry) {
  print_at(row, 0, Attr::high, "%11s", entry.number);
  print_at(row, kNameColumn, Attr::high, "%-12s", entry.name);
  print_at(row, kDescriptionColumn, Attr::high, "%-30s", entry.description);
  print_at(row + 1, kDescriptionColumn, Attr::high, "%-*s", kLongestFolder, entry.folder);
}

}  // namespace

void paint_data_location_list() {
  const char bar = vertical_line();
  draw_rule(kRuleRow);
  print_at(kHeadingRow, 0, Attr::normal,
           "File Number%cFile Name   %cFile Description/Drive Assignments", bar, bar);
  // The first bar stands in column 11, twelve blanks fill 12 to 23, and the second bar lands in
  // 24, just before the description.
  for (int row = kFirstRow; row <= kLastRow; ++row)
    print_at(row, kNameColumn - 1, Attr::normal, "%c%12r%c", bar, ' ', bar);
}

size_t show_data_location_list(const CompanyId& id, const FileDictionary& dictionary,
                               size_t position) {
  const std::span files(dictionary.files);
  // The last call may have returned files.size(), and a larger offset would be outside what
  // subspan allows, hence the min.
  if (std::ranges::none_of(files.subspan(std::min(position, files.size())), is_listed))
    position = 0;
  // With seven listed files the first call shows five, the second two and three blank entries, and
  // the third starts at the top again.
  for (int row = kFirstRow; row <= kLastRow; row += kRowsPerFile) {
    while (position < files.size() && !is_listed(files[position])) ++position;
    show_entry(row, position < files.size() ? entry_of(id, files[position++]) : ListEntry{});
  }
  return position;
}

}  // namespace korvo
