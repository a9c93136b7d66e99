#pragma once

#include <filesystem>
#include <string_view>

namespace tavrion {

// Replaces the file at `path` by `text` as a whole: the text goes to a temporary file beside
// it, which is renamed over the old file once complete, so a crash or a full disk never
// leaves half a file. False, with the old file untouched, when anything fails.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

} // namespace tavrion
