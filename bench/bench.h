// Each benchmark times one operation of the system against a peer that does like work, in one run.
//
// Every phase runs in a process of its own, in a scratch site with USER/, DATA/, FILES/ and FLOPPY/
// (drive A), so phases share nothing but files, and the peak memory is that of `run` alone.
#pragma once

#include <string>

#include "core/base/result.h"
#include "core/process/state.h"

namespace korvo::bench {

using Phase = void (*)(int32_t records);

struct Benchmark {
  std::string_view name;
  Phase prepare = nullptr;
  Phase run = nullptr;

  std::string_view peer{};
  Phase prepare_peer = nullptr;  ///< After `run`, whose files are still there.
  Phase run_peer = nullptr;
  double limit = 0;  ///< The highest ratio that is acceptable.

  int32_t records = 1'000'000;  ///< At which the ratio is taken. A tenth of it gives the growth.
};

/// Define one at namespace scope.
struct Registration {
  explicit Registration(const Benchmark& benchmark);
};

/// Ends the benchmark unless all is well.
void require(Result result);
void shell(const std::string& command);

// The standard file: master 1 of this company, with 128-byte records whose text fields 5 and 6 are
// two random 12-byte keys (key files 2 and 3).
inline const CompanyId kCompany{"KVAP", "01"};
inline constexpr int kMaster = 1;
inline const std::string kMasterPath = "DATA/KVAP0101.DAT";

/// Twelve random capitals, the same for the same seed.
std::string random_key(uint64_t seed);

/// Installs a company from a dictionary source. Nothing is built.
void install_dictionaries(const CompanyId& id, const std::string& source);

/// Builds a master and its key parts empty, in DATA/.
void build_empty_file(const CompanyId& id, int master);

void install_standard_company(int32_t records);

enum class Filling { empty, every_other, full };

/// Installs the standard company and builds its file, with valid keys.
void make_standard_file(int32_t records, Filling filling = Filling::full);

/// The same rows as table `records`, with an index on each key, in PEER.DB.
void make_standard_database(int32_t records, Filling filling = Filling::full);

/// Runs statements on PEER.DB, with SQLite's default durability.
void run_sql(const std::string& statements);

/// Adds the rows one by one, each in a transaction of its own: WAL, synchronous off.
void insert_rows_singly(int32_t records);

/// `cp` and `sync` of a file.
void copy_and_sync(const std::string& path);

}  // namespace korvo::bench
