// Companies for a test's site, made and inspected through the record layer.
#pragma once

#include <map>

#include "compiler/compiler.h"
#include "core/dictionary/file_set.h"
#include "core/records/fields.h"
#include "support/site.h"

namespace korvo::test {

inline const CompanyId kLedger{"KVGL", "01"};
inline const CompanyId kReceivables{"KVAR", "01"};

/// Compiles `source` over the application's templates in FILES/.
void write_templates(const std::string& application, const std::string& source);

/// Installs the company "Acme Ltd" from its application's templates, with every file built empty in
/// DATA/, and makes it this console's company.
void install_company(const CompanyId& id);

inline void install_company(const CompanyId& id, const std::string& source) {
  write_templates(id.application, source);
  install_company(id);
}

/// The company's FR.DAT as it is now.
FileDictionary read_dictionary(const CompanyId& id);

/// A master with its key parts, found as the applications find them.
OpenFile open_file(const CompanyId& id, int file, OpenMode mode = OpenMode::shared);

/// Field values by field number.
using Fields = std::map<int, FieldValue>;

/// Returns the new record's number.
int32_t add_record(Slot file, const Fields& fields);

/// Installs `id` with customers C1 to C3 in file 1, and deletes the one numbered `deleted`, so
/// that a shrink has something to do.
void install_with_customers(const CompanyId& id, int32_t deleted);

/// Orders, of which a shrink of file 2 renumbers a billing company's reference.
inline const CompanyId kOrders{"KVOE", "01"};
inline const CompanyId kBilling{"KVBL", "02"};
/// Items 2 to `items` of the orders (item 1 is deleted), and a bill of the last, which a shrink of
/// the items moves; with `keyed_bills`, the bills have a key of the item.
void install_orders_and_billing(int items = 2, bool keyed_bills = false);

/// Every record in use, by number. Texts come without their padding.
std::map<int32_t, Fields> read_records(const CompanyId& id, int file,
                                       OpenMode mode = OpenMode::shared);

/// The keys of a part in the tree's order, read without the tree's code. Fails the test unless the
/// nodes are ordered, filled and counted as a B-tree's must be.
std::vector<std::string> keys_in_order(Slot key_slot);

/// Whether the header's counts agree with the records, every part ends as it should, and every key
/// part is a valid tree that holds exactly the records' keys.
testing::AssertionResult is_sound(const CompanyId& id, int file);

}  // namespace korvo::test
