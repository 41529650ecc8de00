/*
 * Turns the text of a source into statements, each with its keyword, arguments, options and, if
 * asked for, prose. `read_statements` sorts the lines and builds a `Statement` from each that is
 * neither blank, comment nor prose; its constructor runs a `Scanner` over the line. The accessors
 * then use up what they return, which is how `finish` can find leftovers.
 */
#include "compiler/statement.h"

#include <charconv>
#include <sstream>
#include <utility>

#include "core/base/text.h"

namespace korvo {
namespace {

constexpr char kComment = '#';
constexpr std::string_view kProseIndent = "  ";

/// Takes a line apart from the left.
class Scanner {
 public:
  Scanner(const Place& place, std::string_view line) : place_(place), rest_(line) {}

  // Looks for a comment only where a word could begin, so `a#b` is one word and a quoted '#' is
  // ordinary text.
  bool at_word() {
    rest_ = trim(rest_);
    return !rest_.empty() && rest_.front() != kComment;
  }

  bool skip(char c) {
    if (!rest_.starts_with(c)) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // Without quotes a word ends at a blank or '=', so a value that contains either must be quoted.
  // Inside quotes, a missing closing quote is reported by `quoted_character` when the line runs
  // out.
  std::string word() {
    if (!skip('"')) return std::string(take(rest_.find_first_of(" =")));
    std::string text;
    while (!skip('"')) text += skip('\\') ? escaped() : quoted_character();
    return text;
  }

 private:
  std::string_view take(size_t count) {
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }

  char quoted_character() {
    if (rest_.empty()) place_.fail("the closing quote is missing");
    return take(1).front();
  }

  char escaped() {
    const char c = quoted_character();
    if (c == '"' || c == '\\') return c;
    if (c == 'e') return '\x1B';
    if (c != 'x') place_.fail(std::string("unknown escape \\") + c);

    const std::string_view digits = take(2);
    Byte value = 0;
    const char* const stop = std::from_chars(digits.begin(), digits.end(), value, 16).ptr;
    // `\x41` gives 'A'. The stop position shows whether both characters were hexadecimal digits; a
    // line that ends early leaves fewer than two and fails here as well.
    if (stop - digits.begin() != 2 || value == 0) place_.fail("\\x takes two digits, 01 to FF");
    return static_cast<char>(value);
  }

  const Place& place_;
  std::string_view rest_;
};

// Removes just the two blanks of the indent, so deeper indentation stays part of the text: four
// blanks leave two.
Word prose_line(const Place& place, std::string_view line) {
  if (!line.starts_with(kProseIndent)) place.fail("text is indented by two blanks");
  if (!std::ranges::all_of(line, is_printable)) place.fail("text must be printable ASCII");
  return {place, std::string(line.substr(kProseIndent.size()))};
}

}  // namespace

Statement::Statement(Place where, std::string_view line) : place(std::move(where)) {
  Scanner scanner(place, trim(line));
  keyword = scanner.word();
  while (scanner.at_word()) {
    std::string word = scanner.word();
    // The '=' must touch the name, since blanks are skipped only in `at_word`.
    if (!scanner.skip('=')) {
      arguments_.push_back(std::move(word));
    } else if (!options_.emplace(word, scanner.word()).second) {
      place.fail("'" + word + "' is given twice");
    }
  }
}

Word Statement::next(std::string_view what) {
  if (!has_more()) place.fail("'" + keyword + "' lacks its " + std::string(what));
  return {place, arguments_[next_++]};
}

// Takes the entry out of the map, so asking again for the same name finds nothing.
std::optional<Word> Statement::option(const std::string& name) {
  const auto entry = options_.extract(name);
  if (entry.empty()) return std::nullopt;
  return Word{place, entry.mapped()};
}

int32_t Statement::number_option(const std::string& name, Range range, int32_t otherwise) {
  const auto value = option(name);
  return value ? value->number(range) : otherwise;
}

std::vector<Word> Statement::list_option(const std::string& name) {
  const auto value = option(name);
  return value ? value->split(',') : std::vector<Word>();
}

// Looks only at the next argument and leaves it in place if it differs, so optional words must be
// tried in the order in which the source may write them.
bool Statement::flag(std::string_view word) {
  if (!has_more() || arguments_[next_] != word) return false;
  ++next_;
  return true;
}

void Statement::finish() const {
  if (has_more()) place.fail("unexpected '" + arguments_[next_] + "'");
  if (!options_.empty()) place.fail("unknown option '" + options_.begin()->first + "'");
}

std::vector<Statement> read_statements(const Source& source, Indented indented) {
  std::vector<Statement> statements;
  std::istringstream lines(source.text);
  Place place{source.name};
  size_t empty_lines = 0;  // They belong to a prose only if more of it follows.
  for (std::string line; std::getline(lines, line);) {
    ++place.line;
    if (is_blank(line)) {
      ++empty_lines;
    } else if (indented == Indented::prose && line.starts_with(' ')) {
      if (statements.empty()) place.fail("this text belongs to nothing");
      std::vector<Word>& prose = statements.back().prose;
      // Blank lines are added once more prose follows: "a", two blank lines and "b" make four
      // lines, while blank lines before the next statement are dropped. They take the place of the
      // line after them.
      prose.insert(prose.end(), std::exchange(empty_lines, 0), {place, ""});
      // A line indented by a single blank also gets here, and `prose_line` refuses it.
      prose.push_back(prose_line(place, trim_right(line)));
    } else if (!trim(line).starts_with(kComment)) {
      statements.emplace_back(place, line);
      empty_lines = 0;
    }
  }
  return statements;
}

}  // namespace korvo
