#pragma once

#include <string>

namespace CLI {
class App;
}

namespace tavrion {

// The OPTIONS section of the program's manual page, in roff: for the program and then each
// command (sub-commands under their command), its description, its arguments and its options
// with their values ("csv|json" when the value is one of those). What the help leaves out
// (hidden options and commands, each command's --help) is left out here too.
std::string ManualOptions(const CLI::App& app);

// A hidden --manual-options that prints that section and ends the program, before any command
// is required.
void AddManualOptionsOption(CLI::App& app);

} // namespace tavrion
