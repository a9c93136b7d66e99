#pragma once

#include "ProductVersion.h"

namespace tavrion {

// The product's title: its name and the maker's mark.
inline constexpr const char* ProductTitle = "Tavrion\u2122";
inline constexpr const char* ProductVersion = TAVRION_PRODUCT_VERSION;
// The window program's name, which is also its windows' class (the desktop entry's
// StartupWMClass), and the id of its desktop entry.
inline constexpr const char* WindowProgramName = "tavrion";
inline constexpr const char* DesktopEntryId = TAVRION_DESKTOP_ID;
// Questions and warnings of the main window carry the plain product name.
inline constexpr const char* QuestionCaption = "Tavrion";

} // namespace tavrion
