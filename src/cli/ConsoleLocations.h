#pragma once

#include <string>

#include "common/FileLocations.h"

namespace tavrion {

// Where tavrion-cli's files live. The first call makes an installed program's user folders and
// copies in the shipped defaults, warning on stderr of what could not be done.
const FileLocations& ConsoleLocations();

// The archive the operator gave with --archive, or the folder layout's when none.
std::string ArchiveUrlOrDefault(const std::string& given);

} // namespace tavrion
