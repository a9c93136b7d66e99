#pragma once

#include <string>
#include <string_view>

namespace tavrion {

class Toolkit;

// "Save data" and "Report": asks for a text file (suggesting `suggestedName`) and replaces its
// content with `text`. Cancelling writes nothing; a failed write says so and keeps the old file.
void SavePageText(Toolkit& toolkit, std::string_view text, const std::string& suggestedName);

} // namespace tavrion
