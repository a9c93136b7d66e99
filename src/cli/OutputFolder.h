#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavrion {

// Makes `folder` (and its parents) if needed and proves that a file can be created in it, so
// that a run never starts capturing what it cannot keep. Empty when it can, else why not.
std::string OutputFolderProblem(const std::filesystem::path& folder);

// The folders up to `folder` that do not exist yet, as a command that may make them finds
// them. Those still empty when it ends are removed again: a command refused after making its
// output folder leaves none behind, and a folder that existed before is never touched.
class FoldersToMake {
  public:
    explicit FoldersToMake(const std::filesystem::path& folder);
    ~FoldersToMake();
    FoldersToMake(const FoldersToMake&) = delete;
    FoldersToMake& operator=(const FoldersToMake&) = delete;

  private:
    std::vector<std::filesystem::path> missing_; // the deepest first
};

} // namespace tavrion
