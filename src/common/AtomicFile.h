#pragma once

#include <filesystem>
#include <string_view>

namespace tavrion {

// Where a file is written before it is renamed over `path`: beside it, so that the rename
// stays on one file system.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path);

// Replaces the file at `path` by `text` as a whole: the text goes to a temporary file beside
// it, which is renamed over the old file once complete, so a crash or a full disk never
// leaves half a file. False, with the old file untouched, when anything fails.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

} // namespace tavrion
