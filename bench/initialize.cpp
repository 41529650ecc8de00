/*
 * Times building a master empty from its installed dictionaries, against `dd` writing zeros.
 */
#include <filesystem>

#include "bench.h"
#include "engines/initializer.h"

namespace korvo::bench {
namespace {

void write_as_many_zeros(int32_t) {
  // With `count_bytes`, `count` means bytes and not 64k blocks, so the peer writes just the data
  // file's size. That file exists only once `run` has built it.
  shell("dd if=/dev/zero of=DATA/PEER.DAT bs=64k conv=fsync iflag=count_bytes status=none count=" +
        std::to_string(std::filesystem::file_size(kMasterPath)));
}

const Registration kInitialize({
    .name = "initialize",
    .prepare = install_standard_company,
    .run = [](int32_t) { require(initialize_data_file(kCompany, kMaster)); },
    .peer = "dd bs=64k conv=fsync",
    .run_peer = write_as_many_zeros,
    .limit = 2,
});

}  // namespace
}  // namespace korvo::bench
