/*
 * Times growing a full master to twice its size. The expansion call takes no size: preparation
 * saves the wanted record count in the file dictionary, and the peer afterwards copies the file as
 * the expansion left it.
 */
#include "bench.h"
#include "utilsetup/expand/expansion.h"

namespace korvo::bench {
namespace {

void ask_for_twice_the_size(int32_t records) {
  make_standard_file(records);
  OpenFile file;
  FileDictionary dictionary;
  require(open_file_dictionary(kCompany, OpenMode::exclusive, file, dictionary));
  // The wish is derived for each part from its own built count: 1,000 built asks for 2,000.
  for (FileDescription* part : dictionary.parts_of(kMaster))
    part->record.records_wanted = 2 * part->record.records_built;
  require(save_file_dictionary(kCompany, dictionary, file));
}

const Registration kExpand({
    .name = "expand",
    .prepare = ask_for_twice_the_size,
    .run = [](int32_t) { require(expand_data_file(kCompany, kMaster)); },
    .peer = "cp and sync of the result",
    .run_peer = [](int32_t) { copy_and_sync(kMasterPath); },
    .limit = 3,
});

}  // namespace
}  // namespace korvo::bench
