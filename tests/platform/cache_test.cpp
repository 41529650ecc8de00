#include "platform/files/cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

#include "harness/scratch.h"
#include "platform/files/file.h"

namespace korvo::test {
namespace {

using host::Sharing;

host::Buffer buffer_of(std::string& text) {
  return {reinterpret_cast<std::uint8_t*>(text.data()), text.size()};
}

/// The digest of what is on the disk, read back whole.
host::Contents contents_on_disk(const std::string& path) {
  host::Contents contents;
  const int descriptor = ::open(path.c_str(), O_RDONLY);
  EXPECT_TRUE(host::measure_contents(descriptor, contents).ok());
  ::close(descriptor);
  return contents;
}

// A work file's digest spares reading back the blocks that it wrote, so it must still be that of
// what the disk holds, whatever wrote the blocks and however often.
TEST(Cache, ShortAndLongTransfersAgreeWithAModel) {
  for (const Sharing sharing : {Sharing::exclusive, Sharing::work}) {
    const ScratchFolder folder;
    host::File file;
    ASSERT_TRUE(file.open(folder.path("A"), sharing, host::Creation::emptied).ok());
    std::mt19937 random(1);
    std::string model;
    for (int turn = 0; turn < 3000; ++turn) {
      const std::size_t offset = random() % (model.size() % 400'000 + 20'000);
      std::string bytes(1 + random() % (turn % 20 == 0 ? 70'000 : 300), static_cast<char>(turn));
      if (random() % 2 == 0) {
        ASSERT_TRUE(file.write(buffer_of(bytes), offset).ok());
        model.resize(std::max(model.size(), offset + bytes.size()));
        model.replace(offset, bytes.size(), bytes);
      } else if (offset + bytes.size() > model.size()) {
        ASSERT_EQ(file.read(buffer_of(bytes), offset), host::kEndOfFile);
      } else {
        ASSERT_TRUE(file.read(buffer_of(bytes), offset).ok());
        ASSERT_TRUE(bytes == model.substr(offset, bytes.size())) << "turn " << turn;
      }
      if (sharing == Sharing::work && turn % 250 == 0) {
        if (turn % 1000 == 0) {
          model.resize(model.size() + 5'000);
          ASSERT_TRUE(file.extend(static_cast<std::int64_t>(model.size())).ok());
        }
        ASSERT_TRUE(file.flush().ok());
        host::Contents measured;
        ASSERT_TRUE(file.measure(measured).ok());
        ASSERT_EQ(measured, contents_on_disk(folder.path("A"))) << "turn " << turn;
      }
    }
    if (sharing == Sharing::work) {
      ASSERT_TRUE(file.flush().ok());
    }
    EXPECT_TRUE(folder.read("A") == model);
  }
}

TEST(Cache, DeferredWritesSurviveBeingCrowdedOut) {
  constexpr std::int64_t kPage = host::FileCache::kPageSize;
  constexpr std::int64_t kPages = host::FileCache::kCapacity / kPage + 100;
  const ScratchFolder folder;
  host::File file;
  ASSERT_TRUE(file.open(folder.path("A"), Sharing::work, host::Creation::emptied).ok());
  for (std::int64_t page = 0; page < kPages; ++page) {
    std::string mark = std::to_string(100'000 + page);
    ASSERT_TRUE(file.write(buffer_of(mark), page * kPage + 7).ok());
  }
  for (std::int64_t page = 0; page < 200; ++page) {
    std::string mark(6, ' ');
    ASSERT_TRUE(file.read(buffer_of(mark), page * kPage + 7).ok());
    ASSERT_EQ(mark, std::to_string(100'000 + page));
  }
}

}  // namespace
}  // namespace korvo::test
