#include "common/ClassicLocale.h"

#include <stdexcept>

namespace tavrion {

locale_t ClassicLocale() {
    // Made once and kept for the life of the process, as every conversion uses it.
    static const locale_t classic = [] {
        const locale_t made = newlocale(LC_ALL_MASK, "C", locale_t{});
        if (made == locale_t{})
            throw std::runtime_error("the C locale cannot be made");
        return made;
    }();
    return classic;
}

} // namespace tavrion
