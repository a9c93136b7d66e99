#pragma once

#include <functional>

namespace tavrion {

// Runs a command's work. A file it cannot use (InputError) ends it with one line on stderr
// naming the file, and exit status 2; an output it cannot write (OutputError) the same with
// exit status 4.
int ExitOnInputError(const std::function<int()>& work);

} // namespace tavrion
