#pragma once

#include <string>

namespace tavrion {

// Why the configuration file a run takes cannot be run: it cannot be read, is no
// configuration, lacks a member whose value the run sends (which would silently take another
// member's text), or holds a member the program cannot take (a number where a text belongs).
// Empty when it can.
std::string ConfigurationFileProblem(const std::string& path, bool melt);

} // namespace tavrion
