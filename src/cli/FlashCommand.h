#pragma once

#include <CLI/CLI.hpp>

namespace tavrion {

// `flash read|write|verify IMAGE`, `flash erase`: the flash buttons of the "Imager parameters"
// page on the command line. When chosen, its exit status is left in `status`.
void AddFlashCommand(CLI::App& app, int& status);

} // namespace tavrion
