#pragma once

namespace tavrion {

// The product's title: its name and the maker's mark.
inline constexpr const char* ProductTitle = "Tavrion\u2122";
inline constexpr const char* ProductVersion = "1.0";
// Questions and warnings of the main window carry the plain product name.
inline constexpr const char* QuestionCaption = "Tavrion";

} // namespace tavrion
