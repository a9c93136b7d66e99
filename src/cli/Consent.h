#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace tavrion {

enum class Consent {
    Given,
    Declined,   // the operator typed something other than "yes", or nothing
    NoOperator, // nobody at a terminal to ask: only --yes can agree
};

// Asks before a change to the instrument that cannot be undone. An operator at a terminal
// agrees by typing "yes" after `question` (written to `prompt`); a script must say --yes
// instead, so that a stray pipe never answers for it.
Consent AskConsent(bool atTerminal, std::istream& answers, std::ostream& prompt,
                   const std::string& question);

} // namespace tavrion
