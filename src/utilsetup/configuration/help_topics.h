// The help topics of the fields of the two definition programs.
#pragma once

#include "terminal/messages/help.h"

namespace korvo {

// The first argument of each help topic is its program's number and the second a number within
// that program, so second number 1 stands under both 2 and 3 without a clash.
inline constexpr int kStationProgram = 2;
inline constexpr HelpTopic kStationNumberHelp = help(kStationProgram, 1);
inline constexpr HelpTopic kStationTypeHelp = help(kStationProgram, 2);
inline constexpr HelpTopic kKeyChoiceHelp = help(kStationProgram, 3);
// The numbers skip 4 here, so a topic's number does not follow from its place in the list.
inline constexpr HelpTopic kCharacterEntryHelp = help(kStationProgram, 5);

inline constexpr int kPrinterProgram = 3;
inline constexpr HelpTopic kAllPrintersHelp = help(kPrinterProgram, 1);
inline constexpr HelpTopic kPrinterNameHelp = help(kPrinterProgram, 2);
inline constexpr HelpTopic kPrintModeHelp = help(kPrinterProgram, 3);
inline constexpr HelpTopic kPrinterCodeHelp = help(kPrinterProgram, 4);

}  // namespace korvo
