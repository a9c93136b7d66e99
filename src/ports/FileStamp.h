#pragma once

#include <string>

#include "common/TextFormat.h"
#include "ports/Toolkit.h"

namespace tavrion {

// The local time as file names carry it: "2026-12-15_093005".
inline std::string FileStamp(const LocalTime& t) {
    return Format("%4d-%.2d-%.2d_%.2d%.2d%.2d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

} // namespace tavrion
