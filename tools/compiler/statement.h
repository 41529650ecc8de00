// The syntax that all sources share: one statement to a line, made of a keyword, its arguments and
// its `name=value` options.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "compiler/compiler.h"
#include "core/base/bytes.h"

namespace korvo {

struct Place {
  std::string file;
  int line = 0;

  std::string text() const { return file + ":" + std::to_string(line); }
  [[noreturn]] void fail(const std::string& complaint) const;
};

struct Range {
  int32_t lowest;
  int32_t highest;
};

inline constexpr Range kByteRange{0, UINT8_MAX};
inline constexpr Range kCountRange{0, INT32_MAX};

/// A word of the source and the value it stands for.
template <class Value>
struct Choice {
  std::string_view name;
  Value value;
};

/// One argument, or the value of one option.
struct Word {
  Place place;
  std::string text;

  int32_t number(Range range) const;
  char character() const;
  const std::string& at_most(size_t length) const;
  std::vector<Word> split(char separator) const;

  template <size_t N>
  void store(Text<N>& field) const {
    field = at_most(Text<N>::kCapacity);
  }

  template <class Value, size_t N>
  Value one_of(const Choice<Value> (&choices)[N]) const {
    std::string names;
    for (const auto& choice : choices) {
      if (choice.name == text) return choice.value;
      names += " " + std::string(choice.name);
    }
    place.fail("'" + text + "' is not one of:" + names);
  }
};

/// A field as `number:type`, with its length behind the type letter where it has one: `5:T30`.
struct FieldWord {
  explicit FieldWord(const Word& word);

  int16_t number = 0;
  char type = 0;
  std::optional<uint8_t> length;
};

/// Hands out each argument and option once, so that `finish` can refuse what nobody asked for.
class Statement {
 public:
  Statement(Place where, std::string_view line);

  bool has_more() const { return next_ < arguments_.size(); }
  Word next(std::string_view what);
  std::optional<Word> option(const std::string& name);
  int32_t number_option(const std::string& name, Range range, int32_t otherwise);
  /// The parts of an option's value between its commas; none without the option.
  std::vector<Word> list_option(const std::string& name);
  /// Takes the next argument if it is this word.
  bool flag(std::string_view word);
  void finish() const;
  [[noreturn]] void fail_as_unknown() const { place.fail("unknown statement '" + keyword + "'"); }

  Place place;
  std::string keyword;
  std::vector<Word> prose;

 private:
  std::vector<std::string> arguments_;
  size_t next_ = 0;
  std::map<std::string, std::string> options_;
};

/// What an indented line is: a statement like any other, or prose of the statement above it.
enum class Indented { statement, prose };

std::vector<Statement> read_statements(const Source& source, Indented indented);

/// Gives each statement to `compiler.take`, which must use all of it.
template <class Compiler>
void feed(Compiler& compiler, const Source& source, Indented indented = Indented::statement) {
  for (Statement& statement : read_statements(source, indented)) {
    compiler.take(statement);
    statement.finish();
  }
}

}  // namespace korvo
