#pragma once

#include <filesystem>
#include <string_view>

namespace tavrion {

// Where a file is written before it is renamed over `path`: beside it, so that the rename
// stays on one file system.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path);

// Writes `text` as the whole content of `path` through a temporary file beside it that is
// renamed over it, so that a crash never leaves half a file. False when it could not be done;
// the previous content of `path` is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

} // namespace tavrion
