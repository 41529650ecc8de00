#include "platform/files/cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "harness/scratch.h"
#include "harness/transfers.h"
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
// what the disk holds, whatever wrote the blocks and however often. Every twentieth transfer is
// long; or, for the blocks that long writes end and go on in, every other, near the file's end.
TEST(Cache, ShortAndLongTransfersAgreeWithAModel) {
  struct Pattern {
    Sharing sharing;
    int long_every;
    bool is_near_the_end;
  };
  for (const auto& [sharing, long_every, is_near_the_end] : {Pattern{Sharing::exclusive, 20, false},
                                                             {Sharing::work, 20, false},
                                                             {Sharing::work, 2, true}}) {
    SCOPED_TRACE(long_every);
    const ScratchFolder folder;
    host::File file;
    ASSERT_TRUE(file.open(folder.path("A"), sharing, host::Creation::emptied).ok());
    std::mt19937 random(1);
    std::string model;
    std::size_t long_end = 0;  // Where the last long write ended, which the next may go on from.
    for (int turn = 0; turn < 3000; ++turn) {
      const bool is_long = turn % long_every == 0;
      std::size_t offset =
          is_near_the_end ? model.size() - std::min<std::size_t>(random() % 40'000, model.size())
                          : random() % (model.size() % 400'000 + 20'000);
      if (is_long && random() % 2 == 0) offset = long_end;
      std::string bytes(1 + random() % (is_long ? 70'000 : 300), static_cast<char>(turn));
      if (is_long) long_end = offset + bytes.size();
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

// What the cache knows, it does not ask the host for: a page that a write covers whole or that lies
// behind all that has been written, nor the start of a block in which a long write ended and the
// next one goes on.
TEST(Cache, AWorkFileReadsBackNothingThatItKnows) {
  constexpr std::int64_t kPage = host::FileCache::kPageSize;
  using Writes = std::function<void(host::File&)>;
  const auto write = [](host::File& file, std::int64_t offset, std::size_t length) {
    std::string bytes(length, static_cast<char>('a' + offset % 23));
    ASSERT_TRUE(file.write(buffer_of(bytes), offset).ok());
  };
  const std::vector<std::tuple<std::string, Writes, std::int64_t>> cases = {
      {"records into the room taken for them",
       [&](host::File& file) {
         ASSERT_TRUE(file.extend(40 * kPage).ok());
         for (std::int64_t record = 0; record < 40 * kPage / 128; ++record)
           write(file, record * 128, 128);
       },
       0},
      {"runs that end inside blocks, then the records behind them",
       [&](host::File& file) {
         constexpr std::int64_t kRun = 262'272;
         for (std::int64_t run = 0; run < 5; ++run) write(file, run * kRun, kRun);
         write(file, 5 * kRun, 256);
       },
       0},
      {"whole pages over what is there",
       [&](host::File& file) {
         write(file, 0, 4 * kPage);
         write(file, kPage, kPage);
         write(file, 3 * kPage, kPage + 100);
       },
       0},
      {"a record among what is there",
       [&](host::File& file) {
         write(file, 0, 4 * kPage);
         write(file, 1000, 128);
       },
       1},
  };
  for (const auto& [name, writes, reads] : cases) {
    SCOPED_TRACE(name);
    const ScratchFolder folder;
    host::File file;
    ASSERT_TRUE(file.open(folder.path("A"), Sharing::work, host::Creation::emptied).ok());
    const Transfers transfers;
    writes(file);
    host::Contents measured;
    ASSERT_TRUE(file.measure(measured).ok());
    EXPECT_EQ(transfers.since().reads, reads);
    EXPECT_EQ(measured, contents_on_disk(folder.path("A")));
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
