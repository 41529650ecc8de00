/*
 * Looks up the layout items and variables that an application supplies. The searches run from the
 * start of a table and return the first match as a pointer into that table, and a variable's value
 * is read through its own pointer at the time of the call. A report with a layout file takes its
 * values from the list of variables; without one, and on the screen, they come from the item rows.
 */
#include "terminal/report/layout/tables.h"

#include "terminal/report/report_state.h"

namespace korvo {
namespace {

template <class Row, class Predicate>
const Row* find_row(std::span<const Row> table, Predicate fits) {
  const auto row = std::ranges::find_if(table, fits);
  return row == table.end() ? nullptr : &*row;
}

// A null pointer reads as zero or an empty text, and a row without any variable as an empty text.
struct ValueReader {
  FieldValue operator()(std::monostate) const { return std::string(); }

  template <class T>
  FieldValue operator()(const T* variable) const {
    return variable ? FieldValue(*variable) : FieldValue(T{});
  }
};

Result find_table_value(FieldUse use, int section, int number, FieldValue& value) {
  const bool on_screen = use == FieldUse::screen;
  // The section is looked up first so that a missing section and a missing variable give different
  // messages.
  if (!(on_screen ? find_format_item(section, LayoutKind::field) : find_format_variable(section)))
    return show_error(Location::variable_value, Result::item_not_found);

  const ReportLayout& layout = report_layout();
  const ReportItem* row = find_row(on_screen ? layout.screen_items : layout.items, [&](auto& item) {
    // The body is read as a field before the row's kind is known, so the kind must be tested
    // before the field's members are used.
    const auto field = item.body.template as<LayoutField>();
    return item.section == section && item.kind == LayoutKind::field && field.is_variable() &&
           field.number == number;
  });
  if (!row) return show_error(Location::variable_value, Result::variable_not_found);
  value = std::visit(ValueReader(), row->value);
  return Result::ok;
}

// Returns null so that a caller can show the reason and leave in one statement.
const ReportVariable* refuse_variable(Result reason) {
  show_error(Location::layout_variable, reason);
  return nullptr;
}

}  // namespace

ReportLayout& report_layout() { return report_state().layout; }

const ReportItem* find_format_variable(int section) {
  return find_row(report_layout().items, [&](auto& item) { return item.section == section; });
}

const ReportItem* find_format_item(int number, LayoutKind kind) {
  return find_row(report_layout().screen_items,
                  [&](auto& item) { return item.section == number && item.kind == kind; });
}

const ReportVariable* find_layout_variable(int section, int number, ScreenVariables screen_only) {
  constexpr Result kReservedToScreen = Result::bad_folder;  // The two share a message.
  const std::span variables = report_layout().variables;
  if (!find_row(variables, [&](auto& row) { return row.section == section; }))
    return refuse_variable(Result::layout_section_not_found);

  const ReportVariable* variable = find_row(
      variables, [&](auto& row) { return row.section == section && row.number == number; });
  if (!variable) return refuse_variable(Result::variable_not_supplied);
  if (variable->screen_only && screen_only == ScreenVariables::refused)
    return refuse_variable(kReservedToScreen);
  return variable;
}

Result find_variable_value(FieldUse use, int section, int number, FieldValue& value) {
  if (use == FieldUse::screen || report_layout().file == Slot::none)
    return find_table_value(use, section, number, value);

  // Screen-only variables are admitted here. When there is none, `find_layout_variable` has
  // already shown the reason.
  const ReportVariable* variable = find_layout_variable(section, number, ScreenVariables::admitted);
  if (!variable) return Result::not_found;
  value = std::visit(ValueReader(), variable->value);
  return Result::ok;
}

}  // namespace korvo
