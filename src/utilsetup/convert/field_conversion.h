#pragma once

#include "core/records/slots.h"

namespace korvo {

/// Gives `to` the value of `from`. Within one type, a text or a run of bytes is padded or cut to
/// its new length. Between types the value must arrive whole; otherwise the result is false.
bool carry_field_over(const FieldDescriptor& from, FieldDescriptor& to);

}  // namespace korvo
