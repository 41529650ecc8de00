#pragma once

#include "core/records/record_file.h"
#include "formedit/file/layout_contents.h"

namespace korvo {

/// A company's layout file, held open and read whole. It is only ever written by replacement and in
/// order, so no failure can leave it unsorted or short of a record. Failures are shown.
class LayoutFile {
 public:
  Result open(const CompanyId& id, OpenMode mode = OpenMode::exclusive);

  /// The same, except that `not_found` is not shown.
  Result open_if_present(const CompanyId& id);

  /// Makes a file that does not exist yet, and holds it.
  Result create(const CompanyId& id, LayoutContents contents);

  /// Arranges `contents` and puts them in the file's place: all of them, or nothing.
  Result store(LayoutContents contents);

  void close() { file_.reset(); }
  bool is_open() const { return file_.is_open(); }

  const CompanyId& id() const { return id_; }
  const LayoutContents& contents() const { return contents_; }

 private:
  Result load(const CompanyId& id, OpenMode mode);
  Result replace(LayoutContents contents);
  Result report(Result result) const;

  CompanyId id_;
  OpenFile file_;
  LayoutContents contents_;
};

}  // namespace korvo
