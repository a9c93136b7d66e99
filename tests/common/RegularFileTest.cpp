/*
 * Checks that ReadRegularFile returns at most the allowed number of bytes and names the problem
 * for paths it cannot read. Cases with known content are joined by the unreadable paths from the
 * support code, and one loop compares problem, text and Read() for each.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "common/RegularFile.h"
#include "support/UnreadablePaths.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

TEST(RegularFile, OnlyARegularFileIsReadAndNeverBeyondTheLimit) {
    testing::WorkingFolder folder;
    std::ofstream("ten.txt") << "0123456789";
    struct Case {
        const char* name;
        std::filesystem::path path;
        std::size_t limit;
        FileProblem problem;
        std::string text;
    };
    // Ten bytes under a limit of 10 are a whole file; a limit of 9 yields the first nine and
    // TooLong.
    std::vector<Case> cases = {
        {"whole file", "ten.txt", 10, FileProblem::None, "0123456789"},
        {"longer than the limit", "ten.txt", 9, FileProblem::TooLong, "012345678"},
        {"far longer", testing::OversizeFile(), 4, FileProblem::TooLong, std::string(4, '\0')},
    };
    const std::map<std::string, FileProblem> expected = {
        {"folder", FileProblem::NotRegular},         {"named pipe", FileProblem::NotRegular},
        {"endless device", FileProblem::NotRegular}, {"missing file", FileProblem::Missing},
        {"read error", FileProblem::ReadError},
    };
    // A kind absent from the map makes at() throw, so a new unreadable path needs an expected
    // problem too.
    for (const auto& [kind, path] : testing::UnreadablePaths())
        cases.push_back({kind, path, 1024, expected.at(kind), ""});

    for (const Case& c : cases) {
        const LimitedFileText file = ReadRegularFile(c.path, c.limit);
        EXPECT_EQ(file.problem, c.problem) << c.name;
        EXPECT_EQ(file.text, c.text) << c.name;
        // Read() is also true for a file cut at the limit, so callers needing the whole text must
        // look at the problem.
        EXPECT_EQ(file.Read(), c.problem == FileProblem::None || c.problem == FileProblem::TooLong)
            << c.name;
    }
}

} // namespace
} // namespace tavrion
