// What the report calls a record of each file, and the field by which it is known.
#pragma once

#include "fixer/tables/applications.h"

namespace korvo::fixer {

// Stands in key_field for a record that is known by its own number, with no field to read. KVPR
// file 5 is such a file: the record number is the pay code. Being negative, it cannot match a
// field number, all of which are positive in the table.
inline constexpr int kRecordNumberKey = -1;
// Marks a file that has a row but no key of its own. Records of KVGL file 2, KVIN file 2 and KVIN
// file 9 can still be traced, because kKeyPathTable leads from each to file 1, whose records do
// have a key.
inline constexpr int kNoKey = 0;

// Names the key of one file. A field number has meaning only within the row's application: field 5
// goes with "COA No." in KVGL, "Vendor No." in KVAP and "Item" in KVIN.
struct KeyCaption {
  Application application;
  int file;
  std::string_view caption;
  // A positive field number, kRecordNumberKey or kNoKey; the last two must be ruled out before a
  // field is read by it.
  int key_field;
};

// Describes the record's own key, not its master's. A record of KVAP file 5 is known here by field
// 43, "Inv. No.", while link field 62 in kKeyPathTable leads to file 4 and its "Vendor No.". The
// lookup does not depend on the order of the rows but takes the first match, so a file should have
// one row. Captions are at most 12 characters long, as "Pay/Ded Code" is, and a longer one has to
// be checked against the room the report gives it.
inline constexpr KeyCaption kKeyCaptionTable[] = {
    {Application::kvgl, 1, "COA No.", 5},
    {Application::kvgl, 2, "", kNoKey},
    {Application::kvgl, 4, "COA No.", 62},
    {Application::kvgl, 5, "COA No.", 62},
    {Application::kvgl, 6, "COA No.", 98},
    {Application::kvgl, 7, "Empl. No.", 55},
    {Application::kvgl, 8, "COA No.", 99},
    {Application::kvgl, 9, "COA No.", 62},
    {Application::kvgl, 11, "COA No.", 105},
    {Application::kvgl, 13, "Post Code", 119},
    {Application::kvap, 1, "Vendor No.", 5},
    {Application::kvap, 2, "Vendor No.", 5},
    {Application::kvap, 4, "Vendor No.", 5},
    {Application::kvap, 5, "Inv. No.", 43},
    {Application::kvap, 6, "Vendor No.", 5},
    {Application::kvap, 7, "Vendor No.", 5},
    {Application::kvap, 8, "Vendor No.", 5},
    {Application::kvpr, 1, "Empl. No.", 16},
    {Application::kvpr, 5, "Pay Code", kRecordNumberKey},
    {Application::kvpr, 6, "Ded Code", kRecordNumberKey},
    {Application::kvpr, 7, "Ded Table", kRecordNumberKey},
    {Application::kvpr, 9, "W.C./Union", 241},
    {Application::kvpr, 11, "W.O./Cst Ctr", 260},
    {Application::kvpr, 13, "Empl. No.", 16},
    {Application::kvpr, 14, "Pay/Ded Code", 280},
    {Application::kvpr, 16, "Ded. No.", 294},
    {Application::kvpr, 17, "Pay. Type", 309},
    {Application::kvpr, 18, "Date", 325},
    {Application::kvar, 1, "Cust. No.", 18},
    {Application::kvar, 6, "Inv. No.", 72},
    {Application::kvar, 7, "Inv. Type", 87},
    {Application::kvar, 8, "Freq.Code", 89},
    {Application::kvar, 9, "Slspr. No.", kRecordNumberKey},
    {Application::kvar, 10, "Comm. No.", 106},
    {Application::kvar, 11, "Dept. No.", kRecordNumberKey},
    {Application::kvar, 12, "Tax Area", kRecordNumberKey},
    {Application::kvar, 13, "Cust. No.", 18},
    {Application::kvar, 14, "", kNoKey},
    {Application::kvar, 15, "Ship No.", 153},
    {Application::kvar, 16, "Inv. No.", 72},
    {Application::kvar, 17, "Item", 159},
    {Application::kvar, 21, "Slspr. No.", 39},
    {Application::kvin, 1, "Item", 5},
    {Application::kvin, 2, "", kNoKey},
    {Application::kvin, 6, "Detail No.", 92},
    {Application::kvin, 7, "Ref. No.", 36},
    {Application::kvin, 8, "S/N", 38},
    {Application::kvin, 9, "", kNoKey},
    {Application::kvin, 10, "Order No.", 50},
    {Application::kvin, 11, "Cat. No.", kRecordNumberKey},
    {Application::kvin, 12, "Item", 5},
    {Application::kvin, 13, "Conv No.", kRecordNumberKey},
    {Application::kvpo, 1, "Vend. No.", 5},
    {Application::kvpo, 2, "Whse. No.", kRecordNumberKey},
    {Application::kvpo, 3, "P.O. No.", 47},
    {Application::kvpo, 4, "Item", 65},
    {Application::kvpo, 5, "P.O. No.", 47},
    {Application::kvpo, 6, "Dept. No.", kRecordNumberKey},
    {Application::kvpo, 7, "Vend. No.", 5},
    {Application::kvps, 1, "Inv. No.", 5},
    {Application::kvps, 2, "Desc.", 51},
    {Application::kvps, 4, "Preset No.", kRecordNumberKey},
    {Application::kvps, 6, "Drawer No.", kRecordNumberKey},
    {Application::kvps, 9, "Terminal", kRecordNumberKey},
    {Application::kvbl, 1, "Inv. No.", 124},
    {Application::kvbl, 2, "Item", 68},
    {Application::kvbl, 3, "S/N.", 99},
    {Application::kvbl, 4, "Box", 94},
    {Application::kvbl, 5, "Carrier No.", kRecordNumberKey},
    {Application::kvoe, 1, "Ord. No.", 5},
    {Application::kvoe, 2, "Item", 68},
    {Application::kvoe, 8, "Box", 94},
    {Application::kvoe, 9, "S/N", 99},
    {Application::kvjc, 1, "W.O. No.", 34},
    {Application::kvjc, 6, "Func. No.", 95},
    {Application::kvjc, 8, "Func. No.", 95},
    {Application::kvjc, 10, "Det.Type", 189},
    {Application::kvjc, 11, "Empl. No.", 190},
    {Application::kvjc, 13, "W.O.", 34},
    {Application::kvjc, 15, "Desc.", 212},
    {Application::kvci, 1, "Record", 5},
    {Application::kqrm, 1, "Cust. No.", 40},
    {Application::kqrm, 5, "Inv. No.", 53},
    {Application::kqrm, 6, "Inv. Type", 34},
    {Application::kqrm, 7, "Slspr. No.", kRecordNumberKey},
    {Application::kqrm, 8, "Tax Area", kRecordNumberKey},
    {Application::kqrm, 9, "Item", 75},
    {Application::kqrm, 10, "Detail No.", 85},
    {Application::kqrm, 11, "Grp. No.", kRecordNumberKey},
    {Application::kqrm, 13, "Item", 75},
    {Application::kqrm, 15, "Inv. No.", 53},
    {Application::kqrm, 16, "Item Desc", 76},
    {Application::kqga, 1, "COA No.", 5},
    {Application::kqga, 3, "COA No.", 62},
    {Application::kqga, 4, "COA No.", 98},
    {Application::kqga, 5, "Vend. No.", 5},
    {Application::kqga, 8, "Vend. No.", 5},
    {Application::kqga, 9, "Vend. No.", 5},
    {Application::kqga, 10, "Inv. No.", 43},
    {Application::kqga, 11, "Vend. No.", 5},
    {Application::kqga, 12, "Empl. No.", 16},
    {Application::kqga, 15, "Ded. Table", kRecordNumberKey},
    {Application::kqga, 16, "Chk. No.", 262},
    {Application::kqga, 17, "Pay/Ded Code", 280},
    {Application::kqga, 19, "CC No.", 260},
    {Application::kvbr, 2, "Trans. No.", 23},
};

/// Null for a file whose records are not identified.
constexpr const KeyCaption* find_key_caption(Application application, int file) {
  // There are three outcomes to tell apart. KVAP file 1 gives a row with field 5, KVGL file 2 a
  // row with kNoKey, and KVTB file 1, which has no row, gives null. A non-null result is therefore
  // no proof of a key. The pointer leads into the constant table, so it stays valid and is not to
  // be freed.
  return find_row(kKeyCaptionTable, application, file);
}

}  // namespace korvo::fixer
