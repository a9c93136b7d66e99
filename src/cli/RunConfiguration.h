#pragma once

#include <string>

namespace tavrion {

// Why the configuration file a run takes cannot be run: it cannot be read, is no
// configuration, or lacks a member whose value the run sends (which would silently take
// another member's text). Empty when it can.
std::string ConfigurationFileProblem(const std::string& path, bool melt);

} // namespace tavrion
