#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/WorkingFolder.h"

namespace tavrion::testing {

// The working folder of one mistake: the files a fresh install runs with, a good input of each
// kind and a bad input of each class under in/, out/ for outputs, and, when the test runs as
// root, a 64 KiB file system under full/ left without room.
class MistakeFolder {
  public:
    MistakeFolder();
    ~MistakeFolder();
    MistakeFolder(const MistakeFolder&) = delete;
    MistakeFolder& operator=(const MistakeFolder&) = delete;

    // `arguments` with "{experiment}", "{fifo}", ... replaced by their paths; an archive named
    // is made first, holding one run.
    std::vector<std::string> Expand(const std::vector<std::string>& arguments);
    // Mounts full/, puts an earlier picture there (full/old.png) and fills the rest. Empty when
    // done, else why it cannot be.
    std::string MakeFullDisk();
    // Every regular file under in/, full/ and Trim/ (the trim and positions in force) with its
    // content: what a mistake must not change.
    std::map<std::string, std::string> Inputs() const;

  private:
    void MakeArchive();

    WorkingFolder folder_;
    bool mounted_ = false;
};

} // namespace tavrion::testing
