#include "core/records/probe.h"

#include "platform/files/commit_site.h"

namespace korvo {

std::string link_to_nothing_of(const std::string& name) {
  std::string path;
  return host::resolve_name(name, path).ok() ? host::link_to_nothing(path) : std::string();
}

}  // namespace korvo
