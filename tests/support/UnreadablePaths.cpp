#include "support/UnreadablePaths.h"

#include <fstream>
#include <sys/stat.h>

namespace tavrion::testing {

std::vector<UnreadablePath> UnreadablePaths() {
    std::filesystem::create_directory("folder");
    ::mkfifo("pipe", 0600);
    return {
        {"folder", std::filesystem::absolute("folder")},
        {"named pipe", std::filesystem::absolute("pipe")},
        {"endless device", "/dev/zero"},
        {"missing file", std::filesystem::absolute("missing.txt")},
        // A regular file whose first bytes the system refuses to read (nothing is mapped at
        // address 0): a read error.
        {"read error", "/proc/self/mem"},
    };
}

std::filesystem::path OversizeFile(std::uintmax_t bytes) {
    const std::filesystem::path path = std::filesystem::absolute("oversize.txt");
    std::ofstream{path};
    std::filesystem::resize_file(path, bytes);
    return path;
}

} // namespace tavrion::testing
