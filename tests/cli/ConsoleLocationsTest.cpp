/*
 * Describes a small folder tree in LocationFacts and checks the text that names the default
 * configuration for an installed program and for one in a build folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/ConsoleLocations.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

namespace fs = std::filesystem;

// run --help names the file a run reads: installed, /usr/bin's neighbour would be wrong.
TEST(ConsoleLocations, TheHelpNamesTheConfigurationARunReads) {
    const testing::WorkingFolder folder;
    const fs::path root = folder.Path();
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "build");
    LocationFacts facts;
    facts.workingFolder = root;
    facts.home = root / "home/ann";
    facts.installedPrograms = root / "usr/bin";
    const struct {
        fs::path executable;
        fs::path configHome;
        std::string text;
    } cases[] = {
        {root / "usr/bin/tavrion-cli", "",
         (root / "home/ann/.config/tavrion/Config.json").string()},
        {root / "usr/bin/tavrion-cli", root / "cfg", (root / "cfg/tavrion/Config.json").string()},
        {root / "build/tavrion-cli", "", "Config.json beside the program"},
    };
    // The cases share facts, so each pass sets both fields that vary. With configHome empty, an
    // installed program falls back to .config under home; one outside installedPrograms gets the
    // text about its own folder.
    for (const auto& c : cases) {
        facts.executable = c.executable;
        facts.configHome = c.configHome;
        EXPECT_EQ(DefaultConfigurationText(FileLocations(facts)), c.text) << c.executable;
    }
}

} // namespace
} // namespace tavrion
