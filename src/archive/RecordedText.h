#pragma once

#include <string>
#include <string_view>

namespace tavrion {

// The texts a person gives the archive: who did something, why a run was corrected, and a
// run's own name and comment. Each is kept without the blanks around it.
enum class RecordedText { Operator, Reason, RunName, Comment };

// `text` as the archive keeps it: without spaces, tabs and line ends around it.
std::string KeptText(std::string_view text);

// Why `text` cannot be kept as `kind`, in the operator's terms ("the operator's name is empty");
// empty when it can. The operator and the reason must say something; every text is UTF-8 of
// printable characters on one line (a comment may have several) and bounded in length.
std::string RecordedTextProblem(RecordedText kind, std::string_view text);

} // namespace tavrion
