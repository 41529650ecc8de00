/*
 * Converts and checks single words of a source, raising complaints that carry the word's place.
 * FieldWord builds on split() and number(), so their errors also point at the original word.
 */
#include <charconv>

#include "compiler/statement.h"

namespace korvo {

void Place::fail(const std::string& complaint) const {
  throw SourceError(text() + ": " + complaint);
}

int32_t Word::number(Range range) const {
  int32_t value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Conversion must use up the whole text: "12x" stops early and is refused, as are an empty word
  // and a value too large for int32_t.
  if (error != std::errc() || stop != end || value < range.lowest || value > range.highest) {
    place.fail("'" + text + "' is not a number from " + std::to_string(range.lowest) + " to " +
               std::to_string(range.highest));
  }
  return value;
}

char Word::character() const {
  if (text.size() != 1) place.fail("'" + text + "' is not a single character");
  return text.front();
}

const std::string& Word::at_most(size_t length) const {
  if (text.size() > length) {
    place.fail("'" + text + "' is longer than " + std::to_string(length) + " characters");
  }
  // The reference is to the word's own text, so it is valid only while the word lives.
  return text;
}

std::vector<Word> Word::split(char separator) const {
  // Starting with one empty part means the result is never empty: "a::b" gives "a", "" and "b".
  std::vector<Word> parts{{place, ""}};
  for (const char c : text) {
    if (c == separator) {
      parts.push_back({place, ""});
    } else {
      parts.back().text += c;
    }
  }
  return parts;
}

FieldWord::FieldWord(const Word& word) {
  const std::vector<Word> parts = word.split(':');
  if (parts.size() != 2 || parts[1].text.empty()) {
    word.place.fail("'" + word.text + "' is not a field such as 5:T30");
  }
  number = parts[0].number({1, INT16_MAX});
  type = parts[1].text.front();
  const Word digits{word.place, parts[1].text.substr(1)};
  // For 5:T30 the number is 5, the type T and the length 30; 5:T leaves length at its initial
  // value.
  if (!digits.text.empty()) length = digits.number(kByteRange);
}

}  // namespace korvo
