#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace korvo::test {

struct Edit {
  std::string from;
  std::string to;
};

/// The source of the shipped dictionaries in `folder`, with each edit made where it first fits.
inline std::string edited_template(const std::string& folder, const std::vector<Edit>& edits) {
  std::ostringstream text;
  text << std::ifstream(KORVO_SOURCE "/data/templates/" + folder + "/dictionary.txt").rdbuf();
  std::string source = text.str();
  for (const auto& [from, to] : edits) {
    const size_t place = source.find(from);
    EXPECT_NE(place, source.npos) << from;
    if (place != source.npos) source.replace(place, from.size(), to);
  }
  return source;
}

}  // namespace korvo::test
