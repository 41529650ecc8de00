// The size questions of a dictionary source.
#pragma once

#include "compiler/file_dictionary.h"

namespace korvo {

class SizeQuestions {
 public:
  /// A line without a value; `title` is its title byte.
  void add_text(Statement& statement, char title);
  void add_number(Statement& statement);
  void add_yes_no(Statement& statement);

  /// The questions' records and the one that ends them. Their answers size the `files`.
  std::string image(FileDictionaryCompiler& files);

 private:
  struct Question {
    std::string name;
    SizeQuestionRecord record;
    std::vector<Word> sized_files;
  };

  Question read_question(Statement& statement, char kind) const;
  int index_of(const Word& name) const;
  int64_t compute_sum(SizeQuestionRecord& record, const std::vector<Word>& terms) const;
  int64_t compute_product(SizeQuestionRecord& record, const Word& factor) const;

  std::vector<Question> questions_;
};

}  // namespace korvo
