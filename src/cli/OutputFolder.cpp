/*
 * Prepares the folder a command writes to and takes back folders left empty. A FoldersToMake has
 * to be constructed before OutputFolderProblem creates anything, or it finds nothing missing and
 * removes nothing.
 */
#include "cli/OutputFolder.h"

#include <unistd.h>

#include <cstdlib>

namespace tavrion {

std::string OutputFolderProblem(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        return "is not a folder and cannot be made one";
    // mkstemp creates a file under a new name and puts that name into `probe`, so no existing file
    // is touched and the removal below finds it.
    std::string probe = (folder / ".tavrion-write-test-XXXXXX").string();
    const int fd = mkstemp(probe.data());
    if (fd < 0)
        return "no file can be written in it";
    close(fd);
    std::filesystem::remove(probe, error);
    return {};
}

FoldersToMake::FoldersToMake(const std::filesystem::path& folder) {
    std::error_code error;
    // Climbs from the folder to its first existing ancestor; a trailing slash gives a path without
    // a file name, which is skipped.
    for (std::filesystem::path path = std::filesystem::absolute(folder, error).lexically_normal();
         !path.empty() && !std::filesystem::exists(path, error) && path != path.parent_path();
         path = path.parent_path())
        if (path.has_filename())
            missing_.push_back(path);
}

FoldersToMake::~FoldersToMake() {
    std::error_code error;
    // Deepest first, since a parent becomes empty once its child is gone.
    for (const std::filesystem::path& path : missing_)
        if (std::filesystem::is_directory(path, error) && std::filesystem::is_empty(path, error))
            std::filesystem::remove(path, error);
}

} // namespace tavrion
