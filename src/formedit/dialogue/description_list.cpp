/*
 * Lists the formats of a program or the sections of a format in up to four columns a page. Both
 * entry points narrow the records by key and pass a ListKind to list_headers, which picks out the
 * headers, places them by index and waits for the return key after each page.
 */
#include "formedit/dialogue/description_list.h"

#include "formedit/dialogue/screen.h"

namespace korvo {
namespace {

constexpr int kFirstEntryRow = kFirstLayoutRow + 2;
constexpr int kEntriesInColumn = kLastWorkRow - kFirstEntryRow + 1;
constexpr int kColumnStep = 25;
constexpr int kEntriesOnPage = 4 * kEntriesInColumn;
constexpr int kDividerOffset = 7;

struct ListKind {
  std::string_view caption;
  bool (*is_listed)(const LayoutRecord&);
  uint8_t LayoutKey::*number;
};

// Each caption is seven characters wide, so the divider that follows it in the heading lands at
// kDividerOffset.
constexpr ListKind kFormats{"Format ", is_format_header, &LayoutKey::format};
constexpr ListKind kSections{"Section", is_section_header, &LayoutKey::section};

/// The fourth column has room for its numbers only.
void print_clipped(int row, int col, Attr flags, std::string_view text) {
  // Without the test, a col past the edge would make the length negative, which substr would take
  // as a huge count.
  if (col < kScreenColumns) print_text_at(row, col, flags, text.substr(0, kScreenColumns - col));
}

void show_heading(int col, std::string_view caption, ListStyle style) {
  const bool ruled = style == ListStyle::ruled;
  print_clipped(kFirstLayoutRow, col, Attr::normal,
                format_to_buffer("%s%cDescription    ", caption, ruled ? vertical_line() : ' '));
  print_clipped(kFirstLayoutRow + 1, col, Attr::normal,
                format_to_buffer("%7r%c%15r", horizontal_line(),
                                 ruled ? vertical_line() : horizontal_line(), horizontal_line()));
}

void show_entry(int index, const LayoutRecord& header, const ListKind& kind, ListStyle style) {
  // Entries run down one column before the next begins: index kEntriesInColumn is back at the top
  // row, at column 25, and draws that column's heading.
  const int row = kFirstEntryRow + index % kEntriesInColumn;
  const int col = index / kEntriesInColumn * kColumnStep;
  if (row == kFirstEntryRow) show_heading(col, kind.caption, style);
  print_clipped(row, col, Attr::high, format_to_buffer("  %3d  ", header.key.*kind.number));
  if (style == ListStyle::ruled)
    print_clipped(row, col + kDividerOffset, Attr::normal, repeat_char(vertical_line(), 1));
  print_clipped(row, col + kDividerOffset + 1, Attr::high,
                blank_unprintable(heading_of(header).description));
}

void end_page() {
  wait_for_return_key();
  clear_layout_rows();
}

void list_headers(LayoutRecords records, const ListKind& kind, ListStyle style) {
  clear_layout_rows();
  if (records.empty()) {
    show_error(Result::layout_not_found);
    return;
  }
  int on_page = 0;
  for (const LayoutRecord& record : records) {
    if (!kind.is_listed(record)) continue;
    // Tested only when another header is waiting, so a list that exactly fills a page ends with
    // one wait and no empty page.
    if (on_page == kEntriesOnPage) {
      end_page();
      on_page = 0;
    }
    show_entry(on_page++, record, kind, style);
  }
  end_page();
}

}  // namespace

void list_formats(const LayoutContents& file, int program, ListStyle style) {
  clear_descriptions();
  list_headers(file.with_key({program}), kFormats, style);
}

void list_sections(const LayoutContents& file, int program, int format) {
  list_headers(file.with_key({program, format}), kSections, ListStyle::plain);
}

}  // namespace korvo
