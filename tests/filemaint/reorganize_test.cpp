/*
 * Checks that key_batch_size() takes settings from 1 to 174 as they are and answers 50 for empty,
 * non-numeric, zero, negative or larger ones.
 */
#include <gtest/gtest.h>

#include "filemaint/reorganize/program.h"

namespace korvo {
namespace {

TEST(KeyBatchSize, TakesKloopOnlyWhereTheRebuildCanUseIt) {
  const std::pair<const char*, int> cases[] = {
      {"", 50}, {"0", 50}, {"175", 50},  {"-3", 50},          {"many", 50},
      {"1", 1}, {"7", 7},  {"174", 174}, {"99999999999", 50},
  };
  for (const auto& [setting, size] : cases) EXPECT_EQ(key_batch_size(setting), size) << setting;
}

}  // namespace
}  // namespace korvo
