#include "platform/files/disk.h"

#include <gmock/gmock.h>

#include "harness/mount_point.h"
#include "harness/scratch.h"

namespace korvo::host {
namespace {

namespace fs = std::filesystem;

// A file's disk is that of the folder where it lies, or would be made, at the end of its links.
TEST(Disk, IsThatOfTheFolderWhereTheFileLies) {
  const test::ScratchFolder here;
  const test::ScratchVariable tmpdir("TMPDIR", "/dev/shm");
  const test::ScratchFolder there;
  here.write("A", "a");
  there.write("B", "b");
  fs::create_symlink(there.path("B"), here.path("LINK"));
  fs::create_symlink(there.path("NEW"), here.path("NEW LINK"));
  const struct {
    std::string name;
    const test::ScratchFolder& lies_in;
  } files[] = {
      {here.path("A"), here},
      {here.path("NEW"), here},
      {here.path("LINK"), there},
      {here.path("NEW LINK"), there},
  };
  for (const auto& [name, folder] : files) {
    SCOPED_TRACE(name);
    Disk disk;
    ASSERT_TRUE(disk_of(name, disk).ok());
    EXPECT_EQ(disk.mount_point, test::mount_point_of(folder.path()));
    Disk of_folder;
    ASSERT_TRUE(disk_of(folder.path("A"), of_folder).ok());
    EXPECT_EQ(disk.device, of_folder.device);
  }
  Disk disk;
  EXPECT_FALSE(disk_of(here.path("GONE/A"), disk).ok());
}

}  // namespace
}  // namespace korvo::host
