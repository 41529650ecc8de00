// Detail files whose one link field may lead into several files. Another field tells which.
#pragma once

#include "fixer/tables/applications.h"

namespace korvo::fixer {

inline constexpr int kNoFile = 0;

struct Discriminator {
  struct Choice {
    int value = 0;  ///< Of the field's first byte.
    int parent = kNoFile;
  };

  constexpr int parent_for(int value) const {
    for (const Choice& choice : choices) {
      if (choice.value == value) return choice.parent;
    }
    return kNoFile;
  }

  Application application;
  int file;
  int field;
  std::array<Choice, 5> choices;
  int last_shown = kNoFile;    ///< A record's identification goes no higher than this parent.
  int other_values = kNoFile;  ///< Where a shrink takes a value that is not listed to lead.
};

inline constexpr Discriminator kDiscriminators[] = {
    {Application::kvpr, 16, 304, {{{1, 1}, {11, 11}}}, 1},
    {Application::kvpr, 17, 308, {{{1, 1}, {11, 11}}}, 1},
    {Application::kvin, 6, 92, {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 8}}}, kNoFile, 1},
    {Application::kvbl, 4, 98, {{{'M', 1}, {'D', 2}, {'S', 3}}}},
    {Application::kvoe, 8, 98, {{{'M', 1}, {'D', 2}, {'S', 9}}}},
    {Application::kvjc, 10, 8, {{{8, 8}, {6, 6}, {1, 1}}}, 8},
    {Application::kvjc, 15, 8, {{{8, 8}, {6, 6}, {1, 1}}}, 8},
};

}  // namespace korvo::fixer
