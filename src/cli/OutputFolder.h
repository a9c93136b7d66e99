#pragma once

#include <filesystem>
#include <string>

namespace tavrion {

// Makes `folder` (and its parents) if needed and proves that a file can be created in it, so
// that a run never starts capturing what it cannot keep. Empty when it can, else why not.
std::string OutputFolderProblem(const std::filesystem::path& folder);

} // namespace tavrion
