#pragma once

#include <string>

namespace CLI {
class App;
}

namespace tavrion {

// Every command the program takes, one line each, for its shell completion:
// "tavrion-cli flash|<sub-commands>|<options>|<words>": the path of words that reaches the
// command, its sub-commands, its options, and the words its first argument is one of (flash's
// read, write, verify, erase), each list separated by blanks. An option is "--name" when it is
// a flag, "--name=" when it takes a value and "--name=a,b" when the value is one of those. What
// the help leaves out (hidden options and commands) is left out here too.
std::string CommandTree(const CLI::App& app);

// A hidden --command-tree that prints the tree and ends the program, before any command is
// required.
void AddCommandTreeOption(CLI::App& app);

} // namespace tavrion
