// A station whose keyboard and screen are within the test process, for testing one routine of the
// terminal layer. Keys are typed ahead: a routine that reads more than were typed waits for ever.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include "platform/console/console.h"
#include "runtime/start.h"
#include "runtime/station.h"
#include "support/site.h"
#include "terminal/messages/messages.h"
#include "terminal/screen/frame.h"
#include "terminal/screen/window_table.h"
#include "terminal/screen/writer.h"

namespace korvo::test {

class ConsoleTest : public SiteTest {
 protected:
  explicit ConsoleTest(StationType station = StationType::xterm) {
    EXPECT_EQ(pipe(keyboard_), 0);
    dup2(keyboard_[0], STDIN_FILENO);
    define_stations(station);
    reporter() = screen_reporter();
    show([] {
      load_station_definition();
      paint_screen();
    });
  }

  ~ConsoleTest() override {
    show([] {
      release_window_buffers();
      deactivate_station();
    });
    dup2(real_input_, STDIN_FILENO);
    for (const int descriptor : {real_input_, keyboard_[0], keyboard_[1]}) close(descriptor);
  }

  void type(const std::string& keys) {
    ASSERT_EQ(write(keyboard_[1], keys.data(), keys.size()), std::ssize(keys));
  }

  /// Runs `routine` with its output going to `screen`, and returns those bytes.
  std::string show(const std::function<void()>& routine) {
    {
      const Capture capture(site.path("OUTPUT"));
      routine();
    }
    std::string bytes = site.read("OUTPUT");
    screen.feed(bytes);
    return bytes;
  }

  Screen screen;

 private:
  struct Capture {
    explicit Capture(const std::string& path) {
      std::fflush(stdout);
      const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(file, STDOUT_FILENO);
      close(file);
    }
    ~Capture() {
      host::show_console();
      dup2(real_output, STDOUT_FILENO);
      close(real_output);
    }
    int real_output = dup(STDOUT_FILENO);
  };

  int real_input_ = dup(STDIN_FILENO);
  int keyboard_[2] = {-1, -1};
};

}  // namespace korvo::test
