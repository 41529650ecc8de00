/*
 * Decides with each byte whether the capture goes on, counting undecided escapes instead of
 * storing them, and ends it at the latest when Sequence::kCapacity bytes are stored.
 */
#include "utilsetup/customize/key_capture.h"

#include "core/layouts/configuration.h"

namespace korvo {
namespace {

constexpr char kEscape = '\x1B';
constexpr char kStoredZero = '\x80';
constexpr int kEscapesOfEnding = 2;

}  // namespace

KeyCapture::State KeyCapture::take(char byte) {
  // Pending escapes are not in `bytes_`, so ESC ESC RETURN as the very first input gives `kept`,
  // not an empty sequence.
  if (bytes_.empty() && byte == '\r') return State::kept;
  if (bytes_.empty() && byte == '\t') return State::abandoned;
  if (pending_escapes_ == kEscapesOfEnding && byte == '\r') return State::complete;

  if (byte != kEscape) {
    bytes_.append(pending_escapes_, kEscape);
    // A zero is stored as hexadecimal 80.
    bytes_ += byte == '\0' ? kStoredZero : byte;
    pending_escapes_ = 0;
  } else if (pending_escapes_ == kEscapesOfEnding) {
    // A third escape proves the first to be part of the key: ESC ESC ESC RETURN stores one.
    bytes_ += kEscape;
  } else {
    ++pending_escapes_;
  }
  if (bytes_.size() < Sequence::kCapacity) return State::collecting;
  // Released escapes can overshoot the capacity by up to two bytes.
  bytes_.resize(Sequence::kCapacity);
  return State::complete;
}

}  // namespace korvo
