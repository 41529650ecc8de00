// Files and environment variables that last as long as a test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace korvo::test {

// Gives a test its own folder and its own values of environment variables, both undone by
// destructors. The folder gets a unique name in the system's temporary directory, the file methods
// take names relative to it, and its whole content is removed at the end. A variable's earlier
// value is remembered on construction and put back, so objects for the same name must end in
// reverse order, as locals do.
class ScratchFolder {
 public:
  ScratchFolder() : path_(std::filesystem::temp_directory_path() / "korvo-XXXXXX") {
    // Replaces the X's in place, so `path_` holds the real name from here on.
    if (!mkdtemp(path_.data())) std::abort();
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() { std::filesystem::remove_all(path_); }

  std::string path(std::string_view name = "") const { return path_ + '/' + std::string(name); }

  /// Makes the folders on the way.
  void write(std::string_view name, std::string_view bytes) const {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << bytes;
  }

  void write_script(std::string_view name, const std::string& commands) const {
    write(name, "#!/bin/sh\n" + commands + '\n');
    std::filesystem::permissions(path(name), std::filesystem::perms::owner_all);
  }

  std::string read(std::string_view name) const {
    std::ostringstream bytes;
    // A file that cannot be opened reads as empty.
    bytes << std::ifstream(path(name), std::ios::binary).rdbuf();
    return bytes.str();
  }

 private:
  std::string path_;
};

/// No value means unset.
class ScratchVariable {
 public:
  ScratchVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    // Copied before `set`, which may invalidate the pointer from getenv.
    if (const char* before = std::getenv(name)) before_ = before;
    set(value);
  }
  ScratchVariable(const ScratchVariable&) = delete;
  ScratchVariable& operator=(const ScratchVariable&) = delete;
  ~ScratchVariable() { set(before_); }

  void set(const std::optional<std::string>& value) const {
    value ? setenv(name_, value->c_str(), 1) : unsetenv(name_);
  }

 private:
  // Not a copy: the name must outlive this object, whose destructor uses it again.
  const char* name_;
  std::optional<std::string> before_;
};

}  // namespace korvo::test
