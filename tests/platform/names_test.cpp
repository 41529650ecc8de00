#include "platform/names.h"

#include <gmock/gmock.h>

#include "harness/scratch.h"

namespace korvo::host {
namespace {

using testing::ElementsAre;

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

}  // namespace
}  // namespace korvo::host
