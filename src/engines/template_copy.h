// Making a company's FR.DAT and DS.DAT from its application's company-00 templates.
#pragma once

#include <functional>
#include <optional>

#include "core/base/result.h"
#include "core/dictionary/company_dictionary.h"
#include "core/file_names.h"

namespace korvo {

struct TemplateCopy {
  enum class Purpose {
    new_company,  ///< Refused when there is a DS.DAT. An FR.DAT without one is replaced.
    repair,       ///< Only what is missing is made.
  };

  CompanyId id;
  Purpose purpose = Purpose::new_company;

  // Expanded, as `usable_folder` gives them.
  std::string program_folder{};
  std::string data_folder{};

  /// Record 0 of DS.DAT; without one, the template's. Either gets the company's number.
  std::optional<CompanyRecord> company_record{};

  /// Called before each dictionary that is really made.
  std::function<void(const FileName&)> on_create = [](const FileName&) {};
};

struct [[nodiscard]] TemplateCopyOutcome {
  Result result = Result::ok;

  /// The template or dictionary at fault, for the caller's message. It has no name when a folder
  /// got no path code, which is the one failure that has been shown already.
  FileName file{};

  bool ok() const { return result == Result::ok; }
};

/// `ok` only when there is certainly no such company: `company_exists`, or what hinders the look,
/// a DS.DAT that leads nowhere included.
CompanyFailure check_company_exists(const CompanyId& id);

/// FR.DAT and DS.DAT are put in place together, complete, or neither is: a company counts as
/// installed once it has its DS.DAT. The application is not registered here.
TemplateCopyOutcome copy_dictionary_templates(const TemplateCopy& request);

}  // namespace korvo
