/*
 * Adds the option naming the operator and supplies the login name when none is given.
 */
#include "cli/OperatorOption.h"

#include "archive/RecordedText.h"
#include "archive/RunArchiver.h"

namespace tavrion {

void AddOperatorOption(CLI::App& command, std::string& name) {
    command
        .add_option("--operator", name,
                    "Who runs it, kept with its archive records (default: the login name)")
        ->transform(CLI::Validator(
            [](std::string& text) -> std::string {
                // The text is checked as typed, before KeptText replaces it; transform passes it
                // by reference, so the replaced text is what reaches `name`.
                const std::string problem = RecordedTextProblem(RecordedText::Operator, text);
                text = KeptText(text);
                return problem;
            },
            "NAME"));
}

std::string OperatorOrLogin(const std::string& given) {
    return given.empty() ? OperatorName() : given;
}

} // namespace tavrion
