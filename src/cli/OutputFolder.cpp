#include "cli/OutputFolder.h"

#include <unistd.h>

#include <cstdlib>

namespace tavrion {

std::string OutputFolderProblem(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        return "is not a folder and cannot be made one";
    std::string probe = (folder / ".tavrion-write-test-XXXXXX").string();
    const int fd = mkstemp(probe.data());
    if (fd < 0)
        return "no file can be written in it";
    close(fd);
    std::filesystem::remove(probe, error);
    return {};
}

} // namespace tavrion
