/*
 * Checks the translation of bar-separated file filters into the form Qt's file dialogs take.
 */
#include "ui/FileFilter.h"

#include <gtest/gtest.h>

namespace tavrion::ui {
namespace {

TEST(FileFilterTest, TurnsBarSeparatedPairsIntoQtFilters) {
    // Semicolons between patterns become spaces, "*.*" becomes "*", and the closing bars may be
    // missing, as in the third case.
    const std::pair<std::string_view, QString> cases[] = {
        {"JSON(*.json)|*.json|TXT(*.txt)|*.txt|All Files(*.*)|*.*||",
         "JSON(*.json) (*.json);;TXT(*.txt) (*.txt);;All Files(*.*) (*)"},
        {"Trim files|*.dat;*.txt||", "Trim files (*.dat *.txt)"},
        {"Text|*.txt", "Text (*.txt)"},
        {"", ""},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(QtFileFilter(filter), expected) << filter;
}

} // namespace
} // namespace tavrion::ui
