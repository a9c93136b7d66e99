#pragma once

#include <string>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace tavrion {

// Every command the program takes, one line each, for its shell completion:
// "tavrion-cli flash|<sub-commands>|<options>|<words>": the path of words that reaches the
// command, its sub-commands, its options, and the words its first argument is one of (flash's
// read, write, verify, erase), each list separated by blanks. An option is "--name" when it is
// a flag, "--name=" when it takes a value and "--name=a,b" when the value is one of those. What
// the help leaves out (hidden options and commands) is left out here too.
std::string CommandTree(const CLI::App& app);

// Whether an option or command of this group is listed in the help (hidden ones have none).
bool ShownInHelp(const std::string& group);

// The words an option's value must be one of, "csv,json" for a value checked against a set,
// else nothing.
std::string ValueChoices(const CLI::Option& option);

// A hidden --command-tree that prints the tree and ends the program, before any command is
// required.
void AddCommandTreeOption(CLI::App& app);

} // namespace tavrion
