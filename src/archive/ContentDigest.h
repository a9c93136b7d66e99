#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace tavrion {

// The SHA-256 of `bytes` in lower-case hex.
std::string ContentDigest(std::span<const std::uint8_t> bytes);

// The SHA-256 of a file's content in lower-case hex, read in pieces. Throws ArchiveError when
// the file cannot be read.
std::string FileContentDigest(const std::filesystem::path& file);

} // namespace tavrion
