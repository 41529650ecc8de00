#include "platform/names.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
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

/// Returns once no change made from now on can give these folders the change times that they
/// have: two seconds of the clock after their last changes, for a file system whose times are
/// whole seconds.
void let_settle(const std::vector<std::string>& folders) {
  const auto last_change = [](const std::string& folder) {
    struct stat facts {};
    EXPECT_EQ(stat(folder.c_str(), &facts), 0) << folder;
    return facts.st_ctim.tv_sec;
  };
  time_t latest = 0;
  for (const std::string& folder : folders) latest = std::max(latest, last_change(folder));
  while (time(nullptr) < latest + 2) usleep(20'000);
}

std::string look_up(const std::string& name) {
  std::string path;
  EXPECT_TRUE(resolve_name(name, path).ok()) << name;
  return path;
}

TEST_F(Names, ANameThatIsNotThereDoesNotCostAListingOfItsFolderEachTime) {
  let_settle({folder.path("data")});
  FolderOpens opens(folder.path("data"));
  for (int time = 0; time < 5; ++time) {
    EXPECT_EQ(look_up("A:absent.dat"), folder.path("data/ABSENT.DAT"));
    opens.collect();
    EXPECT_EQ(look_up("A:MIXED.dat"), folder.path("data/Mixed.dat"));
    opens.collect();
  }
  EXPECT_EQ(opens.count(), 1);
}

// On a disk whose times are whole seconds, a name that comes later in the same second leaves the
// folder's times as they were: a listing taken in that second must not be kept.
TEST_F(Names, AFolderThatChangedWithinTheLastSecondsIsListedAgain) {
  const std::string data = folder.path("data");
  const timespec whole_second{.tv_sec = time(nullptr) - 1, .tv_nsec = 0};
  const timespec times[] = {whole_second, whole_second};
  ASSERT_EQ(utimensat(AT_FDCWD, data.c_str(), times, 0), 0);
  FolderOpens opens(data);
  for (int time = 0; time < 2; ++time) {
    EXPECT_EQ(look_up("A:absent.dat"), folder.path("data/ABSENT.DAT"));
    opens.collect();
  }
  EXPECT_EQ(opens.count(), 2);
}

TEST_F(Names, ANameInAnotherCaseIsFoundAfterItsFolderChanges) {
  const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto make = [](const std::string& file) { std::ofstream{file}; };
  const struct {
    const char* before;  ///< The file that the folder holds before the change, if any.
    std::function<void(const std::string& data)> change;
    const char* spelling;
  } cases[] = {
      {nullptr, [&](auto& data) { make(data + "/Late.dat"); }, "Late.dat"},
      {"Late.dat", [](auto& data) { fs::rename(data + "/Late.dat", data + "/lATE.dat"); },
       "lATE.dat"},
      {"lATE.dat", [](auto& data) { fs::remove(data + "/lATE.dat"); }, "LATE.DAT"},
      {nullptr,
       [&](auto& data) {
         // Another folder in its place, with the same modification time.
         fs::rename(data, data + ".old");
         fs::create_directory(data);
         make(data + "/laTe.dat");
         fs::last_write_time(data, an_hour_ago);
       },
       "laTe.dat"},
  };
  // A folder for each, so that all of them can be let settle at once.
  std::vector<std::string> folders;
  for (const auto& each : cases) {
    const std::string& data = folders.emplace_back(folder.path(std::to_string(folders.size())));
    fs::create_directory(data);
    if (each.before) make(data + '/' + each.before);
    fs::last_write_time(data, an_hour_ago);
  }
  let_settle(folders);
  for (const std::string& data : folders) look_up(data + "/late.dat");  // As it was before.
  for (size_t i = 0; i < folders.size(); ++i) {
    SCOPED_TRACE(cases[i].spelling);
    cases[i].change(folders[i]);
    EXPECT_EQ(look_up(folders[i] + "/late.dat"), folders[i] + '/' + cases[i].spelling);
  }
}

}  // namespace
}  // namespace korvo::host
