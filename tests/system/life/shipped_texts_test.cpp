// A message or a topic that is missing fails quietly, so the shipped files are checked here.

#include <regex>

#include "core/layouts/system_files.h"
#include "core/records/record_file.h"
#include "support/site.h"

namespace korvo::test {
namespace {

using ShippedTexts = SiteTest;

/// Of the enumerators of `Result`, which the language cannot list.
std::vector<int> failure_numbers() {
  const std::regex enumerator(R"( = ([1-9]\d*),)");
  std::ifstream header(KORVO_SOURCE "/src/core/base/result.h");
  std::vector<int> numbers;
  for (std::string line; std::getline(header, line) && line != "};";) {
    if (std::smatch match; std::regex_search(line, match, enumerator))
      numbers.push_back(std::stoi(match[1]));
  }
  return numbers;
}

TEST_F(ShippedTexts, EveryFailureHasAMessageThatCanStandOnTheMessageRow) {
  OpenFile file;
  MessageFileHeader header;
  ASSERT_OK(open_record_file(message_file(), OpenMode::shared, file));
  ASSERT_OK(read_record(header, 0, file));
  const std::vector<int> numbers = failure_numbers();
  ASSERT_THAT(numbers, testing::IsSupersetOf({1, number_of(Result::last_format)}));
  for (const int number : numbers) {
    SCOPED_TRACE(number);
    MessageRecord message;
    ASSERT_LE(number, header.last_message);
    ASSERT_OK(read_record(message, number, file));
    EXPECT_EQ(message.type, MessageRecord::kRecoverable);
    // The row shows 58 characters, and no insert.
    EXPECT_THAT(std::string(message.text), testing::MatchesRegex("[^%]{1,58}"));
  }
}

TEST_F(ShippedTexts, TheSelectLineOfEveryUtilityHasHelp) {
  for (const int program : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 98, 99}) {
    Terminal terminal(launch_utility(program));
    ASSERT_TRUE(terminal.press(kF1));
    EXPECT_TRUE(terminal.shows("F1=Standard Keys")) << terminal.picture();
    EXPECT_FALSE(terminal.shows("Message Number")) << terminal.picture();
  }
}

}  // namespace
}  // namespace korvo::test
