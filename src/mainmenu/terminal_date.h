#pragma once

namespace korvo {

/// Asks for the date format of the whole system and for this station's working date, and stores
/// both. UTCONFIG.DAT is held meanwhile. Shows its failure.
void edit_terminal_date();

}  // namespace korvo
