// The data files of a dictionary source, and the FR.DAT that describes them.
#pragma once

#include "compiler/statement.h"
#include "core/layouts/dictionary.h"

namespace korvo {

/// Stands for the company's folders, which its installation puts in its place.
inline constexpr PathCode kTemplatePathCode = 1;

class FileDictionaryCompiler {
 public:
  void add_master(Statement& statement);
  void add_fields(Statement& statement, Section section);
  void add_key(Statement& statement);

  /// Makes `question` size the master that `file` names and its key files, beginning with the
  /// answer it has now. Every file must have been added.
  void size_by(SizeQuestionRecord& question, const Word& file);

  std::string image(const Text<6>& version) const;

 private:
  struct File {
    Place place;
    FileRecord record;
    std::vector<FieldEntry> header_fields;  ///< Of a key file, the fields of its key.
    std::vector<FieldEntry> data_fields;
  };

  File& add_file(Statement& statement, char kind);
  File& current_master(const Statement& statement);
  static FileRecord completed_record(const File& file);

  std::map<int, File> files_;
  int master_ = 0;
};

}  // namespace korvo
