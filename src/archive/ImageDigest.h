#pragma once

#include <string>
#include <vector>

#include "sensor/FlashImage.h"

namespace tavrion {

// The SHA-256 of the pages' data bytes in lower-case hex: the same calibration gives the same
// digest whether it was written, verified or read back. Empty for no pages.
std::string ImageDigest(const std::vector<FlashPage>& pages);

} // namespace tavrion
