// Keys as an xterm sends them. They are strings, so they add up: `"12" + kEnter + kDown`.
#pragma once

#include <string>

namespace korvo::test {

inline const std::string kEnter = "\r";
inline const std::string kTab = "\t";
inline const std::string kBackspace = "\x7f";
inline const std::string kDelete = "\x1b[3~";

/// Followed at once by `[` or `O` it starts a sequence; press it on its own then.
inline const std::string kEscape = "\x1b";

inline const std::string kUp = "\x1b[A";
inline const std::string kDown = "\x1b[B";
inline const std::string kRight = "\x1b[C";
inline const std::string kLeft = "\x1b[D";

inline const std::string kF1 = "\x1bOP";
inline const std::string kF2 = "\x1bOQ";
inline const std::string kF3 = "\x1bOR";
inline const std::string kF4 = "\x1bOS";
inline const std::string kF5 = "\x1b[15~";
inline const std::string kF6 = "\x1b[17~";
inline const std::string kF7 = "\x1b[18~";
inline const std::string kF8 = "\x1b[19~";
inline const std::string kF9 = "\x1b[20~";

inline std::string ctrl(char letter) { return {static_cast<char>(letter & 0x1F)}; }

inline const std::string kCtrlC = ctrl('C');
inline const std::string kCtrlO = ctrl('O');
inline const std::string kCtrlQ = ctrl('Q');
inline const std::string kCtrlS = ctrl('S');
inline const std::string kCtrlZ = ctrl('Z');

}  // namespace korvo::test
