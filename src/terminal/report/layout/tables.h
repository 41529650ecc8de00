// What an application supplies in order to print from a layout: an open PL.DAT and the variables
// that its formats use, or the items themselves. All of it is forgotten when the program leaves.
#pragma once

#include <variant>

#include "core/layouts/print_layout.h"
#include "core/records/fields.h"

namespace korvo {

/// The application's own variable, which is read each time that it is printed.
using VariableRef = std::variant<std::monostate, const double*, const int16_t*, const int32_t*,
                                 const uint8_t*, const std::string*>;

/// A layout record in memory. A section's rows stand together, and the first is its header.
struct ReportItem {
  uint8_t section = 0;  ///< Or the number of a screen item.
  LayoutKind kind = LayoutKind::header;
  uint8_t line = 0;
  uint8_t column = 0;
  LayoutBody body{};
  VariableRef value{};  ///< Of a variable's field in a table.
};

/// The body of a screen item's header, whose line and column are the area's top and left.
struct ScreenArea {
  Reserved<5> reserved1{};
  uint8_t bottom = 0;
  uint8_t right = 0;
  Reserved<21> reserved2{};
};

struct ReportVariable {
  uint8_t section = 0;
  int16_t number = 0;
  VariableRef value{};
  bool screen_only = false;
};

struct ReportLayout {
  Slot file = Slot::none;  ///< Without one, the layout is `items`.
  int32_t highest_record = 0;
  uint8_t format = 0;  ///< Of the running program.
  std::span<const ReportVariable> variables{};

  std::span<const ReportItem> items{};
  std::span<const ReportItem> screen_items{};
};

ReportLayout& report_layout();

enum class FieldUse { screen, report };

// Null when there is none.
const ReportItem* find_format_variable(int section);
const ReportItem* find_format_item(int number, LayoutKind kind);

enum class ScreenVariables { refused, admitted };

/// Shows why there is none.
const ReportVariable* find_layout_variable(int section, int number, ScreenVariables screen_only);

/// What the variable holds now. Shows its failure.
Result find_variable_value(FieldUse use, int section, int number, FieldValue& value);

}  // namespace korvo
