#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavrion {

// An output that cannot be written; the message names the file and the problem on one line.
class OutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A file a command reads or writes, with the option (or argument) that names it.
struct CommandFile {
    std::string option;
    std::filesystem::path path;
};

// Every output must be a file of its own: one that is an input or another output (the same
// file, or before it exists the same path) would be replaced by what the command writes, and
// "-" names no file. Throws InputError naming the file and both options; empty paths are left
// out. Then each output must be writable (RequireWritableFile).
void RequireSeparateOutputs(const std::vector<CommandFile>& inputs,
                            const std::vector<CommandFile>& outputs);

// Before any work: an output must be one WritableFileProblem finds none with. Throws
// OutputError.
void RequireWritableFile(const std::filesystem::path& path);

} // namespace tavrion
