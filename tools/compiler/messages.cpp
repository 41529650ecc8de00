/*
 * Compiles a message source into one image: a header, the first line of each message at the
 * position given by its number, then the explanation lines, chained by record number. Messages are
 * collected in a map by number, so the source may list them in any order, and the chains are built
 * only when the image is made.
 */
#include "compiler/image.h"
#include "compiler/statement.h"
#include "core/layouts/system_files.h"

namespace korvo {
namespace {

constexpr Range kMessageNumbers{1, 999};
constexpr size_t kMessageRowColumns = 58;
constexpr std::string_view kInsert = "%s";

MessageRecord one_line(std::string_view text) {
  MessageRecord record;
  record.type = MessageRecord::kRecoverable;
  record.display = ' ';
  record.line_count = 1;
  record.text = text;
  return record;
}

class MessageCompiler {
 public:
  void take(Statement& statement) {
    if (statement.keyword == "version") return statement.next("text").store(version_);
    if (statement.keyword == "message") return add_message(statement);
    statement.fail_as_unknown();
  }

  std::string image() const {
    const int32_t last_message = messages_.empty() ? 0 : messages_.rbegin()->first;
    // The listing of the messages prints every number up to the last.
    std::vector<MessageRecord> records(last_message, one_line("(Not used.)"));
    // Explanations start behind the last message number. With message 1 of one line and message 3
    // of three, record 2 is the filler, record 3 points to 4 and record 4 to 5.
    for (const auto& [number, lines] : messages_) {
      size_t previous = number - 1;
      records[previous] = lines.front();
      for (const MessageRecord& explanation : std::span(lines).subspan(1)) {
        records.push_back(explanation);
        // Record numbers count from 1, so the size after the append is the number of the new
        // record. `previous` is an index and not a reference, because appending may move the
        // records.
        records[previous].next_explanation = records.size();
        previous = records.size() - 1;
      }
    }

    std::string image;
    append_record(image, MessageFileHeader{.counts = FileHeader::full(records.size()),
                                           .version = version_,
                                           .last_message = last_message});
    for (const MessageRecord& record : records) append_record(image, record);
    return image;
  }

 private:
  void add_message(Statement& statement) {
    const Word number = statement.next("number");
    const bool in_window = statement.flag("window");
    const bool fatal = statement.flag("fatal");
    if (statement.prose.empty() || statement.prose.size() > UINT8_MAX) {
      statement.place.fail("a message has 1 to 255 lines");
    }
    // A new number gets an empty entry here. Messages without lines were refused above, so an
    // entry with lines is an earlier message, and `image` can rely on a first line.
    std::vector<MessageRecord>& lines = messages_[number.number(kMessageNumbers)];
    if (!lines.empty()) statement.place.fail("message " + number.text + " is written twice");

    // Any first line may have to stand alone on the message row, where no insert is filled in.
    const Word& first = statement.prose.front();
    if (first.at_most(kMessageRowColumns).find(kInsert) != std::string::npos) {
      first.place.fail("the first line cannot hold the insert");
    }
    for (const Word& line : statement.prose) line.store(lines.emplace_back(one_line("")).text);
    // The first line carries the count, display and type for the whole message; the others keep
    // the values from `one_line`.
    lines.front().line_count = lines.size();
    if (in_window) lines.front().display = MessageRecord::kWindow;
    if (fatal) lines.front().type = MessageRecord::kFatal;
  }

  Text<6> version_ = kDefaultVersion;
  std::map<int32_t, std::vector<MessageRecord>> messages_;
};

}  // namespace

std::string compile_messages(const Source& source) {
  MessageCompiler compiler;
  feed(compiler, source, Indented::prose);
  return compiler.image();
}

}  // namespace korvo
