#pragma once

#include <string>

namespace tavrion {

// A key made where a record is made (a run at its start, a test or a flash operation at its
// end): 128 random bits in hex, the same in every archive and spool the record goes to, so
// that a record sent twice is kept once.
std::string NewRecordKey();

} // namespace tavrion
