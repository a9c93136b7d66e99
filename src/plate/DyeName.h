#pragma once

namespace tavrion {

// Channel 0-3: "FAM", "HEX", "ROX", "CY5".
const char* DyeName(int channel);

} // namespace tavrion
