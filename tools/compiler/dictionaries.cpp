/*
 * Reads the statements of a dictionary source and produces the two images of a company, DS and FR.
 * `take` receives one statement at a time and hands it to the file dictionary or the size
 * questions, or stores it in a record of its own. `images` joins the parts once the whole source
 * has been read.
 */
#include "compiler/image.h"
#include "compiler/size_questions.h"

namespace korvo {
namespace {

class DictionaryCompiler {
 public:
  DictionaryCompiler() { company_.company = "00"; }

  // The first word decides who reads the rest. An unknown word falls through to the last line,
  // where it is reported.
  void take(Statement& statement) {
    const std::string& keyword = statement.keyword;
    if (keyword == "version") return statement.next("text").store(version_);
    if (keyword == "title") return statement.next("text").store(company_.system_title);
    if (keyword == "company") return name_company(statement);
    if (keyword == "programs") return add_programs(statement);
    if (keyword == "file") return files_.add_master(statement);
    if (keyword == "header") return files_.add_fields(statement, Section::header);
    if (keyword == "fields") return files_.add_fields(statement, Section::data);
    if (keyword == "key") return files_.add_key(statement);
    if (keyword == "heading") return questions_.add_text(statement, 'T');
    if (keyword == "note") return questions_.add_text(statement, 0);
    if (keyword == "number") return questions_.add_number(statement);
    if (keyword == "yesno") return questions_.add_yes_no(statement);
    statement.fail_as_unknown();
  }

  DictionaryImages images() {
    std::string ds;
    append_record(ds, company_);
    append_record(ds, programs_);
    append_record(ds, AuthorizationCodeRecord());
    // Must come before the file image is made. Here the questions get access to the files, and
    // their answers replace the wanted sizes that the FR image then stores.
    ds += questions_.image(files_);
    return {ds, files_.image(version_)};
  }

 private:
  void name_company(Statement& statement) {
    statement.next("number").store(company_.company);
    statement.next("name").store(company_.name);
  }

  void add_programs(Statement& statement) {
    do {
      const std::vector<Word> ends = statement.next("numbers").split('-');
      if (ends.size() > 2) statement.place.fail("a range has two ends");
      // A single number splits into one word, which is then both front and back. The lower bound
      // of the second reading refuses a range that runs backwards. "2-3" sets folders 2 and 3.
      const int first = ends.front().number({0, kProgramCount - 1});
      const int last = ends.back().number({first, kProgramCount - 1});
      std::fill_n(programs_.folders.begin() + first, last - first + 1, kTemplatePathCode);
    } while (statement.has_more());
  }

  Text<6> version_ = kDefaultVersion;
  CompanyRecord company_;
  ProgramLocationRecord programs_;
  FileDictionaryCompiler files_;
  SizeQuestions questions_;
};

}  // namespace

DictionaryImages compile_dictionaries(const Source& source) {
  DictionaryCompiler compiler;
  feed(compiler, source);
  return compiler.images();
}

}  // namespace korvo
