#pragma once

#include "common/FileLocations.h"

namespace tavrion {

// Where tavrion-cli's files live. The first call makes an installed program's user folders and
// copies in the shipped defaults, warning on stderr of what could not be done.
const FileLocations& ConsoleLocations();

} // namespace tavrion
