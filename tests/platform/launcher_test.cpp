/*
 * Starts the launcher in a scratch site whose "programs" are scripts that print their own path and
 * arguments, so the output tells which file was chosen and what it was passed. The other tests
 * leave the site empty, to see how the launcher ends when no program can run.
 */
#include <gtest/gtest.h>

#include "harness/scratch.h"
#include "harness/terminal.h"

namespace korvo::test {
namespace {

class Launcher : public testing::Test {
 protected:
  void install(const std::string& name) { site.write_script(name, R"sh(printf '%s' "$0($*)")sh"); }

  Launch launch(const std::vector<std::string>& arguments) const {
    return {.executable = KORVO_LAUNCHER,
            .arguments = arguments,
            .environment = {{"QPROGS", "PROGS\\"}},
            .folder = site.path()};
  }

  std::string output_of(const std::vector<std::string>& arguments) const {
    Terminal terminal(launch(arguments));
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    return terminal.received();
  }

  ScratchFolder site;
};

TEST_F(Launcher, TriesTheNameAsPassedThenTheProgramFolderThenTheMainMenu) {
  for (const char* name : {"APPS/GL.EXE", "PROGS/GL.EXE", "PROGS/KORVO.EXE"}) install(name);
  EXPECT_EQ(output_of({"APPS\\GL.EXE", "GL01"}), "APPS/GL.EXE(GL01)");
  // The passed folder does not exist, so only the last part, GL.EXE, is looked for again in the
  // folder that `QPROGS` names.
  EXPECT_EQ(output_of({"C:\\GONE\\GL.EXE", "GL01"}), "PROGS/GL.EXE(GL01)");
  EXPECT_EQ(output_of({"APPS\\AR.EXE", "AR01"}),
            "\r\n\aProgram AR.EXE Not Found.\r\nPROGS/KORVO.EXE()");
  // A main menu in the current folder now wins over the one in PROGS. With no arguments the
  // missing name is empty, hence the two spaces in the message.
  install("KORVO.EXE");
  EXPECT_EQ(output_of({}), "\r\n\aProgram  Not Found.\r\nKORVO.EXE()");
}

TEST_F(Launcher, EndsWithTheTerminalRestoredWhenNothingCanBeStarted) {
  Terminal terminal(launch({"APPS\\AR.EXE", "AR01"}));
  EXPECT_EQ(terminal.wait_for_exit(), 1);
  EXPECT_EQ(terminal.row(3), "Error in loading overlay -APPS\\AR.EXE, code: x'0002' errno:2");
  EXPECT_TRUE(terminal.mode_is_as_found());
}

TEST_F(Launcher, GivesUpAtOnceWithoutMemory) {
  Launch starved = launch({"APPS\\AR.EXE", "AR01"});
  // With no `when`, the error hits each execve that the launcher tries. The expected output has no
  // "Not Found" line: lack of memory must stop the search, not move it on to the main menu.
  starved.prefix = {"strace", "-o", "/dev/null", "-e", "inject=execve:error=ENOMEM"};
  Terminal terminal(starved);
  EXPECT_EQ(terminal.wait_for_exit(), 0);
  EXPECT_EQ(terminal.received(), "\r\n\aInsufficient Memory Available. (AR.EXE)");
  EXPECT_TRUE(terminal.mode_is_as_found());
}

}  // namespace
}  // namespace korvo::test
