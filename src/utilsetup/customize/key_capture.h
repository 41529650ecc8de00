// Collects the bytes that one key sends. Any byte may belong to a key, so the user ends the capture
// with ESC ESC RETURN, and escapes are held back until it is known that they are not that ending.
#pragma once

#include <string>

namespace korvo {

class KeyCapture {
 public:
  enum class State {
    collecting,
    complete,
    kept,       ///< Return came first: the key stays as it was.
    abandoned,  ///< Tab came first.
  };

  State take(char byte);

  /// As the station stores them.
  std::string_view bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int pending_escapes_ = 0;
};

}  // namespace korvo
