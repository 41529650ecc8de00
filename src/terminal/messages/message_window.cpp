/*
 * Shows lines of text in a pop-up window whose height follows their number up to a limit. The
 * lines are split into a body, which is paged, and a trailer, which is repeated below each page.
 * After each key the loop either draws a page again or closes the window. Arrows count as closing
 * keys when everything fits on one page.
 */
#include "terminal/messages/message_window.h"

#include "terminal/entry/keys.h"
#include "terminal/messages/help.h"
#include "terminal/screen/output.h"
#include "terminal/screen/popup.h"

namespace korvo {
namespace {

constexpr int kMostRows = 18;
constexpr int kMiddleRow = 10;
constexpr int kLeft = 9;
constexpr int kWidth = 61;
constexpr int kOfferColumn = 5;
constexpr int kPromptColumn = 34;

struct Pages {
  explicit Pages(std::span<const WindowLine> lines)
      : trailer(
            lines.last(lines.size() >= 2 && lines.back().view().starts_with("Message") ? 2 : 0)),
        body(lines.first(lines.size() - trailer.size())),
        rows(std::min(static_cast<int>(lines.size()), kMostRows)),
        per_page(rows - static_cast<int>(trailer.size())) {}

  bool several() const { return std::ssize(body) > per_page; }

  void show(int first, Attr flags) const {
    int row = 1;
    const auto print = [&](std::string_view text) { print_at(row++, 1, flags, "%-60.60s", text); };
    // Rows past the end of the body are printed blank, which wipes what a fuller page left there.
    for (int line = first; line < first + per_page; ++line)
      print(line < std::ssize(body) ? body[line].view() : "");
    for (const WindowLine& line : trailer) print(line);
    // By now `row` is one past the last text row, as `per_page` and the trailer add up to `rows`.
    if (several()) print_at(row, 1, flags, "Up/Dn Arrows to see more.");
    print_at(row, kPromptColumn, flags, "Touch any key to continue:");
  }

  // Members are initialized in this order, and it matters: `body` needs the size of `trailer`, and
  // `per_page` needs both `rows` and `trailer`.
  std::span<const WindowLine> trailer;
  std::span<const WindowLine> body;
  int rows;
  int per_page;
};

}  // namespace

void show_message_window(std::span<const WindowLine> lines, Attr flags, KeysOffer offer) {
  const Pages pages(lines);
  const int rows = pages.rows;
  // The window stays centred: 18 rows give top 1 and height 20, a single row gives top 9 and
  // height 3.
  if (!open_popup_window(kMiddleRow - (rows + 1) / 2, kLeft, rows + 2, kWidth, flags)) return;
  if (offer == KeysOffer::standard_keys)
    print_at(rows + 2, kOfferColumn, flags, "F1=Standard Keys");

  for (int first = 0;;) {
    pages.show(first, flags);
    const KeyCode key = read_key_at(rows + 1, kWidth - 1);
    if (key == KeyCode::down && pages.several()) {
      // With 28 body lines and 16 to a page, Down goes from 0 to 16 and stays there, since 32 is
      // past the end.
      if (first + pages.per_page < std::ssize(pages.body)) first += pages.per_page;
    } else if (key == KeyCode::up && pages.several()) {
      first = std::max(first - pages.per_page, 0);
    } else if (key == KeyCode::f1 && offer == KeysOffer::standard_keys) {
      show_help(kStandardKeysHelp);
    } else {
      break;
    }
  }
  close_popup_window();
}

}  // namespace korvo
