#include "formedit/file/update_marker.h"

#include <tuple>

#include "core/file_names.h"
#include "core/layouts/print_layout.h"
#include "core/process/reporting.h"
#include "core/records/replacement.h"

namespace korvo {
namespace {

constexpr size_t kApplicationLength = 4;

/// The company that the marker held open in `file` names. A damaged marker is deleted.
std::optional<CompanyId> company_of_marker(OpenFile& file) {
  LayoutUpdateMarker marker;
  const Result read = read_record(marker, 0, file);
  const std::string text(marker);
  // A blank inside the code or the company is taken for damage, as a shortened marker is.
  if (read != Result::ok || text.size() != LayoutUpdateMarker::kCapacity || !is_name_part(text) ||
      text.find(' ') != std::string::npos) {
    std::ignore = delete_record_file(file);  // Should it stay, it is refused again next time.
    return std::nullopt;
  }
  return CompanyId{text.substr(0, kApplicationLength), text.substr(kApplicationLength)};
}

}  // namespace

Result write_update_marker(const CompanyId& id) {
  const LayoutUpdateMarker marker(id.application + id.company);
  Replacement file;
  Result result = file.begin(layout_update_file());
  if (result == Result::ok) result = write_record(marker, 0, file);
  if (result == Result::ok) result = file.commit();
  return show_error(result, layout_update_file().name);
}

std::optional<CompanyId> read_update_marker() {
  OpenFile file;
  if (open_record_file(layout_update_file(), OpenMode::exclusive, file) != Result::ok)
    return std::nullopt;
  return company_of_marker(file);
}

// A marker that stays does no harm: Linking a file again changes nothing.
void delete_update_marker(const CompanyId& id) {
  OpenFile file;
  if (open_record_file(layout_update_file(), OpenMode::exclusive, file) != Result::ok) return;
  if (company_of_marker(file) == id) std::ignore = delete_record_file(file);
}

}  // namespace korvo
