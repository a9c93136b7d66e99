#pragma once

#include <string>

namespace tavrion {

// The bytes of a zip archive that holds one compressed entry. Throws ExportError.
std::string ZipArchiveBytes(const std::string& entryName, const std::string& content);

} // namespace tavrion
