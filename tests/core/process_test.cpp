// The heap, the environment, folder entries and naming the next program.
#include "core/dictionary/path_table.h"
#include "core/dictionary/work_file.h"
#include "core/folders.h"
#include "core/process/environment.h"
#include "core/process/leaving.h"
#include "core/process/reporting.h"
#include "core/process/switching.h"
#include "support/company.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Process = SiteTest;

// What the programs of finished changes would have said at their end is each told, also where the
// messages are held until a run of writes is over: one shown does not hide the next.
TEST_F(Process, NewsHeldTogetherIsEachShown) {
  // Raises message_shown after the first message too, and the second must still get through. The
  // insert is copied, since a view need not outlive the call.
  reporter().show_message = [](Location location, Result message, std::string_view insert) {
    messages.push_back({location, message, std::string(insert)});
    common().message_shown = true;  // As a window does.
  };
  std::ignore = with_messages_held([] {
    show_news(Location::commit, Result::reorganize_and_relink, "");
    show_news(Location::commit, Result::key_part_damaged, "KVAR01??.DAT");
    return 0;
  });
  EXPECT_EQ(messages, (std::vector<ShownMessage>{
                          {Location::commit, Result::reorganize_and_relink, ""},
                          {Location::commit, Result::key_part_damaged, "KVAR01??.DAT"}}));
}

TEST_F(Process, HeapIsFirstFitWithinItsArena) {
  // 64488 bytes is the most one block can have. SIZE_MAX is tried because any addition to it
  // before the check would wrap round to a small number.
  EXPECT_FALSE(HeapBlock::try_allocate(64489));
  EXPECT_FALSE(HeapBlock::try_allocate(SIZE_MAX));
  EXPECT_TRUE(HeapBlock::try_allocate(64488));

  // Five bytes are rounded up to six, so freeing first leaves a hole of exactly the size asked for
  // next.
  Byte* first = heap_alloc(5);
  Byte* second = heap_alloc(6);
  EXPECT_EQ(heap_block_size(first), 6u);
  heap_free(first);
  EXPECT_GT(heap_alloc(6), second) << "an exact fit is passed over";

  // The hole was not used again, so this frees a free block. The constructor below ends the
  // process where try_allocate only comes back empty.
  EXPECT_THROW(heap_free(first), ProcessEnded);
  EXPECT_THROW(HeapBlock(65000, Location::sort), ProcessEnded);
  EXPECT_EQ(console_text,
            "\nAllocation Error. 0006\n\aUTIL00:03.00:80/26R Out Of Memory. Size Needed - 65000");
}

// A handle frees its block in a destructor, where throwing would crash the process.
TEST_F(Process, AHandleWhoseBlockIsFreeAlreadyEndsTheProcessInOrder) {
  const auto free_twice = [] {
    // EXPECT_EXIT runs this in a child process and matches its stderr, so the text must go there;
    // what the child adds to console_text is lost to the parent.
    reporter().print_text = [](std::string_view text) {
      std::fputs(std::string(text).c_str(), stderr);
    };
    set_orderly_exit([](int) {
      std::fputs("released", stderr);
      return 0;
    });
    // The block is freed by hand first and again by the handle's destructor at the end of the
    // lambda.
    const HeapBlock block(6, Location::sort);
    heap_free(block.bytes().data());
  };
  // The $ makes "released" the last output, so the orderly exit comes after the error text.
  EXPECT_EXIT(free_twice(), testing::ExitedWithCode(0), "Allocation Error. 0006\n+released$");
}

TEST_F(Process, AHandleFromBeforeAResetLeavesTheNewBlocksAlone) {
  // The optional lets the old handle's destructor run at a chosen moment, after the new block has
  // taken the same address.
  std::optional<HeapBlock> old_block(std::in_place, 6, Location::sort);
  heap_reset();
  const HeapBlock new_block(6, Location::sort);
  ASSERT_EQ(new_block.bytes().data(), old_block->bytes().data());
  old_block.reset();
  EXPECT_EQ(heap_block_size(new_block.bytes().data()), 6u);
  EXPECT_EQ(console_text, "");
}

// The probes are passed in, so this needs no site. The two Detection modes read concurrent_version
// differently: '0' counts only when strict, 'c' only when lenient.
TEST(Detection, FollowsTheProbes) {
  const auto detect = [](host::SystemProbes probes, Detection how = Detection::strict) {
    return detect_os_type(probes, how);
  };
  EXPECT_EQ(detect({}), OsType::dos);
  EXPECT_EQ(detect({.network_shell_answers = 4}), OsType::netware);
  // The network shell answers here as well, so the two vectors must outweigh it.
  EXPECT_EQ(detect({.network_shell_answers = 4, .station_vector = 9, .lock_vector = 9}),
            OsType::alloy);
  EXPECT_EQ(detect({.concurrent_version = '0'}), OsType::concurrent_dos);
  EXPECT_EQ(detect({.concurrent_version = 'c'}), std::nullopt);
  EXPECT_EQ(detect({.concurrent_version = 'c'}, Detection::lenient), OsType::concurrent_dos);
  EXPECT_EQ(detect({.concurrent_version = '0'}, Detection::lenient), OsType::dos);
}

TEST_F(Process, EnvironmentSettlesConsoleAndPrinters) {
  const ScratchVariable type("OSTYPE", "6");
  // Console numbers are brought into 0 to 31: 37 - 32 = 5, and -1 becomes 31.
  for (const auto& [number, console] : {std::pair{"37", 5}, {"-1", 31}}) {
    const ScratchVariable terminal("TERMNO", number);
    check_environment(Detection::strict);
    EXPECT_EQ(get_console_number(), console);
  }
  EXPECT_EQ(common().highest_printer_number, 10);
  EXPECT_TRUE(std::filesystem::is_empty("USER"));

  EXPECT_THROW(check_environment(Detection::strict, {.dos_minor = 9}), ProcessEnded);
  // This folder exists, so its length alone must get it refused, while NOWHERE/ is refused for
  // being missing.
  std::filesystem::create_directory(std::string(79, 'L'));
  for (const std::string& folder : {std::string("NOWHERE/"), std::string(79, 'L') + '/'}) {
    const ScratchVariable files("QFILES", folder);
    // Console text piles up, and without this the second folder would pass on the first one's
    // message.
    console_text.clear();
    EXPECT_THROW(check_environment(Detection::strict), ProcessEnded);
    EXPECT_THAT(console_text, HasSubstr("Invalid Environment Variable \"QFILES\"."));
  }
}

TEST_F(Process, FolderEntriesAreExpanded) {
  const ScratchVariable root("ROOT", "C:\\A");
  const ScratchVariable huge("HUGE", std::string(79, 'x'));
  // The variable is replaced, slashes turn into backslashes and double ones into one, the text
  // after the blank is dropped and a closing backslash is added.
  EXPECT_EQ(expand_path("$ROOT/DATA//X rest", PathKind::folder), "C:\\A\\DATA\\X\\");
  EXPECT_EQ(expand_path("a", PathKind::folder), "a:");
  EXPECT_EQ(expand_path(".", PathKind::folder), ".\\");
  EXPECT_EQ(expand_path("  ", PathKind::folder), "");
  EXPECT_EQ(expand_path("$HUGE", PathKind::folder), std::nullopt);

  // The folder is there, so the last refusal below is for the length of its name.
  std::filesystem::create_directory(std::string(51, 'D'));
  EXPECT_EQ(usable_folder("data", kDataProbeName), "data\\");
  EXPECT_EQ(usable_folder("B", kDataProbeName), std::nullopt);
  EXPECT_EQ(usable_folder(std::string(51, 'D'), kDataProbeName), std::nullopt);
}

TEST_F(Process, CompaniesAreListedFromTheirDictionaries) {
  // Company 01 has two dictionaries but is listed once, and kvar01 comes back in capitals. Neither
  // 00 nor the 02 of ZNRM02 is listed.
  for (const char* name : {"KVGL01", "kvar01", "KVGLAB", "KVGL00", "ZNRM02"})
    site.write(std::string("USER/") + name + "DS.DAT", "");
  EXPECT_THAT(list_companies(), ElementsAre("01", "AB"));
  EXPECT_THAT(list_company_applications("01"), ElementsAre("KVAR", "KVGL"));
  EXPECT_THAT(list_company_applications("00"), ElementsAre());
  EXPECT_THAT(list_companies("KQ??"), ElementsAre());
  EXPECT_THAT(messages, ElementsAre()) << "finding none is no failure";

  // Three calls give only two messages, since company 00 is turned away without one.
  const ScratchVariable gone("QUSER", "GONE/");
  EXPECT_THAT(list_companies(), ElementsAre());
  EXPECT_THAT(list_company_applications("01"), ElementsAre());
  EXPECT_THAT(list_company_applications("00"), ElementsAre());
  const ShownMessage unreadable{Location::program, Result::io_error, ""};
  EXPECT_THAT(messages, ElementsAre(unreadable, unreadable));
}

std::string next_after(std::string_view text) {
  // goto_program leaves by an exception; the name it settled on stays in the common buffer.
  EXPECT_THROW(goto_program(text), ProgramLeft);
  return common().program_name_buffer;
}

TEST_F(Process, ProgramsAreFoundWhereTheyAreInstalled) {
  install_company(kLedger, "programs 0 5\nfile 1\nfields 5:T20");
  install_company(kReceivables, "programs 3\nfile 1\nfields 5:T20");
  EXPECT_EQ(next_after("p05"), "UTIL0502.OVR");
  EXPECT_EQ(next_after("PUTIL7X"), "UTIL0702.OVR");
  EXPECT_EQ(next_after("mainmenu"), "KORVO.OVR");
  EXPECT_EQ(next_after("PKVIM04"), "KVIM0402.OVR");
  EXPECT_EQ(next_after("PKVGL05"), "PROGS\\KVGL0502.OVR");
  // Program 6 is not installed, so the ledger's program 0 takes its place. Receivables has neither
  // 6 nor 0, so KVAR06 falls back to KORVO.OVR.
  EXPECT_EQ(next_after("PKVGL06"), "PROGS\\KVGL0002.OVR");
  EXPECT_EQ(next_after("PKVAR06"), "KORVO.OVR");
  EXPECT_THAT(messages, ElementsAre());

  // Without its dictionary the ledger falls back to program 0 with no folder in front, and this
  // time a message says why. It comes last because the names above need that dictionary.
  std::filesystem::remove("USER/KVGL01DS.DAT");
  EXPECT_EQ(next_after("PKVGL05"), "KVGL0002.OVR");
  EXPECT_EQ(messages.at(0),
            (ShownMessage{Location::program_location, Result::not_found, "KVGL01DS.DAT"}));
}

TEST_F(Process, WorkFileLiesInTheCompanysWorkFolder) {
  install_company(kLedger);
  // delete_work_file() takes no arguments: the ledger's identity and console 7 give the name
  // KVGL07WK.DAT, so both must be set first.
  identity() = {kLedger};
  common().console_number = 7;
  site.write("DATA/KVGL07WK.DAT", "x");
  EXPECT_OK(delete_work_file());
  EXPECT_FALSE(std::filesystem::exists("DATA/KVGL07WK.DAT"));
}

}  // namespace
}  // namespace korvo::test
