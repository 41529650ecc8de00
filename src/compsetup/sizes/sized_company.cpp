/*
 * Asks for an application and a company, loads what is needed to size its files and hands that to
 * the caller's work. The company exists only during one attempt, so its dictionaries are not held
 * while the user chooses another.
 */
#include "compsetup/sizes/sized_company.h"

#include "compsetup/dialogue.h"
#include "core/dictionary/company_dictionary.h"
#include "runtime/authorization.h"

namespace korvo {
namespace {

bool load_questions(SizedCompany& company) {
  constexpr size_t kSpareRecords = 2;
  std::vector<SizeQuestionRecord> questions;
  const Result result = read_size_questions(company.ds, questions);
  if (show_error(result, company_dictionary_file(company.id).name) != Result::ok) return false;

  // For 40 questions the block has room for 42 records, but the span covers just the 40. The span
  // points into the block, so the two must stay together.
  company.question_buffer =
      HeapBlock((questions.size() + kSpareRecords) * sizeof(SizeQuestionRecord), Location::program);
  company.questions =
      company.question_buffer.as_array<SizeQuestionRecord>().first(questions.size());
  std::ranges::copy(questions, company.questions.begin());
  return true;
}

bool open_company_dictionaries(SizedCompany& company) {
  // The order matters: load_questions reads through the slot that the first call fills.
  return hold_company_dictionary(company.id, company.ds, company.record) &&
         hold_file_dictionary(company.id, company.fr, company.dictionary) &&
         load_questions(company);
}

}  // namespace

void select_sized_company(const std::function<bool(SizedCompany&)>& work) {
  CompanyId id;
  const auto accept = [&] {
    // Checked before any dictionary is opened; a refusal abandons the whole form.
    if (!authorize_system_manager(id)) return Move::abandon();
    SizedCompany company{id};
    return open_company_dictionaries(company) && work(company) ? Move::next() : Move::again();
  };
  run_form({application_step(id, size_help(SizeHelp::application)),
            company_step(id, size_help(SizeHelp::company),
                         {.prepare = blank_company_name, .accept = accept})});
}

}  // namespace korvo
