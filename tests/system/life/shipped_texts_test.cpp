// A message or a topic that is missing fails quietly, so the shipped files are checked here.

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "core/layouts/system_files.h"
#include "core/records/record_file.h"
#include "support/site.h"

namespace korvo::test {
namespace {

using ShippedTexts = SiteTest;

/// Of the enumerators of `Result`, which the language cannot list.
std::vector<int> failure_numbers() {
  // Only an enumerator with a written value and a comma after it is matched: ` = 12,` gives 12. A
  // value of 0 is passed over, since it is no failure.
  const std::regex enumerator(R"( = ([1-9]\d*),)");
  std::ifstream header(KORVO_SOURCE "/src/core/base/result.h");
  std::vector<int> numbers;
  // Reading stops at the first line that is exactly `};`, so the enumeration must be the first
  // thing in the header to close that way. A header that cannot be opened gives an empty list,
  // which the test's superset check catches.
  for (std::string line; std::getline(header, line) && line != "};";) {
    if (std::smatch match; std::regex_search(line, match, enumerator))
      numbers.push_back(std::stoi(match[1]));
  }
  return numbers;
}

using TopicKey = std::tuple<int, int, char, int>;

/// Every topic of a shipped help file.
std::set<TopicKey> topics_of(std::string_view application) {
  std::set<TopicKey> topics;
  OpenFile file;
  FileHeader header;
  if (open_record_file(help_file(application), OpenMode::shared, file) != Result::ok ||
      read_file_header(header, file) != Result::ok) {
    ADD_FAILURE() << "no help file for " << application;
    return topics;
  }
  // Record 0 is the header, so topics start at 1. A record that cannot be read ends the walk, and
  // the topics after it then count as absent.
  for (int32_t number = 1; number <= header.highest_used; ++number) {
    HelpRecord record;
    if (read_record(record, number, file) != Result::ok) break;
    topics.emplace(record.key.program, record.key.section, record.key.letter, record.key.number);
  }
  return topics;
}

struct NamedTopic {
  std::string source;  ///< Where the code asks for it.
  std::string application;
  TopicKey key;
};

/// The help keys that the sources spell out: a shared prompt's letter, or a section of a program
/// whose number is written there or named by a constant of that file, its folder or the sources.
std::vector<NamedTopic> topics_named_in_sources() {
  namespace fs = std::filesystem;
  const fs::path root = KORVO_SOURCE "/src";
  const std::regex constant(R"(constexpr int (k\w+) = (\d+);)");
  const std::regex shared(R"(\bshared_help\('(.)'\))");
  // `help(5, 2, 7)` gives program 5, section 2 and number 7, and the last may be left out. The
  // `\b` keeps `shared_help(` from matching, because an underscore is a word character.
  const std::regex own(R"(\bhelp\((k\w+|\d+), (\d+)(?:, (\d+))?\))");

  // All texts are read before any key is resolved, since a constant may be defined in a file that
  // comes later. The regex iterators point into these strings, so the map must not change while
  // they run.
  std::map<fs::path, std::string> texts;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    texts[entry.path()] = {std::istreambuf_iterator<char>(in), {}};
  }
  std::map<std::pair<fs::path, std::string>, int> in_file, in_folder;
  std::map<std::string, std::set<int>> anywhere;
  for (const auto& [path, text] : texts) {
    for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it) {
      const int value = std::stoi((*it)[2]);
      in_file[{path, (*it)[1]}] = value;
      in_folder[{path.parent_path(), (*it)[1]}] = value;
      // A set, so that a name with different values in different places can be told from one that
      // means the same everywhere.
      anywhere[(*it)[1]].insert(value);
    }
  }
  // The nearest definition wins: the file's own, then its folder's, then one from anywhere, but
  // that only if all the sources agree on a single value. With a name defined as 5 in one folder
  // and 6 in another, a file in a third gets no answer.
  const auto resolve = [&](const fs::path& path, const std::string& name) -> std::optional<int> {
    if (std::isdigit(static_cast<unsigned char>(name.front()))) return std::stoi(name);
    if (const auto it = in_file.find({path, name}); it != in_file.end()) return it->second;
    if (const auto it = in_folder.find({path.parent_path(), name}); it != in_folder.end())
      return it->second;
    if (const auto it = anywhere.find(name); it != anywhere.end() && it->second.size() == 1)
      return *it->second.begin();
    return std::nullopt;
  };

  std::vector<NamedTopic> named;
  for (const auto& [path, text] : texts) {
    const std::string source = fs::relative(path, root).string();
    const std::string application = source.starts_with("fixer/") ? "KVFX" : std::string(kUtilities);
    for (std::sregex_iterator it(text.begin(), text.end(), shared), end; it != end; ++it) {
      // A shared prompt belongs to the utilities' help file even when the fixer asks for it, under
      // program 0 and section 0.
      named.push_back({source, std::string(kUtilities), {0, 0, (*it).str(1).front(), 0}});
    }
    for (std::sregex_iterator it(text.begin(), text.end(), own), end; it != end; ++it) {
      const auto program = resolve(path, (*it)[1]);
      if (!program) {
        // A key that cannot be resolved fails the test instead of dropping out of it unchecked,
        // and the walk goes on to report the others.
        ADD_FAILURE() << source << ": cannot tell the program of " << it->str();
        continue;
      }
      const int number = (*it)[3].matched ? std::stoi((*it)[3]) : 0;
      named.push_back({source, application, {*program, std::stoi((*it)[2]), 'U', number}});
    }
  }
  return named;
}

TEST_F(ShippedTexts, EveryFailureHasAMessageThatCanStandOnTheMessageRow) {
  OpenFile file;
  MessageFileHeader header;
  ASSERT_OK(open_record_file(message_file(), OpenMode::shared, file));
  ASSERT_OK(read_record(header, 0, file));
  const std::vector<int> numbers = failure_numbers();
  // Finding both 1 and the last number shows that the pattern still reads the enumeration from end
  // to end. Without this, an empty list would let the loop below pass.
  ASSERT_THAT(numbers, testing::IsSupersetOf({1, number_of(Result::last_format)}));
  for (const int number : numbers) {
    SCOPED_TRACE(number);
    MessageRecord message;
    // The number is checked against the header first, so that a message file that ends too early
    // is reported as such and not as a failed read.
    ASSERT_LE(number, header.last_message);
    ASSERT_OK(read_record(message, number, file));
    EXPECT_EQ(message.type, MessageRecord::kRecoverable);
    // The row shows 58 characters, and no insert.
    EXPECT_THAT(std::string(message.text), testing::MatchesRegex("[^%]{1,58}"));
  }
}

TEST_F(ShippedTexts, TheSelectLineOfEveryUtilityHasHelp) {
  for (const int program : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 98, 99}) {
    // Each program gets a fresh terminal, so the help of one cannot satisfy the check of the next.
    Terminal terminal(launch_utility(program));
    ASSERT_TRUE(terminal.press(kF1));
    EXPECT_TRUE(terminal.shows("F1=Standard Keys")) << terminal.picture();
    EXPECT_FALSE(terminal.shows("Message Number")) << terminal.picture();
  }
}

TEST_F(ShippedTexts, EveryHelpKeyThatTheSourcesSpellOutHasATopic) {
  const std::vector<NamedTopic> named = topics_named_in_sources();
  // The loop below would pass with nothing to check if the sources came to spell their help calls
  // in another way.
  ASSERT_GT(named.size(), 50u) << "the walk no longer finds the help keys";
  std::map<std::string, std::set<TopicKey>> files;
  for (const auto& [source, application, key] : named) {
    // Each help file is read once. One that cannot be opened is kept as an empty set, so it is
    // reported once and each key that needs it then fails by name.
    if (!files.contains(application)) files[application] = topics_of(application);
    const auto& [program, section, letter, number] = key;
    EXPECT_TRUE(files[application].contains(key))
        << source << " asks " << application << " for topic " << program << " " << section << " "
        << letter << " " << number;
  }
}

}  // namespace
}  // namespace korvo::test
