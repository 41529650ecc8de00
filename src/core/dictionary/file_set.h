// Opening a company's data files as FR.DAT describes them: each master with its record buffer, its
// field descriptors and a slot for each key part. A file that is open already is shared and
// counted. Company 00 gives the template's descriptors and buffers, with no file behind them.
#pragma once

#include <initializer_list>

#include "core/dictionary/file_dictionary.h"
#include "core/records/probe.h"

namespace korvo {

struct OpenRequest {
  int file = 0;              ///< A master, or a key file, which opens its master too.
  OpenFile* slot = nullptr;  ///< Receives the file; closed again when the call fails.
  OpenMode mode = OpenMode::shared;
  Access access = Access::read_write;
};

struct FileSetOptions {
  enum class KeyParts {
    by_dictionary,  ///< Their bases follow from the records built in FR.DAT.
    by_headers,     ///< From the headers in the file; a part that is not valid is refused.
    left_closed,    ///< For work on the data part alone.
  };
  enum class Failure {
    leaves_program,  ///< Shown, then the application's menu.
    shown,           ///< Shown and returned; one of opening or reading FR.DAT is only returned.
    silent,
  };

  KeyParts key_parts = KeyParts::by_dictionary;
  Failure failure = Failure::leaves_program;
  bool shows_stage = true;  ///< In front of the file's name.

  /// For a caller who holds FR.DAT exclusively, so that it cannot be opened here.
  const FileDictionary* dictionary = nullptr;
};

/// The form that the maintenance programs use.
constexpr FileSetOptions maintenance_options(FileSetOptions::Failure failure) {
  return {FileSetOptions::KeyParts::by_headers, failure, false};
}

/// The numbers are shown.
enum class OpenStage {
  none = 0,
  dictionary_open,
  dictionary_read,
  file_lookup,
  master_lookup,
  master_description,
  key_description,
  folder,
  data_file,
  master_slot,
  key_part,
};

struct [[nodiscard]] OpenOutcome {
  Result result = Result::ok;
  OpenStage stage = OpenStage::none;
  int file = 0;
  std::string folder{};  ///< Of the data file that did not open.

  bool ok() const { return result == Result::ok; }
  bool blames_dictionary() const { return !ok() && stage <= OpenStage::folder; }
};

OpenOutcome open_company_files(const CompanyId& id, std::span<const OpenRequest> requests,
                               const FileSetOptions& options = {});

/// What a message about the failure says: the file, or a link on its way that leads nowhere.
FileFailure explain_open_failure(const CompanyId& id, const OpenOutcome& outcome);

inline OpenOutcome open_company_files(const CompanyId& id,
                                      std::initializer_list<OpenRequest> requests,
                                      const FileSetOptions& options = {}) {
  return open_company_files(id, std::span(requests.begin(), requests.size()), options);
}

}  // namespace korvo
