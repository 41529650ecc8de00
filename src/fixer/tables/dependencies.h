// Which files may be given new record numbers, and which files must then be told.
#pragma once

#include "fixer/tables/applications.h"

namespace korvo::fixer {

// How far a shrink may go in changing a file's record numbers. A file may be compacted only if its
// numbers are mere positions and the fields that refer to them are listed in
// kShrinkDependencyTable, because those fields have to be rewritten.
enum class Numbering {
  compacted,
  kept,  ///< The numbers mean something, so the file is shrunk only at its end.
  never_shrunk,
};

// One exception to the default in numbering_of, keyed by application and file together.
struct NumberingRule {
  Application application;
  int file;
  Numbering numbering;
};

// Holds only files that must not be compacted by themselves. KVPR files 5, 6 and 7 are typical:
// kKeyCaptionTable identifies their records by record number, so a new number would turn one code
// into another. A second row for the same file would have no effect, since find_row stops at the
// first. File 2 of KVGL and of KVIN is never_shrunk here and yet changes together with file 1, as
// kParallelFile says.
inline constexpr NumberingRule kNumberingRules[] = {
    {Application::kvgl, 2, Numbering::never_shrunk},
    {Application::kvpr, 5, Numbering::kept},
    {Application::kvpr, 6, Numbering::kept},
    {Application::kvpr, 7, Numbering::kept},
    {Application::kvar, 9, Numbering::kept},
    {Application::kvar, 11, Numbering::kept},
    {Application::kvar, 12, Numbering::kept},
    {Application::kvar, 13, Numbering::kept},
    {Application::kvar, 14, Numbering::never_shrunk},
    {Application::kvar, 18, Numbering::never_shrunk},
    {Application::kvar, 20, Numbering::never_shrunk},
    {Application::kvin, 2, Numbering::never_shrunk},
    {Application::kvin, 11, Numbering::kept},
    {Application::kvin, 13, Numbering::kept},
    {Application::kvin, 14, Numbering::never_shrunk},
    {Application::kvpo, 2, Numbering::kept},
    {Application::kvpo, 6, Numbering::kept},
    {Application::kvps, 6, Numbering::kept},
    {Application::kvps, 9, Numbering::never_shrunk},
    {Application::kvbl, 5, Numbering::kept},
    {Application::kvci, 5, Numbering::never_shrunk},
    {Application::kvci, 6, Numbering::never_shrunk},
    {Application::kqrm, 7, Numbering::kept},
    {Application::kqrm, 8, Numbering::kept},
    {Application::kqrm, 12, Numbering::kept},
    {Application::kqrm, 14, Numbering::never_shrunk},
    {Application::kqga, 15, Numbering::kept},
    {Application::kvbr, 1, Numbering::kept},
    {Application::kvqs, 6, Numbering::kept},
    {Application::kvqs, 10, Numbering::kept},
    {Application::kvqs, 13, Numbering::kept},
    {Application::kvqo, 1, Numbering::kept},
    {Application::kvtb, 3, Numbering::never_shrunk},
};

// A file without a row counts as compacted, so a new file whose numbers carry meaning needs a row
// before it is shrunk. File 5 of KVPR gives kept, file 1 gives compacted.
constexpr Numbering numbering_of(Application application, int file) {
  const NumberingRule* rule = find_row(kNumberingRules, application, file);
  return rule ? rule->numbering : Numbering::compacted;
}

// One field that goes stale when `file` gets new record numbers. The dependent file may belong to
// another application: field 68 of KVPO file 4 refers to KVIN file 1.
struct ShrinkDependency {
  Application application;
  int file;
  Application dependent_application;
  int dependent_file;
  int reference_field;  ///< Of the dependent file: it holds a record number of `file`.
};

// Each referring field needs its own row: KVIN file 9 points at KVIN file 1 through fields 33 and
// 47 and so has two. One field may also appear under several files, as field 65 of KVBL file 4
// does under files 1, 2 and 3; there kDiscriminators tells which file a record means, with 'D'
// leading to file 2. KVAR file 10 links to KVAR file 9 in kKeyPathTable but needs no row here, as
// file 9 keeps its numbers.
inline constexpr ShrinkDependency kShrinkDependencyTable[] = {
    {Application::kvap, 4, Application::kvap, 5, 62},
    {Application::kvpr, 1, Application::kvpr, 13, 5},
    {Application::kvpr, 1, Application::kvpr, 16, 5},
    {Application::kvpr, 1, Application::kvpr, 17, 5},
    {Application::kvpr, 1, Application::kvpr, 18, 5},
    {Application::kvpr, 11, Application::kvpr, 16, 5},
    {Application::kvpr, 11, Application::kvpr, 17, 5},
    {Application::kvpr, 13, Application::kvpr, 14, 5},
    {Application::kvar, 1, Application::kvar, 6, 69},
    {Application::kvar, 1, Application::kvar, 8, 69},
    {Application::kvar, 1, Application::kvar, 15, 69},
    {Application::kvar, 1, Application::kvar, 16, 69},
    {Application::kvar, 6, Application::kvar, 7, 69},
    {Application::kvin, 1, Application::kvin, 6, 33},
    {Application::kvin, 1, Application::kvin, 7, 33},
    {Application::kvin, 1, Application::kvin, 8, 33},
    {Application::kvin, 1, Application::kvin, 9, 33},
    {Application::kvin, 1, Application::kvin, 9, 47},
    {Application::kvin, 1, Application::kvin, 10, 33},
    {Application::kvin, 1, Application::kvin, 10, 231},
    {Application::kvin, 1, Application::kvin, 12, 34},
    {Application::kvin, 1, Application::kvpo, 4, 68},
    {Application::kvin, 1, Application::kvbl, 2, 71},
    {Application::kvin, 1, Application::kvoe, 2, 71},
    {Application::kvin, 1, Application::kvjc, 13, 192},
    {Application::kvin, 1, Application::kvjc, 10, 192},
    {Application::kvin, 8, Application::kvin, 6, 33},
    {Application::kvin, 8, Application::kvps, 2, 125},
    {Application::kvin, 8, Application::kvbl, 3, 100},
    {Application::kvin, 8, Application::kvoe, 9, 100},
    {Application::kvpo, 3, Application::kvpo, 4, 62},
    {Application::kvps, 1, Application::kvps, 2, 43},
    {Application::kvbl, 1, Application::kvbl, 2, 65},
    {Application::kvbl, 1, Application::kvbl, 4, 65},
    {Application::kvbl, 2, Application::kvbl, 3, 65},
    {Application::kvbl, 2, Application::kvbl, 4, 65},
    {Application::kvbl, 3, Application::kvbl, 4, 65},
    {Application::kvoe, 1, Application::kvoe, 2, 65},
    {Application::kvoe, 1, Application::kvoe, 8, 65},
    {Application::kvoe, 2, Application::kvoe, 8, 65},
    {Application::kvoe, 2, Application::kvoe, 9, 65},
    {Application::kvoe, 2, Application::kvbl, 2, 125},
    {Application::kvoe, 9, Application::kvoe, 8, 65},
    {Application::kvjc, 1, Application::kvjc, 6, 5},
    {Application::kvjc, 1, Application::kvjc, 15, 5},
    {Application::kvjc, 6, Application::kvjc, 10, 5},
    {Application::kvjc, 6, Application::kvjc, 15, 5},
    {Application::kvjc, 8, Application::kvjc, 10, 5},
    {Application::kvjc, 8, Application::kvjc, 15, 5},
    {Application::kqrm, 1, Application::kqrm, 5, 5},
    {Application::kqrm, 5, Application::kqrm, 6, 5},
    {Application::kqrm, 9, Application::kqrm, 11, 5},
    {Application::kqrm, 9, Application::kqrm, 13, 5},
    {Application::kqrm, 9, Application::kqrm, 16, 140},
    {Application::kqrm, 15, Application::kqrm, 16, 5},
    {Application::kqga, 9, Application::kqga, 10, 62},
    {Application::kqga, 12, Application::kqga, 16, 5},
    {Application::kqga, 16, Application::kqga, 17, 5},
    {Application::kvqs, 1, Application::kvqs, 11, 164},
    {Application::kvtb, 1, Application::kvtb, 2, 162},
    {Application::kvtb, 7, Application::kvtb, 9, 162},
};

/// Record n of this file belongs to record n of file 1, so the two are shrunk together.
inline constexpr int kParallelFile = 2;

// True for file 1 of KVGL and KVIN, and false for file 2 itself. File 2 is tied to file 1 by
// position, as kSameRecordNumber in kKeyPathTable shows, so compacting file 1 alone would leave
// its records beside the wrong ones. A new pair has to be entered in both places.
constexpr bool has_parallel_file(Application application, int file) {
  return file == 1 && (application == Application::kvgl || application == Application::kvin);
}

}  // namespace korvo::fixer
