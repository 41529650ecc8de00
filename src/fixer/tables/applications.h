// The applications whose files the fixer knows.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace korvo::fixer {

enum class Application {
  kvgl = 1,
  kvap,
  kvpr,
  kvar,
  kvin,
  kvpo,
  kvps,
  kvbl,
  kvoe,
  kvjc,
  kvci,
  kqrm,
  kqga,
  kvbr,
  kvqs,
  kvqo,
  znrm,
  znga,
  kvtb,
};

inline constexpr std::array<std::string_view, 19> kApplicationCodes = {
    "KVGL", "KVAP", "KVPR", "KVAR", "KVIN", "KVPO", "KVPS", "KVBL", "KVOE", "KVJC",
    "KVCI", "KQRM", "KQGA", "KVBR", "KVQS", "KVQO", "ZNRM", "ZNGA", "KVTB"};

constexpr std::string_view code_of(Application application) {
  return kApplicationCodes[static_cast<std::size_t>(application) - 1];
}

constexpr std::optional<Application> lookup_application_code(std::string_view code) {
  for (std::size_t index = 0; index < kApplicationCodes.size(); ++index) {
    if (kApplicationCodes[index] == code) return static_cast<Application>(index + 1);
  }
  return std::nullopt;
}

/// The row for one file in a table that goes by application and file, or null.
template <class Row, std::size_t N>
constexpr const Row* find_row(const Row (&table)[N], Application application, int file) {
  for (const Row& row : table) {
    if (row.application == application && row.file == file) return &row;
  }
  return nullptr;
}

}  // namespace korvo::fixer
