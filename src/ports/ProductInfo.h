#pragma once

#include "ProductVersion.h"

namespace tavrion {

// The product's title: its name and the maker's mark.
inline constexpr const char* ProductTitle = "Tavrion\u2122";
inline constexpr const char* ProductVersion = TAVRION_PRODUCT_VERSION;
// Questions and warnings of the main window carry the plain product name.
inline constexpr const char* QuestionCaption = "Tavrion";

} // namespace tavrion
