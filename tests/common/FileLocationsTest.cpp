/*
 * Checks where the program looks for its configuration, calibration and data, given facts about
 * the executable, the working folder, the home and the environment. The fixture lays out a small
 * machine inside a temporary folder; a test takes the facts of an installed program, changes what
 * it needs and builds FileLocations from them. Path questions are then compared with expected
 * paths, while PrepareUserFolders acts on the disk and returns its problems as a list, empty on
 * success.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/FileLocations.h"
#include "support/InstalledFacts.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::UnorderedElementsAre;

// Makes the parent folders first, because an ofstream does not create them. The stream is a
// temporary, so the text is flushed and closed when the statement ends and can be read back at
// once.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A machine in a folder: the package's programs and defaults, a home and a working folder.
class Machine : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so files written by one test are not there
    // for the next.
    Machine() {
        fs::create_directories(root / "usr/bin");
        fs::create_directories(root / "home/ann");
        fs::create_directories(root / "work");
        Write(root / "usr/share/tavrion/Config.json", "shipped config");
        Write(root / "usr/share/tavrion/Trim/trim.dat", "shipped trim");
        Write(root / "usr/share/tavrion/Trim/dataposition.ini", "shipped positions");
    }

    // The installed program started in the working folder with the given environment.
    LocationFacts Installed() const {
        // The facts are returned by value, so a test can alter its copy without touching the
        // fixture.
        return testing::InstalledFacts(root, root / "work", root / "home/ann");
    }

    // Must stay declared before root, which is initialised from it; members are initialised in the
    // order of declaration.
    testing::WorkingFolder folder;
    const fs::path root = folder.Path();
};

TEST_F(Machine, AProgramRunFromItsOwnFolderKeepsItsFilesThere) {
    LocationFacts facts = Installed();
    // Moving the executable out of the installed layout is the only change, and it is enough to
    // make Installed() false. The configuration is then expected beside the executable, but
    // calibration, data and archive under the working folder, which is why the two folders differ
    // here.
    facts.executable = root / "build/tavrion";
    const FileLocations locations(facts);
    EXPECT_FALSE(locations.Installed());
    EXPECT_EQ(locations.ConfigurationFile(), root / "build/Config.json");
    EXPECT_EQ(locations.TrimFile(), root / "work/Trim/trim.dat");
    EXPECT_EQ(locations.DataPositionFile(), root / "work/Trim/dataposition.ini");
    EXPECT_EQ(locations.DataFolder(), root / "work/ImgData");
    EXPECT_EQ(locations.WorkFolder(), root / "work");
    EXPECT_EQ(locations.ArchiveFile(), root / "work/archive.sqlite");
    EXPECT_THAT(locations.PrepareUserFolders(), IsEmpty());
    EXPECT_FALSE(fs::exists(root / "build")) << "nothing is made for a program in its own folder";
}

TEST_F(Machine, AnInstalledProgramKeepsItsFilesInTheUsersBaseFolders) {
    struct Case {
        const char* configHome;
        const char* dataHome;
        fs::path config; // under root
        fs::path data;
    };
    const Case cases[] = {
        {"", "", "home/ann/.config/tavrion", "home/ann/.local/share/tavrion"},
        {"/xdg/config", "/xdg/data", "/xdg/config/tavrion", "/xdg/data/tavrion"},
        // Relative values are ignored, as the base-directory rules say.
        {"config", "data", "home/ann/.config/tavrion", "home/ann/.local/share/tavrion"},
    };
    for (const Case& c : cases) {
        LocationFacts facts = Installed();
        facts.configHome = c.configHome;
        facts.dataHome = c.dataHome;
        const FileLocations locations(facts);
        // Relative expectations lie under the temporary root, while absolute ones stand as they
        // are. The /xdg paths are only compared: this test does not call PrepareUserFolders, which
        // would try to make folders outside the temporary root.
        const fs::path config = c.config.is_absolute() ? c.config : root / c.config;
        const fs::path data = c.data.is_absolute() ? c.data : root / c.data;
        EXPECT_TRUE(locations.Installed());
        EXPECT_EQ(locations.ConfigurationFile(), config / "Config.json") << c.configHome;
        EXPECT_EQ(locations.TrimFolder(), data / "Trim") << c.dataHome;
        EXPECT_EQ(locations.DataFolder(), data / "ImgData") << c.dataHome;
        EXPECT_EQ(locations.WorkFolder(), data) << c.dataHome;
        EXPECT_EQ(locations.ArchiveFile(), data / "archive.sqlite") << c.dataHome;
    }
}

TEST_F(Machine, AnInstalledProgramStartedInAFactoryFolderUsesThatFoldersTrimAndData) {
    // An empty Trim folder in the working folder is enough to move both calibration and data
    // there, even though this test makes no ImgData in it. The configuration still comes from the
    // home.
    fs::create_directories(root / "work/Trim");
    const FileLocations locations(Installed());
    EXPECT_EQ(locations.ConfigurationFile(), root / "home/ann/.config/tavrion/Config.json");
    EXPECT_EQ(locations.TrimFolder(), root / "work/Trim");
    EXPECT_EQ(locations.DataFolder(), root / "work/ImgData");
}

TEST_F(Machine, AChosenDataFolderHoldsTheDataFiles) {
    LocationFacts facts = Installed();
    facts.dataFolder = root / "results";
    EXPECT_EQ(FileLocations(facts).DataFolder(), root / "results");
}

TEST_F(Machine, FirstStartCopiesTheShippedConfigurationButNoInstrumentsCalibration) {
    const FileLocations locations(Installed());
    EXPECT_THAT(locations.PrepareUserFolders(), IsEmpty());
    EXPECT_EQ(testing::FileText(locations.ConfigurationFile()), "shipped config");
    EXPECT_FALSE(fs::exists(locations.TrimFile())) << "the shipped trim is one instrument's";
    EXPECT_TRUE(fs::is_directory(locations.DataFolder()));

    // The second call finds a configuration in place and must leave it alone; copying again would
    // lose the user's settings at each start.
    Write(locations.ConfigurationFile(), "the user's config");
    EXPECT_THAT(locations.PrepareUserFolders(), IsEmpty());
    EXPECT_EQ(testing::FileText(locations.ConfigurationFile()), "the user's config");
}

// Each instrument's calibration has a folder of its own; a data file is read with the positions
// of the only instrument kept, as no other could have taken it.
TEST_F(Machine, EachInstrumentsCalibrationIsKeptApart) {
    const FileLocations locations(Installed());
    const fs::path first = locations.InstrumentFolder("T-24-117");
    EXPECT_EQ(first, root / "home/ann/.local/share/tavrion/Instruments/T-24-117");
    // Each of the two dots, the slash and the space becomes one underscore, so the name stays a
    // single path component and cannot climb out of the Instruments folder.
    EXPECT_EQ(locations.InstrumentFolder("../x y").filename(), "___x_y");
    Write(first / "dataposition.ini", "positions");
    EXPECT_EQ(locations.DataPositionFile(), first / "dataposition.ini");
    // The same locations object now gives another answer, so the instrument folders are looked up
    // at each call and not remembered from construction. With two candidates it falls back to the
    // path in the Trim folder, although no file exists there.
    Write(locations.InstrumentFolder("T-24-118") / "dataposition.ini", "positions");
    EXPECT_EQ(locations.DataPositionFile(), locations.TrimFolder() / "dataposition.ini")
        << "two instruments: the file must be named";
    Write(first / "trim.dat", "trim");
    EXPECT_THAT(locations.KeptCalibrationFiles(),
                UnorderedElementsAre(first / "dataposition.ini", first / "trim.dat",
                                     locations.InstrumentFolder("T-24-118") / "dataposition.ini"))
        << "what an output must never replace";
}

TEST_F(Machine, FoldersThatCannotBeMadeAreNamed) {
    // A plain file named .config blocks the configuration folder, while the data folders can still
    // be made, hence exactly one problem. The size is asserted before problems[0] is read.
    Write(root / "home/ann/.config", "a file where the folder should be");
    const auto problems = FileLocations(Installed()).PrepareUserFolders();
    ASSERT_THAT(problems, SizeIs(1));
    EXPECT_THAT(problems[0], HasSubstr("Cannot make the folder " +
                                       (root / "home/ann/.config/tavrion").string()));
}

} // namespace
} // namespace tavrion
