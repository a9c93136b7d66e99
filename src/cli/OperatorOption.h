#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace tavrion {

// --operator NAME: who runs the command, as the archive keeps it with its records; checked as
// the window checks the name chosen there. `name` is left empty when it is not given.
void AddOperatorOption(CLI::App& command, std::string& name);

// The operator given, else the login name.
std::string OperatorOrLogin(const std::string& given);

} // namespace tavrion
