// Reading the keyboard. Every wait for a key is where a hang-up ends the process.
#pragma once

#include "terminal/entry/key_decoder.h"

namespace korvo {

enum class Echo { off, on };

/// One byte, undecoded.
char read_key(Echo echo = Echo::off);

bool key_waiting();
void discard_typed_keys();

/// Makes `key` the next byte that `read_key` returns.
void push_back_key(char key);

/// One key, by the active station's sequences.
KeyCode read_decoded_key();

/// The same, with the cursor placed first.
KeyCode read_key_at(int row, int col);

/// Watches the keys typed during long work. 'S' asks for a pause; "!!" ends the watching.
class InterruptWatch {
 public:
  /// Reads the waiting keys up to the first 'S'.
  bool pause_requested();

 private:
  bool watching_ = true;
  int exclamations_ = 0;
};

}  // namespace korvo
