#pragma once

#include <json/value.h>

#include "plate/Plate.h"
#include "thermal/configuration/JsonMembers.h"

namespace tavrion {

// The plate set-up's member of an experiment file, written only when the operator set any of
// it, so files without one read as a blank plate:
//   "Plate": {"wells": [{"well": 1, "name": "Std 1e5", "type": "std", "quantity": 100000}, ...],
//             "targets": [{"name": "FAM", "used": 1}, ... one per channel, FAM first]}
inline constexpr const char* PlateMemberName = "Plate";

Json::Value PlateObject(const Plate& plate);

// The file's plate; a blank one when it has none, or when its member cannot be taken whole
// (noted as ignored).
Plate ReadPlate(const JsonMembers& members);

} // namespace tavrion
