#include "engines/template_copy.h"

#include <algorithm>
#include <list>
#include <tuple>
#include <vector>

#include "core/dictionary/file_dictionary.h"
#include "core/dictionary/path_table.h"
#include "core/records/probe.h"
#include "core/records/replacement.h"

namespace korvo {
namespace {

using Image = std::vector<Byte>;
using Purpose = TemplateCopy::Purpose;

template <StoredLayout T>
void append(const T& record, Image& image) {
  image.resize(image.size() + sizeof(T));
  store(record, Bytes(image).last(sizeof(T)));
}

Result make_file_dictionary(Slot source, PathCode data_folder, Image& image) {
  FileDictionaryHeader header;
  if (auto result = read_record(header, 0, source); result != Result::ok) return result;
  append(header, image);
  for (int32_t number = 1; number <= header.counts.highest_used; ++number) {
    FileRecord record;
    if (auto result = read_record(record, number, source); result != Result::ok) return result;
    if (record.section == Section::none) record.path_code = data_folder;
    append(record, image);
  }
  return Result::ok;
}

Result make_company_dictionary(Slot source, const TemplateCopy& request, PathCode program_folder,
                               Image& image) {
  CompanyRecord company;
  ProgramLocationRecord locations;
  AuthorizationCodeRecord codes;
  Result result = read_record(company, kCompanyRecordNumber, source);
  if (result == Result::ok) result = read_record(locations, kProgramLocationRecordNumber, source);
  if (result == Result::ok) result = read_record(codes, kAuthorizationRecordNumber, source);
  if (result != Result::ok) return result;

  company = request.company_record.value_or(company);
  company.company = request.id.company;
  for (PathCode& folder : locations.folders) {
    if (folder != 0) folder = program_folder;
  }
  append(company, image);
  append(locations, image);
  append(codes, image);

  SizeQuestionRecord question;
  for (int32_t number = kFirstSizeQuestionNumber; !question.is_last(); ++number) {
    result = read_record(question, number, source);
    if (result != Result::ok) return result == Result::end_of_file ? Result::ok : result;
    append(question, image);
  }
  return Result::ok;
}

/// Through a handle of its own, so that the bytes come from the host and not from our cache.
bool reads_back(const FileName& name, const Image& image) {
  OpenFile file;
  const Result opened = open_record_file(name, OpenMode::shared, file);
  if (opened == Result::file_in_use) return true;  // Another station is at work on it already.
  Image stored(image.size());
  return opened == Result::ok && read_bytes(stored, 0, file) == Result::ok && stored == image;
}

/// A file that another station holds is there.
Result look_for(const FileName& name) {
  const Result result = probe_record_file(name);
  return result == Result::file_in_use ? Result::ok : result;
}

struct Dictionary {
  FileName name;
  const Image& image;
};

/// Those of `wanted` that are to be made, in one commit, so that a company never has one of its
/// dictionaries new and the other missing or old.
class DictionaryCreation {
 public:
  explicit DictionaryCreation(const TemplateCopy& request) : request_(request) {}

  TemplateCopyOutcome run(std::span<const Dictionary> wanted) {
    for (const Dictionary& dictionary : wanted) {
      if (request_.purpose == Purpose::repair) {
        const Result result = look_for(dictionary.name);
        if (result == Result::ok) continue;
        if (result != Result::not_found) return {result, dictionary.name};
      }
      if (auto outcome = write(dictionary); !outcome.ok()) return outcome;
    }
    if (made_.empty()) return {};

    std::vector<Replacement*> replacements;
    for (Replacement& replacement : replacements_) replacements.push_back(&replacement);
    if (auto result = Replacement::commit_together(replacements); result != Result::ok)
      return {result, made_.front().name};
    for (Replacement& replacement : replacements_) replacement.take_new_file().reset();
    return check_reading_back();
  }

 private:
  TemplateCopyOutcome write(const Dictionary& dictionary) {
    request_.on_create(dictionary.name);
    Replacement& replacement = replacements_.emplace_back();
    Result result = replacement.begin(dictionary.name);
    if (result == Result::ok) result = write_bytes(dictionary.image, 0, replacement);
    if (result == Result::ok) result = flush_record_file(replacement);
    if (result != Result::ok) return {result, dictionary.name};
    made_.push_back(dictionary);
    return {};
  }

  /// After a failure none of them stays. DS.DAT goes first: without it there is no company.
  TemplateCopyOutcome check_reading_back() const {
    const auto unread = std::ranges::find_if_not(made_, [](const Dictionary& dictionary) {
      return reads_back(dictionary.name, dictionary.image);
    });
    if (unread == made_.end()) return {};
    for (auto made = made_.rbegin(); made != made_.rend(); ++made)
      std::ignore = delete_record_file(made->name);
    return {Result::disk_full, unread->name};
  }

  const TemplateCopy& request_;
  std::list<Replacement> replacements_;
  std::vector<Dictionary> made_;
};

}  // namespace

CompanyFailure check_company_exists(const CompanyId& id) {
  const Result result = look_for(company_dictionary_file(id));
  if (result == Result::ok) return {Result::company_exists, company_dictionary_file(id).name};
  CompanyFailure failure = company_failure(id, result);
  if (failure.result == Result::company_not_found) failure = {};
  return failure;
}

TemplateCopyOutcome copy_dictionary_templates(const TemplateCopy& request) {
  const FileName ds_template = company_dictionary_file(request.id.master());
  const FileName fr_template = file_dictionary_file(request.id.master());
  const FileName ds = company_dictionary_file(request.id);

  // Holding the templates to the end keeps two stations from making the same company.
  OpenFile ds_source;
  OpenFile fr_source;
  Result result = open_record_file(ds_template, OpenMode::exclusive, ds_source);
  if (result != Result::ok) return {result, ds_template};
  result = open_record_file(fr_template, OpenMode::exclusive, fr_source);
  if (result != Result::ok) return {result, fr_template};

  if (request.purpose == Purpose::new_company) {
    result = check_company_exists(request.id).result;
    if (result != Result::ok) return {result, ds};
  }

  const PathCode program_code = get_path_code(request.program_folder);
  const PathCode data_code = program_code == 0 ? 0 : get_path_code(request.data_folder);
  if (data_code == 0) return {Result::not_found};

  Image fr_image;
  Image ds_image;
  result = make_file_dictionary(fr_source, data_code, fr_image);
  if (result != Result::ok) return {result, fr_template};
  result = make_company_dictionary(ds_source, request, program_code, ds_image);
  if (result != Result::ok) return {result, ds_template};

  const Dictionary dictionaries[] = {{file_dictionary_file(request.id), fr_image}, {ds, ds_image}};
  return DictionaryCreation(request).run(dictionaries);
}

}  // namespace korvo
