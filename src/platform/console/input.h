// Keys are taken from the terminal a byte at a time, so that those typed ahead stay in its queue
// for the next executable. The few that had to be looked at early follow in the environment.
#pragma once

namespace korvo::host {

void hand_over_unread_keys();
void take_over_unread_keys();

}  // namespace korvo::host
