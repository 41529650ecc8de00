/*
 * Shows a panel with the versions of the data files, each read from the header in record 0 of its
 * file. A file that cannot be opened or read, or has an empty version, shows N/A, so the panel
 * never holds up the form.
 */
#include "compsetup/company/versions.h"

#include "core/file_names.h"
#include "core/layouts/print_layout.h"
#include "core/records/record_file.h"
#include "terminal/screen/output.h"

namespace korvo {
namespace {

constexpr int kHeadingRow = 4;
constexpr int kColumn = 55;
constexpr int kWidth = 16;

template <class Header>
std::string version_line(const FileName& name) {
  OpenFile file;
  Header header;
  // Each test relies on the one before: the header is read only from an open file, and its version
  // is looked at only after a good read.
  const bool is_known = open_record_file(name, OpenMode::shared, file) == Result::ok &&
                        read_record(header, 0, file) == Result::ok && header.version != "";
  // The name is cut at its first dot, so DS.DAT shows as DS; one without a dot is shown whole.
  return format_to_buffer("%s%c%.5s", name.name.substr(0, name.name.find('.')), vertical_line(),
                          is_known ? header.version.view() : "N/A");
}

}  // namespace

void show_data_file_versions(const CompanyId& id, VersionPanel panel) {
  // Without a company the last line is empty but still printed, as 16 blanks that wipe out the
  // version of a company shown earlier.
  const std::string lines[] = {
      version_line<MessageFileHeader>(message_file()),
      version_line<LayoutFileHeader>(screen_format_file(id.application)),
      version_line<HelpFileHeader>(help_file(id.application)),
      version_line<HelpFileHeader>(help_file(kUtilities)),
      version_line<FileDictionaryHeader>(file_dictionary_file(id.master())),
      panel == VersionPanel::with_company
          ? version_line<FileDictionaryHeader>(file_dictionary_file(id))
          : "",
  };
  int row = kHeadingRow;
  print_at(row, kColumn, Attr::normal, "Data File Versions");
  for (const std::string& line : lines)
    print_at(++row, kColumn, Attr::normal, "%-*s", kWidth, line);
}

}  // namespace korvo
