/*
 * Builds PEER.DB, the SQLite counterpart of the standard file, and runs the peers' statements on
 * it. Its keys come from the same seeds as the file's, so both sides work on the same data. Each
 * function opens a connection of its own, and the table must have been made before rows are added
 * singly.
 */
#include <sqlite3.h>

#include "bench.h"

namespace korvo::bench {
namespace {

constexpr const char* kIndexes =
    "CREATE INDEX by_first ON records(first); CREATE INDEX by_second ON records(second);";

// Owns one connection. Copying is deleted because two owners would close the same handle twice.
class Database {
 public:
  Database() { check(sqlite3_open("PEER.DB", &handle_)); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database() { sqlite3_close(handle_); }

  void run(const std::string& statements) {
    check(sqlite3_exec(handle_, statements.c_str(), nullptr, nullptr, nullptr));
  }

  /// Rows of 128 bytes.
  void insert_rows(int32_t records) {
    sqlite3_stmt* insert = nullptr;
    // Two keys of 12 bytes and a blob of 104 make 128.
    check(sqlite3_prepare_v2(handle_, "INSERT INTO records VALUES(?, ?, zeroblob(104))", -1,
                             &insert, nullptr));
    for (int32_t record = 1; record <= records; ++record) {
      const std::string first = random_key(2 * record);
      const std::string second = random_key(2 * record + 1);
      // `SQLITE_STATIC` means SQLite takes no copy of the text. Both strings therefore have to
      // live through the step, and they are bound anew in the next round.
      check(sqlite3_bind_text(insert, 1, first.c_str(), -1, SQLITE_STATIC));
      check(sqlite3_bind_text(insert, 2, second.c_str(), -1, SQLITE_STATIC));
      sqlite3_step(insert);
      // The reset returns the error of the step before it, so a failed insert is caught here.
      check(sqlite3_reset(insert));
    }
    sqlite3_finalize(insert);
  }

 private:
  static void check(int code) { require(code == SQLITE_OK ? Result::ok : Result::io_error); }

  sqlite3* handle_ = nullptr;
};

}  // namespace

void make_standard_database(int32_t records, Filling filling) {
  Database database;
  // The transaction opened here spans rows, deletion and indexes, and ends with the `COMMIT`
  // below; without it every insert would commit by itself.
  database.run("BEGIN; CREATE TABLE records(first TEXT, second TEXT, rest BLOB)");
  if (filling != Filling::empty) database.insert_rows(records);
  if (filling == Filling::every_other) database.run("DELETE FROM records WHERE rowid % 2");
  database.run(std::string(kIndexes) + "COMMIT");
}

void run_sql(const std::string& statements) { Database().run(statements); }

void insert_rows_singly(int32_t records) {
  Database database;
  // With no `BEGIN`, autocommit gives each insert its own transaction.
  database.run("PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF");
  database.insert_rows(records);
}

}  // namespace korvo::bench
