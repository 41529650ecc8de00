// The way from a detail record up to the masters that it belongs to.
#pragma once

#include "fixer/tables/applications.h"

namespace korvo::fixer {

// Record n belongs to record n of the parent, so there is no link field to read. The value must
// stay distinct from real field numbers, which are positive.
inline constexpr int kSameRecordNumber = -1;

// One link_field serves the whole climb, so each file climbed through must hold its link in that
// same field. From KVBL file 4, field 65 leads to file 3, from there to 2, and from there to 1.
struct KeyPath {
  Application application;
  int file;
  int link_field;  ///< In the detail, and in each parent in turn: the next parent's record number.
  std::array<int, 3> parents;  ///< 0 for none.
};

// A kDiscriminators row can start the climb at a later parent: KVBL file 4 with 'D' goes straight
// to file 2, then 1. For KVPR files 16 and 17 the two parents are alternatives, 1 or 11, not
// steps.
inline constexpr KeyPath kKeyPathTable[] = {
    {Application::kvgl, 2, kSameRecordNumber, {1}},
    {Application::kvap, 5, 62, {4}},
    {Application::kvpr, 14, 5, {13}},
    {Application::kvpr, 16, 5, {1, 11}},
    {Application::kvpr, 17, 5, {1, 11}},
    {Application::kvpr, 18, 5, {1}},
    {Application::kvar, 6, 69, {1}},
    {Application::kvar, 7, 69, {6, 1}},
    {Application::kvar, 8, 69, {1}},
    {Application::kvar, 10, 69, {9}},
    {Application::kvar, 15, 69, {1}},
    {Application::kvar, 16, 69, {1}},
    {Application::kvin, 2, kSameRecordNumber, {1}},
    {Application::kvin, 6, 33, {8, 1}},
    {Application::kvin, 7, 33, {1}},
    {Application::kvin, 8, 33, {1}},
    {Application::kvin, 9, 33, {1}},
    {Application::kvin, 10, 33, {1}},
    {Application::kvpo, 4, 62, {3}},
    {Application::kvps, 2, 43, {1}},
    {Application::kvbl, 2, 65, {1}},
    {Application::kvbl, 3, 65, {2, 1}},
    {Application::kvbl, 4, 65, {3, 2, 1}},
    {Application::kvoe, 2, 65, {1}},
    {Application::kvoe, 8, 65, {9, 2, 1}},
    {Application::kvoe, 9, 65, {2, 1}},
    {Application::kvjc, 6, 5, {1}},
    {Application::kvjc, 10, 5, {8, 6, 1}},
    {Application::kvjc, 15, 5, {8, 6, 1}},
    {Application::kqrm, 5, 5, {1}},
    {Application::kqrm, 6, 5, {5}},
    {Application::kqrm, 10, 5, {9}},
    {Application::kqrm, 16, 5, {15}},
    {Application::kqga, 10, 62, {9}},
    {Application::kqga, 16, 5, {12}},
    {Application::kqga, 17, 5, {16}},
};

}  // namespace korvo::fixer
