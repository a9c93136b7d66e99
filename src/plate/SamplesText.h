#pragma once

#include <string>

#include "plate/Plate.h"

namespace tavrion {

// The plate as a samples file, the comma-separated text the analyses read beside a data file:
//
//   well,sample,type,quantity
//   1,Std 1e5,std,100000
//   9,NTC,ntc,
//   dye,HEX,GAPDH,unused
//
// A line per well the operator set anything of, and a "dye" line per channel whose target is
// not its dye's name or is not used.
std::string SamplesText(const Plate& plate);

inline constexpr const char* SamplesHeader = "well,sample,type,quantity";
inline constexpr const char* TargetLineKey = "dye";
inline constexpr const char* UnusedTarget = "unused";

} // namespace tavrion
