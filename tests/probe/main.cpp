// A program with nothing but a console: `probe pc` or `probe terminal`. It shows every key byte in
// hexadecimal, and obeys a few.
#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/console/console.h"
#include "platform/console/signals.h"
#include "platform/console/video.h"
#include "platform/system.h"

namespace {

using namespace korvo::host;

constexpr std::uint8_t kYellowOnBlue = 0x1E;

void show(const std::string& text) {
  static int next_cell = 0;
  if (!is_pc_console()) return write_console(text);
  for (const std::uint8_t character : text) {
    put_video_cell(next_cell / kVideoColumns, next_cell % kVideoColumns,
                   {character, kYellowOnBlue});
    ++next_cell;
  }
}

void hand_over(const char* executable) {
  prepare_console_hand_over();
  if (!replace_process(executable, {"terminal"}).ok()) show("failed ");
}

void work_until_key() {
  show("working ");
  while (!console_key_waiting()) pause(std::chrono::milliseconds(1));
}

}  // namespace

int main(int /*argc*/, char** argv) {
  attach_console();
  const std::string run_name = argv[1] ? argv[1] : "none";
  if (run_name == "pc") use_pc_console(Adapter::colour);
  show('<' + run_name + "> ");

  for (auto key = read_console(); key && key != 'q'; key = read_console()) {
    std::array<char, 4> digits{};
    std::snprintf(digits.data(), digits.size(), "%02x ", *key);
    show(digits.data());
    switch (*key) {
      case 'c': clear_video(kYellowOnBlue); break;
      case 'p': pause(std::chrono::milliseconds(30)); break;
      case 'w': work_until_key(); break;
      case 'x': hand_over(argv[0]); break;
      case 'X':  // With a key looked at but not read.
        if (console_key_waiting()) hand_over(argv[0]);
        break;
    }
  }
  detach_console();
  return ending_signal();
}
