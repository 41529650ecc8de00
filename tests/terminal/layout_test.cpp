/*
 * Checks how values become text and how the items of a layout section become lines. field_text()
 * is called directly with tables of amounts and types; whole sections are printed into the file
 * OUT, or drawn on a console, from items built by hand or compiled from layout source. Those tests
 * fill the shared report_layout() first and then call functions that take little more than a
 * section number. That state outlives a test, so it is reset after use.
 */
#include "support/company.h"
#include "support/console.h"
#include "terminal/report/layout/screen_items.h"
#include "terminal/report/layout/section_printer.h"
#include "terminal/report/report_state.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;

TEST(FieldText, AmountsTakeTheSignFormOfTheReport) {
  using enum NegativeForm;
  // With a width of 10 the text runs to 8 characters unmarked, 9 with a minus and 10 with CR. The
  // second sign member turns the sign round, which is why 12.5 prints CR. An amount of -0.004
  // becomes 0.00 and loses its sign. kNoSignColumn gives a column of the sign to the digits, so
  // 12.55 ends at the ninth character instead of the eighth.
  const struct {
    double amount;
    SignForm sign;
    std::string_view text;
    uint8_t decimals = 2;
  } cases[] = {
      {12.5, {credit}, "   12.50 "},
      {-12.5, {minus}, "   12.50-"},
      {-12.5, {credit}, "   12.50CR"},
      {-12.5, {parentheses}, "(  12.50)"},
      {-12.5, {unmarked}, "   12.50"},
      {12.5, {credit, true}, "   12.50CR"},
      {-12.5, {parentheses, true}, "   12.50 "},
      {-0.004, {credit}, "    0.00 "},
      {-12345.67, {parentheses}, "(12345.67)"},
      {-12.55, {unmarked}, "    12.55", 2 | LayoutField::kNoSignColumn},
  };
  for (const auto& [amount, sign, text, decimals] : cases) {
    const LayoutField field{
        .width = 10, .type = 'D', .decimals = decimals, .rounding = 'N', .print_edit = 'D'};
    EXPECT_EQ(field_text(field, amount, FieldUse::report, sign), text);
  }
}

TEST(FieldText, EveryTypeFillsItsWidthOrSuppressesItsZero) {
  // -1.239 is cut to 1.23 here, not rounded to 1.24. A Y byte of 0xC8 reads as unsigned, 200, and
  // day 32 is 1 February.
  const struct {
    char type, edit;
    FieldValue value;
    std::string_view text;
  } cases[] = {
      {'F', ' ', -1.239, "   1.23-"},
      {'D', 'Z', 0.00004, ""},
      {'F', 'F', 0.0, ""},
      {'I', ' ', -7, "      7-"},
      {'I', 'Z', 0, ""},
      {'L', 'F', 0, "      0 "},
      {'Y', ' ', "\xC8", "     200"},
      {'J', ' ', 32.0, "02/01/00"},
      {'J', 'Z', 0, ""},
      {'J', ' ', 1e300, "12.31.99"},
      {'T', ' ', "%s", "%s      "},
      {'C', ' ', "Cut short", "Cut shor"},
      {'?', ' ', 1, ""},
  };
  common() = {};
  for (const auto& [type, edit, value, text] : cases) {
    LayoutField field{.width = 8, .type = type, .decimals = 2, .print_edit = edit};
    EXPECT_EQ(field_text(field, value, FieldUse::report), text) << type << edit;
    field.decimals = 127;
    // The loop counts in the field itself: widths 0, 1 and 2 must still bound the text, even with
    // 127 decimals.
    for (field.width = 0; field.width < 3; ++field.width)
      EXPECT_LE(field_text(field, value, FieldUse::report).size(), field.width);
  }
}

ReportItem heading(uint8_t section, char kind, uint8_t length) {
  return {.section = section,
          .body = LayoutBody::of(LayoutHeading{.kind = kind, .length = length})};
}

ReportItem text_item(uint8_t section, uint8_t column, std::string_view text) {
  return {section, LayoutKind::text, 1, column, LayoutBody::of(LayoutText{.text = text})};
}

// The item refers to the caller's variable instead of copying it, so the variable must outlive
// each print. The column doubles as the field number.
ReportItem variable_item(uint8_t section, uint8_t column, char type, VariableRef value) {
  const LayoutField field{.number = int16_t{column},
                          .field_class = 'V',
                          .width = 4,
                          .type = type,
                          .print_edit = 'h',
                          .screen_edit = 'D'};
  return {section, LayoutKind::field, 1, column, LayoutBody::of(field), value};
}

class LayoutTest : public SiteTest {
 protected:
  LayoutTest() {
    site.write("OUT", "");
    report_state().destination = Destination::file;
    report_state().file_name = "OUT";
    report_page().line_width = 20;
  }
  // Runs before layout_file_ is destroyed, so the shared state is reset while the file member
  // still exists.
  ~LayoutTest() override { reset_report_output(); }

  void use_layout_file(const std::string& source) {
    const std::string records = compile_layouts(source);
    site.write("PL.DAT", records);
    ASSERT_OK(open_record_file("PL.DAT", OpenMode::shared, layout_file_));
    common().program_number = 1;
    // Records are 36 bytes and numbered from 0: ten of them make 360 bytes and a highest record of
    // 9.
    report_layout() = {.file = layout_file_,
                       .highest_record = static_cast<int32_t>(records.size() / 36 - 1),
                       .format = 1};
  }

 private:
  OpenFile layout_file_;
};

TEST_F(LayoutTest, ASectionOfALayoutFileTakesVariablesAndTheFieldsOfOpenFiles) {
  use_layout_file(R"(
format 1 1 "List"
section 1 "Customer" length=3
  text 1 1 "No."
  variable 1 5 1:I3
  field 1 9 KVAR 1 19:T6
  field 1 16 KVAR 1 28:Y3
  rule 3 2 60 -
format 1 2 "Another"
section 1 "Its first" length=1
  text 1 1 "Not this"
)");
  install_company(kReceivables);
  const OpenFile customers = open_file(kReceivables, 1);
  ASSERT_OK(store_field_value(Section::data, 19, "Abbott and Sons", customers));
  ASSERT_OK(store_field_value(Section::data, 28, "\x1e", customers));
  const int16_t number = 7;
  const ReportVariable variables[] = {{1, 1, &number}};
  report_layout().variables = variables;

  EXPECT_OK(print_report_heading(1));
  EXPECT_OK(print_report_heading(1, {.content = Content::blank_line}));
  EXPECT_OK(print_report_heading(1, {.content = Content::test_pattern}));
  const std::string blank = "                    \r\n";
  const std::string rule = " -------------------\r\n";
  // Values take the three lines of the section, a blank line takes one, and the test pattern again
  // three, with X in the fields and the texts unchanged. The rule asks for 60 columns and stops at
  // the line's 20.
  EXPECT_EQ(site.read("OUT"), "No.  7  Abbott  30  \r\n" + blank + rule + blank +
                                  "No. XXX XXXXXX XXX  \r\n" + blank + rule);
  EXPECT_THAT(messages, ElementsAre());
}

TEST_F(LayoutTest, WhatIsMissingIsReportedAndLeftOut) {
  use_layout_file(R"(
format 1 1 "List"
section 1 "Line" length=1
  variable 1 1 2:I3
  field 1 5 KVAR 1 19:T6
  text 1 12 "stays"
)");
  const ReportVariable variables[] = {{1, 1}};
  report_layout().variables = variables;
  EXPECT_OK(print_report_heading(1));
  EXPECT_NE(print_report_heading(2), Result::ok);
  // Only the text prints: it starts in column 12, after eleven blanks, and the unknown section 2
  // adds no line.
  EXPECT_EQ(site.read("OUT"), "           stays    \r\n");
  EXPECT_THAT(
      messages,
      ElementsAre(ShownMessage{Location::layout_variable, Result::variable_not_supplied, ""},
                  ShownMessage{Location::report_field, Result::bad_handle, "KVARxx01.DAT"},
                  ShownMessage{Location::report_line, Result::item_not_found, ""}));
}

TEST_F(LayoutTest, ARowOfLabelsIsPrintedWhenFullAndNothingLandsOutsideTheLine) {
  std::string name;
  // Offsets are added to the item's column 2: Ann starts in column 2, Bob's place at 10 stays
  // blank, Cyril at 19 keeps two letters of the 20 columns, and Dee falls outside.
  const LayoutLabelColumns columns{.across = 4, .offsets = {0, 8, 17, 240}};
  const ReportItem items[] = {
      heading(1, 'R', 2),
      {.section = 1, .kind = LayoutKind::label_columns, .body = LayoutBody::of(columns)},
      variable_item(1, 2, 'T', &name),
      heading(2, 'N', 1),
      text_item(2, 0, "before"),
      text_item(2, 18, "across"),
      text_item(2, 255, "beyond"),
  };
  report_layout().items = items;
  for (const char* each : {"Ann", "Bob", "Cyril", "Dee"}) {
    EXPECT_EQ(site.read("OUT"), "");
    name = each;
    EXPECT_OK(
        print_report_heading(1, {.content = name == "Bob" ? Content::nothing : Content::values}));
  }
  EXPECT_OK(print_report_heading(2));
  report_page().ends_with_form_feed = true;
  EXPECT_OK(finish_report_page());
  EXPECT_EQ(site.read("OUT"), " Ann              Cy\r\n                 acr\r\n\f\r\n");
  EXPECT_EQ(print_report_heading(3), Result::layout_section_not_found);
}

using ScreenItemTest = ConsoleTest;

TEST_F(ScreenItemTest, AnAreaIsBlankedAndAFieldShown) {
  const int32_t count = -42;
  const ReportItem items[] = {
      {3, LayoutKind::header, 5, 2, LayoutBody::of(ScreenArea{.bottom = 6, .right = 4})},
      variable_item(3, 1, 'L', &count),
  };
  report_layout().screen_items = items;
  show([&] {
    for (const int row : {5, 6, 7}) print_text_at(row, 0, Attr::normal, "#######");
    blank_screen_item(3);
    blank_screen_item(4);
    EXPECT_OK(show_field_value(items[1], 7, 1));
    // This fixture is not LayoutTest, whose destructor does the reset, so the layout that was
    // given the local items is reset by hand.
    reset_report_output();
  });
  EXPECT_EQ(screen.row(5), "##   ##");
  EXPECT_EQ(screen.row(6), "##   ##");
  EXPECT_EQ(screen.row(7), "# 42-##");
  EXPECT_TRUE(screen.cell(7, 2).bright);
}

}  // namespace
}  // namespace korvo::test
