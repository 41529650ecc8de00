// What Diagnose, Repair and Shrink share in handling a company's files. Nothing here shows a
// message.
#pragma once

#include "core/dictionary/file_set.h"
#include "core/file_names.h"
#include "core/process/reporting.h"
#include "core/records/fields.h"
#include "fixer/tables/applications.h"

namespace korvo::fixer {

/// A company of an application that the fixer knows.
struct Company {
  Application application = Application::kvgl;
  std::string number{};

  CompanyId id() const { return {std::string(code_of(application)), number}; }
  bool operator==(const Company&) const = default;
};

/// How work on a file ended, with all that a message about it needs.
struct [[nodiscard]] Outcome {
  Result result = Result::ok;
  std::string file{};
  Location location = Location::program;
  bool blames_dictionary = false;

  bool ok() const { return result == Result::ok; }
};

inline Outcome outcome_in(Slot file, Result result, Location location = Location::program) {
  return {result, make_slot_data_file_name(file), location};
}

inline Outcome outcome_in_dictionary(const CompanyId& id, Result result) {
  return {result, file_dictionary_file(id).name, Location::program, true};
}

/// How the fixer opens a company's files, alone or beside others. A run that only reads them
/// (Diagnose) may read them also while a change of them cannot be judged, or on a read-only disk.
constexpr OpenMode opening_for(bool writes) {
  return writes ? OpenMode::exclusive : OpenMode::reading;
}
constexpr OpenMode shared_opening_for(bool writes) {
  return writes ? OpenMode::shared : OpenMode::shared_reading;
}

/// Opens a master alone, as `mode` says, and leaves its key parts alone, so that it opens whatever
/// state they are in. `dictionary` is for a caller who holds FR.DAT.
Outcome open_data_part(const CompanyId& id, int file, OpenFile& opened, OpenMode mode,
                       const FileDictionary* dictionary = nullptr);

/// Whether all the key parts of a master, or of a key file's master, stand and are valid.
Outcome check_key_parts(const CompanyId& id, int file, OpenMode mode);

/// The key files of a master, or of a key file's master, whose parts are damaged or cannot be found
/// where the headers put them. Behind a part that does not stand, none can be found. Any other
/// failure of `check_key_parts` is returned as it is.
Outcome find_damaged_key_parts(const CompanyId& id, FileDictionary& dictionary, int file,
                               std::vector<int>& damaged, OpenMode mode);

/// `nodes` is the size of the key part whose header stands at `offset`, if one does. A read that
/// fails is a failure here: nothing may be repaired on the belief that no key part was there.
Result look_for_key_part(int64_t offset, int node_size, Slot slot, std::optional<int32_t>& nodes);

/// The key parts of `master` whose headers stand behind a data part of `records` records, up to the
/// first that does not.
Result find_key_parts(FileDictionary& dictionary, int master, int32_t records, Slot slot,
                      std::vector<PartExtent>& found);

/// The same for key parts that begin at `base`.
Result find_key_parts_at(FileDictionary& dictionary, int master, int64_t base, Slot slot,
                         std::vector<PartExtent>& found);

/// Gives a master and its key files their counts. Key files beyond `key_parts` are still to be
/// built, and get the nodes that so many records can need.
void set_file_size(FileDictionary& dictionary, int master, int32_t records,
                   std::span<const PartExtent> key_parts = {});

/// Brings FR.DAT in line with an open master whose data part holds `records` records.
Outcome update_fr_file_size(Slot master, int32_t records);

/// What a discriminator goes by: the first byte of a text, or the low byte of a number.
int discriminating_byte(const FieldValue& value);

}  // namespace korvo::fixer
