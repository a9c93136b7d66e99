#include "cli/Consent.h"

namespace tavrion {

Consent AskConsent(bool atTerminal, std::istream& answers, std::ostream& prompt,
                   const std::string& question) {
    if (!atTerminal)
        return Consent::NoOperator;
    prompt << question << " Type yes to go ahead: " << std::flush;
    std::string answer;
    if (!std::getline(answers, answer))
        prompt << '\n'; // end of input: the next line must not follow the question
    return answer == "yes" ? Consent::Given : Consent::Declined;
}

} // namespace tavrion
