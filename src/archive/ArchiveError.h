#pragma once

#include <stdexcept>

namespace tavrion {

// An archive that cannot be opened, read or written; what() is meant for the operator and
// never holds a password.
class ArchiveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace tavrion
