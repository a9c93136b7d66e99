#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

#include "common/ClassicLocale.h"

namespace tavrion {

// printf-style formatting into a string, for the program's fixed message formats. The text is
// sized first, so nothing is cut; a format the C library cannot render throws. Numbers are
// written with a '.', whatever the process locale.
template <typename... Args> std::string Format(const char* format, Args... args) {
    const ClassicLocaleScope classic;
    const int size = std::snprintf(nullptr, 0, format, args...);
    std::string text(size < 0 ? 0 : static_cast<std::size_t>(size) + 1, '\0');
    if (size < 0 || std::snprintf(text.data(), text.size(), format, args...) != size)
        throw std::runtime_error(std::string("cannot format \"") + format + "\"");
    text.pop_back();
    return text;
}

} // namespace tavrion
