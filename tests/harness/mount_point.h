#pragma once

#include <cstdio>
#include <string>

namespace korvo::test {

/// Where the disk that holds `path` is mounted, as the host's own tools say.
inline std::string mount_point_of(const std::string& path) {
  const std::string command = "stat --format=%m '" + path + "'";
  std::FILE* output = popen(command.c_str(), "r");
  std::string text;
  for (int c; output && (c = std::fgetc(output)) != EOF && c != '\n';) text += static_cast<char>(c);
  if (output) pclose(output);
  return text;
}

}  // namespace korvo::test
