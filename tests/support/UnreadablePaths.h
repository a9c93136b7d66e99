#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tavrion::testing {

// A path that names no readable regular file. Every reader of an outside file must refuse
// each kind without hanging (a pipe), reading without end (a device) or throwing (a folder,
// a read error).
struct UnreadablePath {
    const char* kind;
    std::filesystem::path path;
};

// One path of each kind; the folder and the pipe are made in the current folder, which a
// WorkingFolder removes afterwards.
std::vector<UnreadablePath> UnreadablePaths();

// A regular file of `bytes` zero bytes in the current folder, far longer than a reader reads;
// it is sparse, so it takes no room on the disk.
std::filesystem::path OversizeFile(std::uintmax_t bytes = std::uintmax_t{64} << 20);

} // namespace tavrion::testing
