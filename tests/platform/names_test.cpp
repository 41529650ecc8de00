#include "platform/names.h"

#include <gmock/gmock.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <functional>

#include "harness/scratch.h"

namespace korvo::host {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

/// Counts the opens of a folder: a listing takes one, and a look at a single name none. Collect
/// them after each, since the host merges an event with the one before it while neither is read.
class FolderOpens {
 public:
  explicit FolderOpens(const std::string& folder) : queue_(inotify_init1(IN_NONBLOCK)) {
    EXPECT_GE(inotify_add_watch(queue_, folder.c_str(), IN_OPEN), 0);
  }
  FolderOpens(const FolderOpens&) = delete;
  FolderOpens& operator=(const FolderOpens&) = delete;
  ~FolderOpens() { close(queue_); }

  int count() {
    collect();
    return opens_;
  }

  void collect() {
    alignas(inotify_event) char events[4096];
    for (ssize_t length; (length = read(queue_, events, sizeof events)) > 0;) {
      for (ssize_t at = 0; at < length;) {
        const auto& event = *reinterpret_cast<const inotify_event*>(events + at);
        if (event.len == 0) ++opens_;  // Of the folder itself, not of a file in it.
        at += static_cast<ssize_t>(sizeof event + event.len);
      }
    }
  }

 private:
  int queue_;
  int opens_ = 0;
};

class Names : public testing::Test {
 protected:
  Names() {
    for (const char* name :
         {"data/Mixed.dat", "data/twin.dat", "data/TWIN.DAT", "data/SUB.DAT/X"}) {
      folder.write(name, "");
    }
  }

  test::ScratchFolder folder;
  test::ScratchVariable drive_a{"DRIVE_A", folder.path("data")};
  test::ScratchVariable drive_b{"DRIVE_B", std::nullopt};
};

TEST_F(Names, AreFoundAsSpelledThenIgnoringCaseAndNewOnesAreCapitals) {
  const std::pair<std::string, const char*> cases[] = {
      {folder.path("DATA\\MIXED.DAT"), "data/Mixed.dat"},
      {"a:twin.dat", "data/twin.dat"},
      {"A:\\TWIN.DAT", "data/TWIN.DAT"},
      {"A:sub.dat\\\\new.dat", "data/SUB.DAT/NEW.DAT"},
  };
  for (const auto& [name, expected] : cases) {
    std::string path;
    EXPECT_TRUE(resolve_name(name, path).ok());
    EXPECT_EQ(path, folder.path(expected));
  }
}

TEST_F(Names, ANewFileThatTheUserNamedIsCalledAsTyped) {
  for (const auto& [name, expected] :
       {std::pair{"A:mixed.DAT", "data/Mixed.dat"}, {"a:Lower.txt", "data/Lower.txt"}}) {
    std::string path;
    EXPECT_TRUE(resolve_name(name, path, Naming::user).ok());
    EXPECT_EQ(path, folder.path(expected));
  }
}

TEST_F(Names, AnUnsetDriveAndAnEmbeddedNulAreRefused) {
  std::string path;
  EXPECT_EQ(resolve_name("B:FILE.DAT", path), Status(kBadDrive));
  EXPECT_FALSE(resolve_name(std::string_view("A:twin.dat\0x", 12), path).ok());
}

TEST_F(Names, PatternsFindPlainFilesIgnoringCase) {
  EXPECT_THAT(find_files("A:*.dat"), ElementsAre("Mixed.dat", "TWIN.DAT", "twin.dat"));
  EXPECT_THAT(find_files(folder.path("Data\\?????.D*")), ElementsAre("Mixed.dat"));
  EXPECT_THAT(find_files("A:*.DA"), ElementsAre());
  EXPECT_THAT(find_files("B:*"), ElementsAre());
}

TEST_F(Names, ANameThatIsNotThereDoesNotCostAListingOfItsFolderEachTime) {
  fs::last_write_time(folder.path("data"),
                      fs::file_time_type::clock::now() - std::chrono::hours(1));
  FolderOpens opens(folder.path("data"));
  for (int time = 0; time < 5; ++time) {
    for (const auto& [name, expected] :
         {std::pair{"A:absent.dat", "data/ABSENT.DAT"}, {"A:MIXED.dat", "data/Mixed.dat"}}) {
      std::string path;
      EXPECT_TRUE(resolve_name(name, path).ok());
      EXPECT_EQ(path, folder.path(expected));
      opens.collect();
    }
  }
  EXPECT_EQ(opens.count(), 1);
}

TEST_F(Names, ANameInAnotherCaseIsFoundAfterItsFolderChanges) {
  const std::string data = folder.path("data/");
  const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto look_up = [] {
    std::string path;
    EXPECT_TRUE(resolve_name("A:late.dat", path).ok());
    return path;
  };
  const std::pair<std::function<void()>, const char*> changes[] = {
      {[&] { folder.write("data/Late.dat", ""); }, "Late.dat"},
      {[&] { fs::rename(data + "Late.dat", data + "lATE.dat"); }, "lATE.dat"},
      {[&] { fs::remove(data + "lATE.dat"); }, "LATE.DAT"},
      {[&] {
         // Another folder in its place, with the same modification time.
         fs::rename(folder.path("data"), folder.path("old"));
         folder.write("data/laTe.dat", "");
         fs::last_write_time(data, an_hour_ago);
       },
       "laTe.dat"},
  };
  for (const auto& [change, spelling] : changes) {
    SCOPED_TRACE(spelling);
    fs::last_write_time(data, an_hour_ago);
    look_up();  // The folder as it was before the change.
    change();
    EXPECT_EQ(look_up(), data + spelling);
  }
}

}  // namespace
}  // namespace korvo::host
