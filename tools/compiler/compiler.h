// Turns the text sources of the shipped files into their stored bytes.
// docs/templates.md describes each language. Every routine throws `SourceError` at the first fault.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvo {

/// A text to compile, and the name under which its faults are reported.
struct Source {
  Source(std::string_view contents, std::string_view file = "source")
      : text(contents), name(file) {}
  Source(const char* contents) : Source(std::string_view(contents)) {}
  Source(const std::string& contents) : Source(std::string_view(contents)) {}

  std::string text;
  std::string name;
};

/// Reads "name:line: what is wrong".
class SourceError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct DictionaryImages {
  std::string ds;
  std::string fr;
};

/// A company's DS.DAT and FR.DAT, as a template: nothing is built and every path code is 1.
///
///     file 1 "Customers" records=50 length=64
///       fields 5:T6 6:T30 7:D 8:J
///       key 2 primary 5
///       key 3 secondary 6 8
DictionaryImages compile_dictionaries(const Source& source);

/// A print layout file, PL.DAT.
///
///     format 1 1 "Customer List" length=66 width=80
///     section 1 "Detail" length=1
///       text 1 1 "Name:"
///       field 1 7 KVAR 1 6:T30
///       variable 1 40 1:D12 places=2
std::string compile_layouts(const Source& source);

/// UTMESSAG.DAT.
std::string compile_messages(const Source& source);

/// One help file with the topics of all the sources.
std::string compile_help(std::span<const Source> sources);

/// UTSCRNDF.DAT.
std::string compile_terminal_types(const Source& source);

}  // namespace korvo
