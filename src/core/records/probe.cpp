/*
 * Turns the bare result of a failed file operation into one that names the cause, by following the
 * file's name through its links and, for a read-only disk, to the mount point.
 */
#include "core/records/probe.h"

#include "platform/files/commit_site.h"
#include "platform/files/disk.h"

namespace korvo {

std::string link_to_nothing_of(const std::string& name) {
  std::string path;
  return host::resolve_name(name, path).ok() ? host::link_to_nothing(path) : std::string();
}

FileFailure explain_file_failure(Result result, const std::string& name, std::string shown) {
  // Without such a link the result falls through to the next test, which returns it with `shown`
  // unchanged.
  if (result == Result::not_found) {
    if (std::string link = link_to_nothing_of(name); !link.empty())
      return {Result::link_to_nothing, std::move(link)};
  }
  std::string path;
  if (result != Result::read_only_disk || !host::resolve_name(name, path).ok())
    return {result, std::move(shown)};
  if (std::string lies; host::where_file_lies(path, lies).ok() && lies != path)
    shown = path + " -> " + lies;
  // A failed lookup here adds nothing to the text and does not replace the result.
  if (host::Disk disk; host::disk_of(path, disk).ok())
    shown += "\non the disk mounted at " + disk.mount_point;
  return {result, std::move(shown)};
}

Reported show_file_failure(Result result, const FileName& file) {
  const auto [shown, insert] = explain_file_failure(result, file.path(), file.name);
  return show_error(shown, insert);
}

}  // namespace korvo
