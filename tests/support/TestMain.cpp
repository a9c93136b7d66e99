#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// Asks the run to be made under a German locale, whose decimal separator is a comma: set in
// the environment, so that QApplication and the programs a test starts take it too.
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
    const bool decimalComma = Asked(argc, argv, DecimalCommaFlag);
    if (decimalComma) {
        setenv("LC_ALL", TAVRION_COMMA_LOCALE, 1);
        setenv("LOCPATH", TAVRION_LOCALE_DIR, 1);
    }
    const char* const locale = std::setlocale(LC_ALL, "");
    if (decimalComma &&
        (locale == nullptr || std::strcmp(std::localeconv()->decimal_point, ",") != 0)) {
        std::cout << "Skipped: the locale " TAVRION_COMMA_LOCALE
                     " cannot be made in " TAVRION_LOCALE_DIR " (Debian: the locales package)\n";
        return SkippedStatus;
    }
    return RUN_ALL_TESTS();
}
