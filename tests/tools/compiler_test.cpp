/*
 * Compiles short sources written in the test bodies and compares the stored bytes with literals,
 * so the tests pin the formats down to single bytes. Images are cut into records of a fixed length
 * and lose their closing zeros, which keeps the literals short; `padded` puts zeros back where a
 * later byte has to be reached. The tests share no state. The last one feeds faulty sources to the
 * five compilers and looks at the text of the `SourceError`.
 */
#include "compiler/compiler.h"

#include <gmock/gmock.h>

#include <functional>

namespace korvo {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// The records of an image, without the zeros that end each.
std::vector<std::string> records_of(const std::string& image, size_t length) {
  EXPECT_EQ(image.size() % length, 0U);
  std::vector<std::string> records;
  for (size_t start = 0; start < image.size(); start += length) {
    const std::string record = image.substr(start, length);
    // For a record of zeros alone find_last_not_of returns npos, and npos + 1 wraps to 0, so the
    // record becomes an empty string.
    records.push_back(record.substr(0, record.find_last_not_of('\0') + 1));
  }
  return records;
}

// Fills up with zeros, but would also cut a longer text, since resize works both ways. A literal
// with zeros inside needs the s suffix, or it would end at the first of them.
std::string padded(std::string bytes, size_t length) {
  bytes.resize(length);
  return bytes;
}

TEST(Compiler, DescribesAMasterAndItsKeysInFileOrder) {
  const DictionaryImages images = compile_dictionaries(R"(
    version 04.02
    file 2 "Parts" records=50 length=64
      fields 5:T6 6:D 7:I
      key 3 primary 5
      key 1 secondary 7 5 name="By Bin"  # 5 stays a primary field
  )");

  // The header counts 9 records with itself and 8 without. Both key files want 11 nodes (0x0B) for
  // the 50 records. Their node sizes are 166 and 146 bytes: key 1 is two bytes longer, for field
  // 7. Key 3 comes first in the source but is stored after the master, because the files are
  // ordered by number.
  EXPECT_THAT(
      records_of(images.fr, 148),
      testing::ElementsAre(
          padded("\0\0\0\x09\0\0\0\x08\0\0\0\x08\0\0\0\x08"s, 22) + "04.02",
          padded(padded("\1\0\0\xA6\0\0\0\x0B"s, 20) + "\0\2\0\0\0\x08\0\0\1\0\0K\2"s, 48) +
              "By Bin",
          padded("\1\1\0\0\0\7SI\2\0\0\5PT\6"s, 142) + "\0\xA6\0\0\0\2"s,
          padded(padded("\2\0\0\x40\0\0\0\x32"s, 20) + "\0\7\0\0\0\x08\0\0\1\0\0M\0\0\3P\1S"s, 48) +
              "Parts",
          padded("\2\1\0\0\0\1\0L\4\0\0\2\0L\4\0\0\3\0L\4\0\0\4\0L\4"s, 147) + "\4",
          padded("\2\2\0\0\0\5PT\6\0\0\6\0D\x08\0\0\7SI\2"s, 147) + "\3",
          padded(padded("\3\0\0\x92\0\0\0\x0B"s, 20) + "\0\1\0\0\0\6\0\0\1\0\0K\2"s, 48) + "Parts",
          padded("\3\1\0\0\0\5PT\6"s, 142) + "\0\x92\0\0\0\1"s,
          padded(padded("\x63", 28) + "\1", 48) + "Work Files"));
}

TEST(Compiler, ContinuesALongFieldListInAFurtherRecord) {
  // A list record has room for 23 entries, so the 24th field needs a second one. No length is
  // given, so it comes from the fields: 24 times 2 bytes is 48, or 0x30.
  std::string source = "file 1\nfields";
  for (int number = 1; number <= 24; ++number) source += " " + std::to_string(number) + ":I";
  const auto records = records_of(compile_dictionaries(source).fr, 148);

  // The header, file 1, its counter fields, two lists of data fields and the work folder.
  ASSERT_EQ(records.size(), 6U);
  EXPECT_EQ(records[1].substr(2, 2), "\0\x30"s);
  EXPECT_EQ(records[3].back(), 23);
  EXPECT_EQ(records[4], padded("\1\2\1\0\0\x18\0I\2"s, 147) + "\1");
}

TEST(Compiler, ComputesAnswersAndSizesFilesByTheirPosition) {
  // With a = 7 and b = 3 the computed answers are c = 3 * 7 = 21 (0x15), d = 21 * 7 = 147 (0x93)
  // and e = 7 + 21 = 28 (0x1C).
  const DictionaryImages images = compile_dictionaries(R"(
    programs 0 2-3
    file 4
      fields 5:L
      key 9 primary 5
    number a "A" answer=7 minimum=2 help=1,2
    number b "B" answer=3
    number c "C" fixed times=a
    number d "D" times=a sizes=4
    yesno e "E" sum=a,c answer=Y
  )");
  const auto question = [](const std::string& text, const std::string& figures) {
    return padded(padded(text, 80) + figures, 121);
  };

  // M and K in question d stand at positions 1 and 2, because files 4 and 9 are the first and
  // second described. Their file numbers play no part there.
  EXPECT_THAT(
      records_of(images.ds, 216),
      testing::ElementsAre("00", "\1\0\1\1"s, "",
                           padded(question("A", "\0\0\0\7\0\0\0\2"s) + "V", 214) + "\1\2",
                           question("B", "\0\0\0\3"s) + "V", question("C", "\0\0\0\x15"s) + "v\xFF",
                           question("D", "\0\0\0\x93\0\0\0\0\0MK"s) + "V\xFE",
                           question("E", "\0\0\0\x1C"s) + "Y\2\0\2"s, "LAST"));
  const auto files = records_of(images.fr, 148);
  // Question d replaces the default sizes: file 4 wants 147 records, and key file 9 gets the 30
  // nodes (0x1E) that go with them.
  EXPECT_EQ(files[1].substr(4, 4), "\0\0\0\x93"s);
  EXPECT_EQ(files[4].substr(4, 4), "\0\0\0\x1E"s);
}

TEST(Compiler, SortsAndCountsLayoutRecords) {
  const std::string image = compile_layouts(R"(
    format 3 1 "Tags" labels length=2 width=70
    section 1 "Tag" length=2 labels=0,35
      variable 2 9 4:D10 places=2 unsigned print=Z
      field 2 1 KVAR 1 18:T6
      rule 2 40 70 "="
      text 1 1 "Twenty-three characters  and more"
  )");

  // On one line of a section a kind byte sorts before the column, so the rule at column 40
  // precedes the field at column 1. The long text is split after 23 characters. The two blanks
  // between the pieces are not stored, and "and more" starts at column 1 + 23 + 2 = 26 (0x1A).
  EXPECT_THAT(records_of(image, 36),
              testing::ElementsAre(
                  padded("\0\0\0\x09\0\0\0\x08\0\0\0\x08\0\0\0\x08"s, 23) + "03.01",
                  "\3\1\0\0\0\0\0\0\0\x08\0\1R\2\x46Tags"s, "\3\1\1\0\0\0\0\0\0\0\0\1R\2\0Tag"s,
                  "\3\1\1\0\5\0\0\0\2\0\x23"s, "\3\1\1\1\1\1\0\0 \x17Twenty-three characters"s,
                  "\3\1\1\1\1\x1A\0\0 \10and more"s, "\3\1\1\2\2\x28\0\0 \1\2\x46="s,
                  "\3\1\1\2\3\1\0\0\0\x12KVAR\0\1\2D\6T"s,
                  "\3\1\1\2\3\x09\0\0\0\4\0\0\0\0\0\0\0V\12D\x82\0Z"s));
}

TEST(Compiler, ChainsExplanationsBehindTheLastMessage) {
  const std::string image = compile_messages(
      "message 3 fatal\n  Stop.\n\n"
      "message 1 window\n  Gone.\n  %s\n  Look again.\n");

  // A message's number is also its record number. The unused 2 therefore gets a filler, and
  // further lines go behind message 3: message 1 leads to record 4, and that to record 5. An octal
  // escape ends after three digits, so \005 is a byte and the 03.01 behind it is text.
  EXPECT_THAT(records_of(image, 68),
              testing::ElementsAre("\0\0\0\6\0\0\0\5\0\0\0\5\0\0\0\00503.01\0\0\0\0\0\0\3"s,
                                   padded("RW\3Gone.", 67) + "\4", "R \1(Not used.)", "F \1Stop.",
                                   padded("R \1%s", 67) + "\5", "R \1Look again."));
}

TEST(Compiler, MergesHelpSourcesInKeyOrder) {
  // Topics 9 and 0 stand above one text and both receive it. A blank line counts inside a text but
  // not at its end, so topic 8 has three lines. The third keeps its extra blank, and its # opens
  // no comment.
  const Source sources[] = {"topic 8 1 U 258\n  One\n\n   # Three\n\n",
                            "topic 9 0 X 0\ntopic 0 0 R 0\n  Both\n"};

  EXPECT_THAT(
      records_of(compile_help(sources), 70),
      testing::ElementsAre("\0\0\0\6\0\0\0\5\0\0\0\5\0\0\0\00503.01"s, "\0\0R\0\0\0\1\1Both"s,
                           "\10\1U\0\1\2\1\3One"s, "\10\1U\0\1\2\2\3"s, "\10\1U\0\1\2\3\3 # Three"s,
                           "\11\0X\0\0\0\1\1Both"s));
}

TEST(Compiler, StoresATerminalTypeOverItsModel) {
  const std::string image = compile_terminal_types(R"(
    terminal "Model" display=colour
      cursor binary row-first offset=32 lead-in="\e="
      window _ | - a b c d
      keys up="\x80H" f9="9"
    terminal "Copy" like="Model" writer=bios
      attributes selector="\x70"
  )");

  const auto records = records_of(image, 810);
  ASSERT_EQ(records.size(), 3U);
  EXPECT_EQ(records[0], padded("\2", 25) + "03.01");
  // The keys, the window characters and the cursor lead-in come from Model, the name and the
  // selector from Copy itself.
  EXPECT_EQ(records[2], padded("Copy", 200) + padded("\x70", 100) + padded("\x80H", 300) +
                            padded("9", 100) + padded("_|-abcd\x1B=", 82) + padded("  Y\1", 25) +
                            "\3\2");
}

TEST(Compiler, ReportsAFaultWithItsLine) {
  const auto help = [](const Source& source) { return compile_help({&source, 1}); };
  const struct {
    // The compilers return different types. A std::function that returns void drops the results,
    // so one table can hold them all.
    std::function<void(const Source&)> compile;
    std::string source;
    // A part of the message is enough. A field list that is too long is reported at the line of
    // its `file` statement, because the lengths are judged after the whole source is read.
    const char* report;
  } cases[] = {
      {compile_dictionaries, "\nfiel 1", "source:2: unknown statement 'fiel'"},
      {compile_dictionaries, "file 1 record=5", ":1: unknown option 'record'"},
      {compile_dictionaries, "file 1 \"Open", ":1: the closing quote"},
      {compile_dictionaries, "file 99", ":1: '99' is not a number from 1 to 98"},
      {compile_dictionaries, "file 1 length=20\nfields 5:T21", ":1: the fields take 21 bytes"},
      {compile_dictionaries, "file 1\nfields 5:L\nkey 1 primary 5",
       ":3: file 1 is described twice"},
      {compile_dictionaries, "file 1\nfields 5:L\nkey 2 primary 6", ":3: field 6 is not listed"},
      {compile_dictionaries, "file 1\nfields 5:T77\nkey 2 primary 5", ":3: the key is too long"},
      {compile_dictionaries, "file 1\nnumber n N sizes=2", ":2: file 2 is not a master"},
      {compile_layouts, "format 1 1 F\nsection 1 S\ntext 2 1 T", ":3: '2' is not a number"},
      {compile_layouts, "format 1 1 F\nformat 1 1 G", ":2: this place is taken"},
      {compile_messages, "message 1\n  " + std::string(59, 'x'), "longer than 58"},
      {compile_messages, "message 1\n  No %s.", ":2: the first line cannot hold the insert"},
      {help, "topic 1 1 U 0\n  " + std::string(61, 'x'), "longer than 60"},
      {help, "topic 1 1 U 0\n  A\ntopic 1 1 U 0\n  B", ":3: this topic is also at source:1"},
      {help, "topic 1 1 U 0", ":1: the topic has no text"},
      {compile_terminal_types, "terminal T\nkeys up=\"\\e[A\" escape=\"\\e\"",
       ":2: key 'escape' hides key 'up'"},
  };
  for (const auto& fault : cases) {
    // The lambda delays the call, so that the matcher receives the exception and not the test
    // body.
    EXPECT_THAT([&] { fault.compile(fault.source); },
                ThrowsMessage<SourceError>(HasSubstr(fault.report)))
        << fault.source;
  }
}

}  // namespace
}  // namespace korvo
