// The size questions of DS.DAT: how answers are computed and checked, and how they size the files.
#pragma once

#include <optional>

#include "core/dictionary/file_dictionary.h"
#include "core/file_names.h"

namespace korvo {

using Questions = std::span<SizeQuestionRecord>;

/// The answer of a line whose result does not fit 32 bits, and of every line computed from it.
inline constexpr int32_t kAnswerTooLarge = INT32_MIN;

inline bool is_number(const SizeQuestionRecord& line) { return upper_case_char(line.kind) == 'V'; }
inline bool is_yes_no(const SizeQuestionRecord& line) { return upper_case_char(line.kind) == 'Y'; }
inline bool is_editable(const SizeQuestionRecord& line) {
  return line.kind == 'V' || line.kind == 'Y';
}

inline char yes_no_letter(const SizeQuestionRecord& line) {
  return line.answer.value() == line.minimum.value() ? 'N' : 'Y';
}

/// A typed line keeps its answer.
void compute_size_answer(Questions questions, size_t index);

/// Whether no file can have the size that this line asks for.
bool is_impossible_size(const SizeQuestionRecord& line);

/// Whether the line makes a master smaller than it has been built.
bool shrinks_a_file(const SizeQuestionRecord& line, const FileDictionary& dictionary);

/// Sets the records wanted of every file that a question sizes.
void apply_size_answers(Questions questions, FileDictionary& dictionary);

struct [[nodiscard]] SaveOutcome {
  Result result = Result::ok;
  FileName file{};
};

/// Replaces DS.DAT and FR.DAT, which are held in `ds` and `fr`: both or, after a failure, neither.
SaveOutcome save_file_sizes(const CompanyId& id, Questions questions,
                            const FileDictionary& dictionary, Slot ds, Slot fr);

}  // namespace korvo
