// The texts of the reports "File Sizes" and "Error Messages".
#pragma once

#include <string>
#include <vector>

#include "core/records/record_file.h"

namespace korvo {

using Lines = std::vector<std::string>;

Lines file_sizes_heading(const CompanyId& id, const CompanyRecord& company, int page);
std::string file_sizes_line(const SizeQuestionRecord& question);

Lines error_messages_heading(int page);

/// The highest number that can be listed.
int last_message_number(const MessageFileHeader& header);

enum class MessageDetail { first_line, with_explanation };

/// One message and the empty line behind it.
Result list_message(Slot messages, int32_t number, MessageDetail detail, Lines& lines);

}  // namespace korvo
