#pragma once

#include <stdexcept>
#include <string>

namespace tavrion {

// A samples file that cannot be used; the message names the file, the line and the problem.
class SampleSheetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

SampleSheetError LineError(const std::string& source, int line, const std::string& problem);

} // namespace tavrion
