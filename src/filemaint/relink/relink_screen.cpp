/*
 * Paints the relink program's screens: the selection labels, a list of detail files with their
 * masters, and a panel that follows one pass over a file. The list joins the link table's rows
 * with names from the company's file dictionary. The panel is handed out as callbacks that share
 * one state, so a pass has to be announced before its records are: the announcement sets the total
 * from which the bar's fraction is worked out.
 */
#include "filemaint/relink/relink_screen.h"

#include <memory>

#include "core/dictionary/file_dictionary.h"
#include "core/file_names.h"
#include "filemaint/relink/link_table.h"
#include "runtime/selection.h"
#include "terminal/entry/prompts.h"
#include "terminal/screen/frame.h"

namespace korvo {
namespace {

constexpr int kListTitleRow = 5;
constexpr int kFirstListRow = 7;
constexpr int kListRows = 12;
constexpr int kListColumnWidth = 40;
constexpr int kMasterIndent = 4;

constexpr int kPanelTop = 10;
constexpr int kPanelTitleRow = 11;
constexpr int kTotalRow = 13;
constexpr int kRecordRow = 17;
constexpr int kPanelBottom = 19;
constexpr int kPanelMargin = 2;
constexpr int kRecordColumn = 18;
constexpr int kBarRow = 15;

void print_links(LinkRows rows, const FileDictionary& dictionary) {
  const auto name_of = [&](int file) -> std::string_view {
    const FileDescription* described = dictionary.find(file);
    return described ? described->record.description.view() : "Name Not Found";
  };
  int line = 0;
  const auto print_line = [&](int indent, std::string_view text) {
    print_text_at(kFirstListRow + line % kListRows, line / kListRows * kListColumnWidth + indent,
                  Attr::high, text);
    ++line;
  };
  int master = 0;
  for (const LinkRow& row : rows) {
    if (row.link_number == 1) {
      print_line(0, format_to_buffer("%2d-%-30.30s", row.detail_file, name_of(row.detail_file)));
      // Forgotten here so that a detail file prints its first master even when the file above it
      // ended with the same one.
      master = 0;
    }
    // The exchange stores the new master before it is printed, and neighbouring links to the same
    // master print it once.
    if (std::exchange(master, row.master_file) != row.master_file)
      print_line(kMasterIndent, format_to_buffer("%-30.30s (%2d)", name_of(master), master));
  }
}

void begin_pass(std::string_view title, std::string_view label, int32_t total) {
  clear_lines(kFirstListRow, kDetailFileRow);
  draw_box(kPanelTop, kPanelBottom, kScreenColumns - 1, Attr::normal);
  print_centred(kPanelTitleRow, Attr::high, title);
  print_at(kTotalRow, kPanelMargin, Attr::normal, "%s File Total Records : %ld", label, total);
  print_at(kRecordRow, kPanelMargin, Attr::normal, "Record Number :");
  show_console_output();
}

}  // namespace

void draw_relink_screen() {
  paint_screen();
  paint_selection_labels();
  print_at(kApplicationRow, kSelectionColumn, Attr::normal,
           "     ('ALL' = All Modules for below Company)");
  print_at(kCompanyRow, kSelectionColumn, Attr::normal, "   ('00' = All Companies)");
}

Result show_link_list(const CompanyId& id) {
  print_at(kListTitleRow, 0, Attr::normal, "Detail Files");
  print_at(kListTitleRow + 1, 0, Attr::normal, "%79r", horizontal_line());
  print_at(kDetailFileRow, 0, Attr::normal, "Detail File No. %c   ('A' = All Files)",
           vertical_line());

  common().message_shown = false;
  OpenFile file;
  FileDictionary dictionary;
  const Result result = open_file_dictionary(id, OpenMode::exclusive, file, dictionary);
  // The descriptions have been read by now, so the file that was opened exclusively is not held
  // while the list is drawn.
  file.reset();
  if (result == Result::ok) print_links(find_link_rows(id.application), dictionary);
  return show_error(result, file_dictionary_file(id).name);
}

void clear_link_list() { clear_lines(kListTitleRow, kDetailFileRow); }

RelinkProgress progress_panel() {
  struct Panel {
    ProgressBar bar{kBarRow};
    int32_t total = 0;
  };
  // The callbacks outlive this call, so those that need the panel each hold a share of it.
  const auto panel = std::make_shared<Panel>();
  return {
      .on_pass =
          [panel](std::string_view title, std::string_view label, int32_t total) {
            *panel = {.total = total};
            begin_pass(title, label, total);
          },
      .on_reach =
          [panel](int32_t record) {
            // About a hundred updates a pass: with 2500 records the step is 25, and below 200 it
            // is 1, which also keeps the remainder from dividing by zero.
            const int32_t step = std::max(panel->total / 100, 1);
            if (record % step != 0) return;
            panel->bar.show(static_cast<double>(record) / panel->total);
            print_at(kRecordRow, kRecordColumn, Attr::high, "%ld", record);
            flush_console_output();
          },
      .on_pass_end = [] { clear_lines(kPanelTop, kPanelBottom); },
      .on_unknown_type =
          [](FieldType type) { show_fatal_message(format_to_buffer("unknown type :%d:", type)); },
  };
}

}  // namespace korvo
