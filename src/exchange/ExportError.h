#pragma once

#include <stdexcept>

namespace tavrion {

// An export that could not be written; the message says which file and why, on one line.
class ExportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace tavrion
