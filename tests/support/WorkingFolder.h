#pragma once

#include <filesystem>
#include <string>

namespace tavrion::testing {

// A fresh working folder for the test's lifetime, made current; optionally with the files a
// fresh install runs with (Trim/trim.dat, Trim/dataposition.ini, ...).
class WorkingFolder {
  public:
    enum class Contents { Empty, InstalledAssets };
    explicit WorkingFolder(Contents contents = Contents::Empty);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The whole content of a file, or nothing when it cannot be read.
std::string FileText(const std::filesystem::path& path);

} // namespace tavrion::testing
