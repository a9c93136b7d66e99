/*
 * Converts sample types to their codes and back through one table, and compares samples without
 * regard to their names.
 */
#include "plate/Sample.h"

#include <algorithm>
#include <array>

#include "common/AsciiCase.h"

namespace tavrion {

namespace {

// Indexed by the enum's value, so the order must follow SampleType: Standard is 3 and gives "std".
constexpr std::array<const char*, 8> TypeCodes = {"unkn", "ntc", "nac", "std",
                                                  "ntp",  "nrt", "pos", "opt"};

} // namespace

const char* SampleTypeCode(SampleType type) {
    return TypeCodes.at(static_cast<std::size_t>(type));
}

std::optional<SampleType> SampleTypeOf(const std::string& code) {
    const auto found = std::find_if(TypeCodes.begin(), TypeCodes.end(), [&](const char* known) {
        return SameIgnoringCase(code, known);
    });
    if (found == TypeCodes.end())
        return std::nullopt;
    return static_cast<SampleType>(found - TypeCodes.begin());
}

// Two absent quantities count as equal.
bool SameTypeAndQuantity(const Sample& a, const Sample& b) {
    return a.type == b.type && a.quantity == b.quantity;
}

} // namespace tavrion
