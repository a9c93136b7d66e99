#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/RegularFile.h"

namespace tavrion {

// Far above any experiment (a 100-cycle run of 16 wells in four channels takes about 150 kB);
// a larger file is not a file of ours and would only exhaust memory.
inline constexpr std::uintmax_t MaxExperimentFileBytes = 4 * 1024 * 1024;

// The text of a configuration or experiment file, up to MaxExperimentFileBytes.
LimitedFileText ReadExperimentText(const std::filesystem::path& path);

// The run archive the configuration file at `path` names: none when it names none or cannot
// be read, and why a member it has is not an archive's address.
struct ConfiguredArchiveReading {
    std::string url;
    std::string problem; // e.g. "\"Archive\" is not a text"
};
ConfiguredArchiveReading ConfiguredArchive(const std::filesystem::path& path);

} // namespace tavrion
