#pragma once

#include <vector>

#include "archive/RunCorrection.h"

namespace soci {
class session;
}

namespace tavrion {

// A run's trail of corrections in its own table, oldest first. Rows are only ever added.
void StoreCorrection(soci::session& db, long long run, const CorrectionRecord& record);
std::vector<CorrectionRecord> LoadCorrections(soci::session& db, long long run);

} // namespace tavrion
