/*
 * Reads a layout file whole into memory, and writes it back only by building a complete new file
 * and committing it in the old one's place. Opening goes through load, which fills the contents
 * and closes the file again on a failure; create and store both end in replace. The contents in
 * memory change only after the commit, so a failed store leaves the earlier ones to read. Results
 * pass through report, which names the file by the id that was set last.
 */
#include "formedit/file/layout_file.h"

#include "core/file_names.h"
#include "core/process/reporting.h"
#include "core/records/replacement.h"

namespace korvo {
namespace {

constexpr int64_t kRecordLength = sizeof(LayoutRecord);

Result read_contents(Slot slot, LayoutContents& contents) {
  int64_t size = 0;
  if (auto result = read_record(contents.header, 0, slot); result != Result::ok) return result;
  if (auto result = record_file_size(size, slot); result != Result::ok) return result;
  // Record 0 is the file header, hence the minus one: a file ten records long stores 9. With a
  // highest used record of 6, records 1 to 6 go to records and 7 to 9 to spare; a count below 0 or
  // above 9 is refused.
  const int64_t stored = size / kRecordLength - 1;
  const int32_t used = contents.header.counts.highest_used;
  if (used < 0 || used > stored) return Result::end_of_file;

  for (int32_t number = 1; number <= stored; ++number) {
    LayoutRecord& record = (number <= used ? contents.records : contents.spare).emplace_back();
    if (auto result = read_record(record, number, slot); result != Result::ok) return result;
  }
  contents.arrange();
  return Result::ok;
}

std::string image_of(const LayoutContents& contents) {
  // The order must be the one that read_contents expects: header, used records, then the spare
  // ones.
  std::string image(as_text(bytes_of(contents.header)));
  for (const LayoutRecord& record : contents.records) image += as_text(bytes_of(record));
  for (const LayoutRecord& record : contents.spare) image += as_text(bytes_of(record));
  return image;
}

}  // namespace

Result LayoutFile::open(const CompanyId& id, OpenMode mode) { return report(load(id, mode)); }

Result LayoutFile::open_if_present(const CompanyId& id) {
  const Result result = load(id, OpenMode::exclusive);
  return result == Result::not_found ? result : report(result);
}

Result LayoutFile::create(const CompanyId& id, LayoutContents contents) {
  // With no file open, replace refuses to overwrite one that is already there.
  close();
  id_ = id;
  return store(std::move(contents));
}

Result LayoutFile::store(LayoutContents contents) {
  return with_messages_held([&] { return report(replace(std::move(contents))); });
}

Result LayoutFile::load(const CompanyId& id, OpenMode mode) {
  id_ = id;
  contents_ = {};
  Result result = open_record_file(layout_file(id), mode, file_);
  if (result == Result::ok) result = read_contents(file_, contents_);
  if (result != Result::ok) close();
  return result;
}

Result LayoutFile::replace(LayoutContents contents) {
  // This also sets the header's counts, so it must come before image_of copies the header.
  contents.arrange();
  Replacement replacement;
  Result result = replacement.begin(layout_file(id_), {.held = file_});
  // Another station may have made the file since this one found it missing.
  if (result == Result::ok && !is_open() && replacement.target() != Slot::none)
    result = Result::already_exists;
  if (result == Result::ok) result = write_bytes(text_bytes(image_of(contents)), 0, replacement);
  if (result == Result::ok) result = replacement.commit();
  if (result != Result::ok) return result;

  file_ = replacement.take_new_file();
  contents_ = std::move(contents);
  return Result::ok;
}

Result LayoutFile::report(Result result) const { return show_error(result, layout_file(id_).name); }

}  // namespace korvo
