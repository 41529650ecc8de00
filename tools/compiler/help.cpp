/*
 * Compiles help sources into one image: a header, then one record for each line of text of each
 * topic. Statements fill maps keyed by the raw bytes of a key, and the image is written from them
 * at the end, so its order is that of the key bytes and not that of the sources. One compiler
 * takes all sources in turn, which makes a topic written in two of them a duplicate.
 */
#include "compiler/image.h"
#include "compiler/statement.h"
#include "core/layouts/system_files.h"

namespace korvo {
namespace {

constexpr size_t kHelpColumns = 60;

class HelpCompiler {
 public:
  void take(Statement& statement) {
    if (statement.keyword == "version") return statement.next("text").store(version_);
    if (statement.keyword == "topic") return add_topic(statement);
    statement.fail_as_unknown();
  }

  // Must run after each source and before the next is fed, or topics still waiting would take the
  // first text of the following source.
  void end_source() const {
    if (!waiting_.empty()) topics_.at(waiting_.back()).fail("the topic has no text");
  }

  std::string image() const {
    std::string image;
    append_record(image, HelpFileHeader{FileHeader::full(lines_.size()), version_});
    for (const auto& [key, record] : lines_) append_record(image, record);
    return image;
  }

 private:
  using KeyBytes = std::array<Byte, sizeof(HelpKey)>;

  void add_topic(Statement& statement) {
    HelpKey key;
    key.program = statement.next("program").number(kByteRange);
    key.section = statement.next("section").number(kByteRange);
    key.letter = statement.next("letter").character();
    key.number = statement.next("number").number({0, INT16_MAX});
    const auto [topic, is_new] = topics_.emplace(std::bit_cast<KeyBytes>(key), statement.place);
    if (!is_new) statement.place.fail("this topic is also at " + topic->second.text());

    waiting_.push_back(topic->first);
    if (statement.prose.empty()) return;
    if (statement.prose.size() > UINT8_MAX) statement.place.fail("the topic has too many lines");
    // Two topics written one above the other and followed by three lines give six records, each
    // with a line count of 3.
    for (const KeyBytes& waiting : waiting_) add_lines(load<HelpKey>(waiting), statement.prose);
    waiting_.clear();
  }

  void add_lines(HelpKey key, const std::vector<Word>& prose) {
    for (const Word& line : prose) {
      lines_[std::bit_cast<KeyBytes>(key)] = {.key = key,
                                              .line_count = static_cast<uint8_t>(prose.size()),
                                              .text = {line.at_most(kHelpColumns)}};
      ++key.line;
    }
  }

  Text<6> version_ = kDefaultVersion;
  std::map<KeyBytes, Place> topics_;
  std::vector<KeyBytes> waiting_;  ///< Topics that share the next text.
  std::map<KeyBytes, HelpRecord> lines_;
};

}  // namespace

std::string compile_help(std::span<const Source> sources) {
  HelpCompiler compiler;
  for (const Source& source : sources) {
    feed(compiler, source, Indented::prose);
    compiler.end_source();
  }
  return compiler.image();
}

}  // namespace korvo
