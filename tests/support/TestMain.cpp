#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// Asks the run to be made under a locale whose decimal separator is a comma.
constexpr std::string_view DecimalCommaFlag = "--decimal-comma";
// What CTest counts as a skipped test.
constexpr int SkippedStatus = 77;

bool Asked(int argc, char** argv, std::string_view flag) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] == flag)
            return true;
    return false;
}

} // namespace

// Every test program takes its locale from the environment, as the window program's
// QApplication does, so that a run under a German desktop's locale tests the numbers the
// program reads and writes as that desktop would have them.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const char* const locale = std::setlocale(LC_ALL, "");
    if (Asked(argc, argv, DecimalCommaFlag) &&
        (locale == nullptr || std::strcmp(std::localeconv()->decimal_point, ",") != 0)) {
        const char* const named = std::getenv("LC_ALL");
        std::cout << "Skipped: the locale " << (named != nullptr ? named : "(none)")
                  << " with a decimal comma cannot be made (Debian: the locales package)\n";
        return SkippedStatus;
    }
    return RUN_ALL_TESTS();
}
