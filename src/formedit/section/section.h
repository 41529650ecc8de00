// The loaded section, and its way out of a layout file's records and back into them.
#pragma once

#include "formedit/file/layout_contents.h"
#include "formedit/section/item_store.h"

namespace korvo {

struct SectionId {
  int program = 0;
  int format = 0;
  int section = 0;
};

/// What Form Size changes.
struct SectionMeasures {
  LayoutHeading format{};
  LayoutHeading section{};
  LayoutLabelColumns labels{.across = 0};  ///< Stored only for a label section.
};

/// A working copy of what Edit Mode changes. A command that fails half way simply drops it.
struct Draft {
  Items items{};
  int length = 0;  ///< The section's, in lines. One of 0 stays so.
};

class LayoutSection {
 public:
  /// All of the section, or a result that says what is missing or that it is too large. Its fields
  /// refer to the records of `file` by number.
  Result read(const LayoutContents& file, SectionId id);

  Items items() const { return store_.items(); }
  Draft draft() const { return {items(), measures.section.length}; }

  /// Normalizes the draft and makes it the section, unless it outgrows the layout or the heap.
  Result adopt(Draft draft);

  /// `file` with these measures in the section's header records.
  LayoutContents with_measures(LayoutContents file, const SectionMeasures& wanted) const;

  /// `file` with the section's items in place of its line records.
  LayoutChange saved_into(const LayoutContents& file) const;

  SectionMeasures measures;

 private:
  Result read_headers(const LayoutContents& file);
  LayoutRecords stored_records(const LayoutContents& file) const;

  SectionId id_;
  int32_t format_record_ = 0;
  int32_t section_record_ = 0;
  int32_t labels_record_ = 0;  ///< 0 unless it is a label section.
  ItemStore store_;
};

}  // namespace korvo
