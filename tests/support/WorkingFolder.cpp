/*
 * Gives a test its own temporary folder as the current folder, which the whole process shares, so
 * nested objects must end in reverse order.
 */
#include "support/WorkingFolder.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace tavrion::testing {

WorkingFolder::WorkingFolder(Contents contents) : previous_(std::filesystem::current_path()) {
    // The process id keeps parallel test programs apart, the count the folders within one.
    static std::atomic<int> count{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tavrion-work-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "ImgData");
    if (contents == Contents::InstalledAssets)
        std::filesystem::copy(TAVRION_ASSETS_DIR, path_, std::filesystem::copy_options::recursive);
    std::filesystem::current_path(path_);
}

WorkingFolder::~WorkingFolder() {
    // Steps out before the folder is deleted.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
}

std::string FileText(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty text.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace tavrion::testing
