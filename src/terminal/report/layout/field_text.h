// A field item's value as it is printed or shown.
#pragma once

#include "terminal/report/layout/tables.h"

namespace korvo {

enum class NegativeForm { minus, credit, parentheses, unmarked };

/// How a report prints the amounts whose edit code is 'D' or 'F'.
struct SignForm {
  NegativeForm negative = NegativeForm::minus;
  bool inverted = false;  ///< For accounts whose normal balance is a credit.
};

/// At most the field's width; empty for a suppressed zero.
std::string field_text(const LayoutField& field, const FieldValue& value, FieldUse use,
                       SignForm sign = {});

/// `field_text` of the item's variable, or of its field in the record that an open file holds.
/// Shows its failure.
Result format_field_value(const ReportItem& item, FieldUse use, SignForm sign, std::string& text);

}  // namespace korvo
