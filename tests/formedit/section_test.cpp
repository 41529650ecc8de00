/*
 * Loads one section of a layout, changes it by the editing commands and checks it both as lines on
 * the screen and as records to be stored. An edit works on a draft taken from the section, and the
 * section changes only when adopt accepts that draft, so a refused command leaves the items as
 * they were. The fixture's shown and saved give the two views. The remaining tests cover
 * placeholders, the cursor's window and the ruler, which need little or no editing.
 */
#include "formedit/fixture.h"
#include "formedit/section/block.h"
#include "formedit/section/editing.h"
#include "formedit/section/ruler.h"
#include "formedit/section/viewport.h"
#include "terminal/report/layout/section_printer.h"
#include "terminal/report/report_state.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;

class SectionTest : public LayoutTest {
 protected:
  void load(const std::string& lines, int length = 3) {
    file = contents_of(format_to_buffer("format 1 1 F\nsection 1 S length=%d\n", length) + lines);
    ASSERT_OK(section.read(file, {1, 1, 1}));
  }

  // Trailing blanks are dropped, so expected lines end at their last visible character; an empty
  // line in between is kept.
  Listing shown() const {
    const Items items = section.items();
    Listing lines;
    for (int line = 1; line <= last_line(items); ++line)
      lines.emplace_back(trim_right(compose_layout_line(items, line)));
    return lines;
  }

  Listing saved() const {
    return listing_of(arranged(section.saved_into(file).contents).records, "1.1.1");
  }

  // Commands come in two kinds, those that return nothing and those that may refuse. A refusal
  // returns before adopt, and adopt itself can still refuse the finished draft.
  template <class Command, class... Args>
  Result edit(Command command, Args... arguments) {
    Draft draft = section.draft();
    if constexpr (std::is_void_v<decltype(command(draft, arguments...))>) {
      command(draft, arguments...);
    } else if (auto result = command(draft, arguments...); result != Result::ok) {
      return result;
    }
    return section.adopt(draft);
  }

  // Taking and placing share one draft. If the block does not fit, the draft is dropped with
  // whatever the taking did to it, so a failed move loses nothing.
  Result carry(BlockMode mode, LayoutPlace from, LayoutPlace to, LayoutPlace corner) {
    return edit([&](Draft& draft) {
      return place_block(take_block(draft.items, Rectangle::between(from, to), mode), corner,
                         draft.items);
    });
  }

  int length() const { return section.measures.section.length; }

  LayoutContents file;
  LayoutSection section;
};

LayoutPlace at(int line, int column) { return {line, column}; }

TEST(Placeholder, FollowsTheFieldsTypeWidthAndDecimals) {
  const struct {
    char type;
    int width;
    uint8_t decimals;
    // With decimals of 128 or more the minus sign is left out: 130 shows two decimals and no sign
    // for F. The width is not always kept to: a J field of 12 shows eight characters, and a D of
    // width 1 with three decimals shows five.
    const char* shown;
  } cases[] = {{'T', 0, 0, "*"},         {'C', 3, 0, "XXX"},   {'D', 7, 2, "999.99-"},
               {'F', 7, 130, "9999.99"}, {'D', 3, 128, "999"}, {'L', 3, 0, "99-"},
               {'I', 5, 2, "999-"},      {'Y', 3, 130, "999"}, {'J', 5, 0, "MM/DD"},
               {'J', 12, 0, "MM/DD/YY"}, {'Q', 4, 0, ""},      {'D', 1, 3, ".999-"}};
  for (const auto& each : cases) {
    EXPECT_EQ(placeholder(LayoutItem::of_field({}, each.width, {1, each.type, each.decimals})),
              each.shown);
  }
}

TEST_F(SectionTest, SavesLongRunsAsRunsAndTheRestInPiecesOf24) {
  load(
      "rule 1 10 39 -\ntext 1 45 TOTAL\nrule 2 1 24 x\nrule 2 216 240 y\n"
      "text 200 3 \"The quick brown fox has  jumped\"\nvariable 200 40 7:D9",
      200);
  // A run of 24 becomes text, while one of 25 stays a run. The long text breaks at its double
  // blank: the first piece holds 23 letters and blanks from column 3, and "jumped" starts 25
  // columns on, at 28.
  EXPECT_THAT(saved(), ElementsAre("1.1.1 S", "1.1.1 1,45 TOTAL", "1.1.1 1,10-39 -",
                                   "1.1.1 2,1 " + std::string(24, 'x'), "1.1.1 2,216-240 y",
                                   "1.1.1 200,3 The quick brown fox has", "1.1.1 200,28 jumped",
                                   "1.1.1 200,40 #7:D9"));
}

TEST_F(SectionTest, SavingUnchangedGivesTheSameBytes) {
  LayoutFile master;
  ASSERT_OK(master.open(kCompany.master()));
  const std::string before = site.read("FILES/KVAR00PL.DAT");
  for (const SectionId id : {SectionId{1, 1, 2}, {1, 1, 3}, {1, 2, 3}, {2, 1, 1}}) {
    ASSERT_OK(section.read(master.contents(), id));
    ASSERT_OK(master.store(section.saved_into(master.contents()).contents));
    // Only the former length is compared, so bytes added after it would not fail the test.
    EXPECT_EQ(site.read("FILES/KVAR00PL.DAT").substr(0, before.size()), before);
  }
}

TEST_F(SectionTest, ASavedSectionPrintsAsItWasShown) {
  load(
      "text 1 1 \"A heading that takes two records\"\nvariable 1 35 1:T4\ntext 1 40 end\n"
      "rule 2 3 8 +\nrule 3 1 50 -");
  ASSERT_OK(edit(insert_text, at(1, 3), "long "));
  ASSERT_OK(edit(overwrite_text, at(3, 30), " cut "));
  LayoutFile stored;
  ASSERT_OK(stored.open(kCompany));
  ASSERT_OK(stored.store(section.saved_into(file).contents));
  stored.close();

  OpenFile layouts;
  ASSERT_OK(open_record_file(kPath, OpenMode::shared, layouts));
  site.write("OUT", "");
  // The printing calls get neither file nor destination as arguments but take them from shared
  // state, so it is filled before the output starts and reset afterwards.
  common().program_number = 1;
  report_state().destination = Destination::file;
  report_state().file_name = "OUT";
  report_layout() = {.file = layouts, .highest_record = stored.contents().end() - 1, .format = 1};
  EXPECT_OK(start_report_output());
  EXPECT_OK(print_report_heading(1, {.content = Content::test_pattern, .interruptible = false}));
  EXPECT_OK(end_report_output());
  reset_report_output();

  std::string expected;
  // Print lines are padded to 80 columns and end in CR LF, unlike the trimmed lines of shown.
  for (const std::string& line : shown()) expected += format_to_buffer("%-80s\r\n", line);
  EXPECT_THAT(site.read("OUT"), testing::StartsWith(expected));
}

TEST_F(SectionTest, SaysWhichHeaderIsMissing) {
  file = contents_of("format 1 1 F\nsection 1 Label kind=R");
  EXPECT_EQ(section.read(file, {1, 2, 1}), Result::layout_not_found);
  EXPECT_EQ(section.read(file, {1, 1, 2}), Result::layout_section_not_found);
  // The section is there, but as kind R it is answered like a missing layout.
  EXPECT_EQ(section.read(file, {1, 1, 1}), Result::layout_not_found);
}

TEST_F(SectionTest, AFieldPastTheEdgeGetsALineOfItsOwn) {
  load("variable 1 238 1:T6\ntext 2 1 \"a\\x07 b\"");
  // Six columns from 238 would reach 243, past the last column 240, so the field moves below the
  // last line. The control character shows as a blank.
  EXPECT_THAT(shown(), ElementsAre("", "a  b", "XXXXXX"));
}

TEST_F(SectionTest, RecordsOutOfRangeAreCutOrCarriedUnchanged) {
  load(
      "text 1 1 zero\ntext 1 9 far\ntext 1 236 edge\nrule 2 230 240 -\nvariable 2 1 1:T5\n"
      "text 3 1 low");
  // Records 1 and 2 are the format and section headings, so the six items start at 3.
  file.at(3).key.column = 0;
  file.at(4).key.column = 250;
  file.at(5).body = LayoutBody::of(LayoutText{.length = 255, .text = {"over the edge"}});
  file.at(6).body = LayoutBody::of(LayoutRun{.last_column = 255, .character = '-'});
  file.at(7).body = LayoutBody::of(LayoutField{.width = 255, .type = 'D', .decimals = 127});
  file.at(7).key.column = 255;
  file.at(8).key.line = 255;
  // The changed keys put the records out of order, so they are arranged again before reading.
  file.arrange();
  ASSERT_OK(section.read(file, {1, 1, 1}));
  EXPECT_EQ(shown().back().size(), 240);
  EXPECT_THAT(saved(),
              ElementsAre("1.1.1 S", "1.1.1 1,0 zero", "1.1.1 1,236 over", "1.1.1 1,250 far",
                          "1.1.1 2,230 -----------", "1.1.1 3,1 #0:D240", "1.1.1 255,1 low"));
}

TEST_F(SectionTest, TextIsInsertedAlteredAndDeletedAroundFields) {
  load("text 1 1 Name:\nvariable 1 7 1:T3\ntext 1 11 end", 1);
  ASSERT_OK(edit(insert_text, at(1, 1), "Full "));
  EXPECT_THAT(shown(), ElementsAre("Full Name: XXX end"));
  // The text runs up to the field at column 12 and includes the blank before it. On the field
  // itself there is none to alter.
  EXPECT_EQ(text_to_alter(section.items(), at(1, 6)), "Name: ");
  EXPECT_EQ(text_to_alter(section.items(), at(1, 12)), "");
  ASSERT_OK(edit(overwrite_text, at(1, 6), "G"));
  // Columns 2 to 11, as deleting also stops at the field. What follows the deleted characters, the
  // field included, moves left.
  EXPECT_EQ(room_to_delete(section.items(), at(1, 2)), 10);
  EXPECT_EQ(room_to_delete(section.items(), at(2, 2)), 0);
  ASSERT_OK(edit(delete_characters, at(1, 2), 3));
  EXPECT_THAT(shown(), ElementsAre("F Game: XXX end"));
  // Not the whole rest of the line: the answer stops at 63 here, but near the edge it is the 10
  // columns from 231 to 240.
  EXPECT_EQ(room_to_insert(section.items(), at(1, 1)), 63);
  EXPECT_EQ(room_to_insert(section.items(), at(1, 231)), 10);
}

TEST_F(SectionTest, TheSectionLengthFollowsItsLines) {
  load("text 1 1 one\nvariable 2 1 1:T1", 2);
  ASSERT_OK(edit(insert_line, 2));
  EXPECT_EQ(length(), 3);
  ASSERT_OK(edit(insert_text, at(5, 1), "five"));
  EXPECT_EQ(length(), 5);
  ASSERT_OK(edit(insert_line, 6));
  EXPECT_EQ(edit(delete_line, 3), Result::line_holds_field);
  ASSERT_OK(edit(delete_line, 1));
  EXPECT_THAT(shown(), ElementsAre("", "X", "", "five"));
  EXPECT_EQ(length(), 4);

  section.measures.section.length = 1;
  ASSERT_OK(edit(overwrite_text, at(4, 1), "    "));
  EXPECT_EQ(length(), 0);
  ASSERT_OK(edit(insert_text, at(9, 1), "nine"));
  EXPECT_EQ(length(), 0);
}

TEST_F(SectionTest, NothingIsPushedPastLine240) {
  load("text 1 1 top", 240);
  EXPECT_EQ(edit(insert_line, 1), Result::no_room_to_insert);
  EXPECT_EQ(edit(insert_text, at(2, 1), "x"), Result::no_room_to_insert);
  EXPECT_THAT(shown(), ElementsAre("top"));

  load("variable 1 231 1:T10\nvariable 1 232 2:T1\ntext 240 1 last", 240);
  section.measures.section.length = 0;
  const Items before = section.items();
  EXPECT_EQ(edit(insert_line, 5), Result::no_room_to_insert);
  EXPECT_EQ(edit(insert_text, at(1, 1), "x"), Result::no_room_to_insert);
  EXPECT_EQ(section.items(), before);
}

TEST_F(SectionTest, AFieldGrowsUpToTheNextItemAndADateUpToEight) {
  load("variable 1 1 1:T3\nvariable 1 11 2:J6");
  Items items = section.items();
  // A field is found by its first column only; column 2 lies inside it.
  EXPECT_EQ(field_at(items, at(1, 2)), nullptr);
  const auto widest = [&](int column) {
    int width = 0;
    while (is_valid_width(items, *field_at(items, at(1, column)), width + 1)) ++width;
    return width;
  };
  // The first field may fill columns 1 to 10, up to its neighbour at 11. The date stops at 8,
  // although room_to_widen counts all 230 columns from 11 to the edge.
  EXPECT_EQ(widest(1), 10);
  EXPECT_EQ(widest(11), 8);
  EXPECT_EQ(room_to_widen(items, items.back()), 230);
}

TEST_F(SectionTest, BlocksCutTextAtTheirEdgesAndCarryFields) {
  load("text 1 1 abcdefgh\nvariable 2 4 9:T2");
  EXPECT_EQ(carry(BlockMode::copy, at(1, 3), at(2, 5), at(1, 3)), Result::block_does_not_fit);
  EXPECT_EQ(carry(BlockMode::move, at(1, 3), at(2, 5), at(240, 1)), Result::block_does_not_fit);
  // The corners may be given in either order. Columns 3 to 5 take "cde" out of the text, and the
  // field keeps its offset: column 4 lands at 2.
  ASSERT_OK(carry(BlockMode::copy, at(2, 5), at(1, 3), at(3, 1)));
  // A move may overlap its own old place, here by columns 6 to 8.
  ASSERT_OK(carry(BlockMode::move, at(1, 5), at(1, 8), at(1, 6)));
  EXPECT_THAT(saved(), ElementsAre("1.1.1 S", "1.1.1 1,1 abcd efgh", "1.1.1 2,4 #9:T2",
                                   "1.1.1 3,1 cde", "1.1.1 4,2 #9:T2"));
}

TEST_F(SectionTest, ABlockLedByBlanksIsCheckedWhereItLands) {
  load("text 1 20 moved\ntext 2 20 victim");
  // The text starts 19 columns into the block. At corner 1 it lands on "victim" at column 20; at
  // corner 220 it starts at 239 and runs over the edge.
  EXPECT_EQ(carry(BlockMode::move, at(1, 1), at(1, 30), at(2, 1)), Result::block_does_not_fit);
  EXPECT_EQ(carry(BlockMode::move, at(1, 1), at(1, 30), at(3, 220)), Result::block_does_not_fit);
}

TEST_F(SectionTest, AFullHeapRefusesTheReadOrTheEditAndLosesNothing) {
  const auto rules = [](int count) {
    std::string source;
    for (int line = 1; line <= count; ++line) source += format_to_buffer("rule %d 1 240 -\n", line);
    return source;
  };
  file = contents_of("format 1 1 F\nsection 1 S length=60\n" + rules(60));
  EXPECT_EQ(section.read(file, {1, 1, 1}), Result::layout_too_large);

  load(rules(47), 47);
  const Items before = section.items();
  EXPECT_EQ(carry(BlockMode::copy, at(1, 1), at(9, 200), at(50, 1)), Result::layout_too_large);
  EXPECT_EQ(section.items(), before);
  // The refusal does not stick: a small edit after it is still accepted.
  EXPECT_OK(edit(insert_text, at(48, 1), "fits"));
}

TEST_F(SectionTest, TheViewportFollowsTheCursor) {
  load("text 2 5 ab\nvariable 2 135 1:T7\ntext 30 1 z", 30);
  const struct {
    Motion motion;
    LayoutPlace cursor;
    int top;
    int left;
  } path[] = {
      {Motion::up, {1, 1}, 1, 1},
      {Motion::previous_item, {1, 1}, 1, 1},
      {Motion::next_item, {2, 5}, 1, 1},
      {Motion::next_item, {2, 135}, 1, 121},
      {Motion::previous_window, {2, 135}, 1, 61},
      {Motion::line_end, {2, 141}, 1, 121},
      {Motion::next_window, {2, 161}, 1, 161},
      {Motion::left, {2, 160}, 1, 121},
      {Motion::line_start, {2, 5}, 1, 1},
      {Motion::previous_window, {2, 161}, 1, 161},
      {Motion::next_window, {2, 1}, 1, 1},
      {Motion::window_bottom, {15, 1}, 1, 1},
      {Motion::down, {16, 1}, 6, 1},
      {Motion::last_line, {30, 1}, 16, 1},
      {Motion::next_item, {30, 1}, 16, 1},
      {Motion::window_top, {16, 1}, 16, 1},
      {Motion::previous_item, {2, 135}, 1, 121},
      {Motion::next_line, {3, 1}, 1, 1},
  };
  Viewport view;
  for (const auto& step : path) {
    // Gives the index of the failing step, which needs step to be a reference into the array and
    // not a copy.
    SCOPED_TRACE(&step - path);
    view.move(step.motion, section.items());
    EXPECT_EQ(view.cursor(), step.cursor);
    EXPECT_EQ(view.top_line(), step.top);
    EXPECT_EQ(view.left_column(), step.left);
  }
}

TEST(Ruler, NumbersEveryFifthColumnAndTheLast) {
  // Read downwards: column 10 is 1 over 0, and the last, 12, is 1 over 2.
  EXPECT_THAT(ruler_lines(12), ElementsAre("         1 1", "1...5....0.2"));
  EXPECT_EQ(ruler_lines(101).front(), std::string(99, ' ') + "11");
}

}  // namespace
}  // namespace korvo::test
