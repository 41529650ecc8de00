// How failures reach the user.
//
// This layer draws nothing, and the message display itself reads record files. The `Reporter` cuts
// that loop: the runtime fills it at start, and tests fill it with a recorder.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/base/result.h"

namespace korvo {

struct Reporter {
  void (*show_message)(Location, Result, std::string_view insert) = [](auto, auto, auto) {};
  void (*print_text)(std::string_view) = [](auto) {};
  void (*print_text_and_wait)(std::string_view) = [](auto) {};
  void (*show_last_words)(std::string_view) = [](auto) {};  ///< The process ends afterwards.
  void (*show_line_and_wait)(std::string_view) = [](auto) {};
};

Reporter& reporter();

/// A result that the user has been told of. Unlike a `Result` it may be dropped.
struct Reported {
  Result result;
  operator Result() const { return result; }
};

/// Shows `message` unless it is `ok` or another message stands. A fatal message leaves the program.
Reported show_error(Location location, Result message, std::string_view insert = {});

/// Shows `message` whatever stands: it is news of its own, as what another program would have said
/// at its end. Several such, held together, are each shown.
void show_news(Location location, Result message, std::string_view insert);

inline Reported show_error(Result message, std::string_view insert = {}) {
  return show_error(Location::program, message, insert);
}

/// Tells of a host error that no result stands for, and waits for a key.
void show_unknown_error(int operation, int error_number);

/// While one lives, `show_error` shows nothing.
class SilencedMessages {
 public:
  SilencedMessages();
  SilencedMessages(const SilencedMessages&) = delete;
  SilencedMessages& operator=(const SilencedMessages&) = delete;
  ~SilencedMessages();

 private:
  bool was_shown_;
};

/// While one lives, `show_error` shows `instead` in the place of `message`, whose advice does not
/// fit the program that runs. Its caller still gets `message`.
class ReplacedMessage {
 public:
  ReplacedMessage(Result message, Result instead);
  ReplacedMessage(const ReplacedMessage&) = delete;
  ReplacedMessage& operator=(const ReplacedMessage&) = delete;
  ~ReplacedMessage();

  /// What `show_error` shows for `message` now.
  static Result shown_for(Result message);

 private:
  ReplacedMessage* outer_;
  Result message_;
  Result instead_;
};

/// Keeps messages back until `release`. A message waits for a key, and a wait may end the process,
/// so none may come between writes that belong together, or while other stations wait for a lock.
class HeldMessages {
 public:
  HeldMessages();
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;
  ~HeldMessages();

  void release();

  /// Runs `display` now, or when the messages are released.
  static void show(std::function<void()> display);

 private:
  HeldMessages* outer_;
  std::vector<std::function<void()>> displays_;
};

/// Runs `work` to its end before any of its messages is shown.
template <class Work>
auto with_messages_held(Work work) {
  HeldMessages messages;
  auto result = work();
  messages.release();
  return result;
}

}  // namespace korvo
