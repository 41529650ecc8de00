// korvo_compile: makes one shipped file from its text sources.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "compiler/compiler.h"

namespace korvo {
namespace {

constexpr const char* kUsage =
    "usage: korvo_compile ds|fr|layouts|messages|terminals OUTPUT SOURCE\n"
    "       korvo_compile help OUTPUT SOURCE...";

Source read_source(const std::string& path) {
  // Binary mode hands the bytes on without line-end translation.
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(path + ": cannot be read");
  return {std::string(std::istreambuf_iterator<char>(file), {}), path};
}

std::string compile(std::string_view kind, std::span<const Source> sources) {
  if (kind == "help") return compile_help(sources);
  // Every kind but help takes exactly one source; a wrong count or an unknown kind falls through
  // to the usage message.
  if (sources.size() == 1) {
    if (kind == "ds") return compile_dictionaries(sources[0]).ds;
    if (kind == "fr") return compile_dictionaries(sources[0]).fr;
    if (kind == "layouts") return compile_layouts(sources[0]);
    if (kind == "messages") return compile_messages(sources[0]);
    if (kind == "terminals") return compile_terminal_types(sources[0]);
  }
  throw std::runtime_error(kUsage);
}

/// The output appears whole or not at all, so a build never takes half a file for a finished one.
void write_output(const std::string& path, const std::string& image) {
  // The work file sits beside the output, so the rename normally stays within one file system and
  // needs no copying.
  const std::string work_path = path + ".tmp";
  std::ofstream file(work_path, std::ios::binary);
  file << image;
  // Closing flushes the buffer, so the test below also catches a write that fails only at that
  // point, as well as a failed open.
  file.close();
  if (!file) {
    std::filesystem::remove(work_path);
    throw std::runtime_error(path + ": cannot be written");
  }
  std::filesystem::rename(work_path, path);
}

void run(const std::vector<std::string>& arguments) {
  // Also guards subspan(2), which needs at least two elements.
  if (arguments.size() < 2) throw std::runtime_error(kUsage);
  std::vector<Source> sources;
  for (const auto& path : std::span(arguments).subspan(2)) sources.push_back(read_source(path));
  // The image is complete before write_output() starts, so a source that fails to compile leaves
  // an existing output untouched.
  write_output(arguments[1], compile(arguments[0], sources));
}

}  // namespace
}  // namespace korvo

int main(int argc, char** argv) {
  try {
    // The two pointers pick the vector's range constructor, which copies the arguments after the
    // program name into strings.
    korvo::run({argv + 1, argv + argc});
    return EXIT_SUCCESS;
  } catch (const std::runtime_error& error) {
    std::cerr << error.what() << '\n';
    return EXIT_FAILURE;
  }
}
