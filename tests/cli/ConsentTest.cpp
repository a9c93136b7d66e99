/*
 * Feeds AskConsent a table of typed answers through string streams and checks both the consent it
 * returns and whether the question was put at all.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/Consent.h"

namespace tavrion {
namespace {

TEST(Consent, OnlyATypedYesAgrees) {
    const struct {
        bool atTerminal;
        const char* typed;
        Consent consent;
    } cases[] = {
        {true, "yes\n", Consent::Given},       {true, "y\n", Consent::Declined},
        {true, "YES\n", Consent::Declined},    {true, "", Consent::Declined}, // end of input
        {false, "yes\n", Consent::NoOperator},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::istringstream answers(c.typed);
        std::ostringstream prompt;
        EXPECT_EQ(AskConsent(c.atTerminal, answers, prompt, "Erase?"), c.consent);
        // The comparison works both ways: without a terminal the prompt must not start with the
        // question.
        EXPECT_EQ(prompt.str().starts_with("Erase? Type yes"), c.atTerminal) << prompt.str();
    }
}

} // namespace
} // namespace tavrion
