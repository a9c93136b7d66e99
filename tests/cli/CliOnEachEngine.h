#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliProcess.h"
#include "ShortRun.h"
#include "archive/ArchiveEngines.h"

namespace tavrion::testing {

// tavrion-cli in a fresh working folder with the installed files, its archive on the engine
// the test is run for.
class CliOnEachEngine : public EachEngine {
  protected:
    CliOnEachEngine() : EachEngine(WorkingFolder::Contents::InstalledAssets) {}

    // A short run of `cycles` kept in the archive; the analysis table it printed.
    std::string ArchivedShortRun(int cycles, std::vector<std::string> options = {}) {
        WriteShortConfig(cycles);
        options.insert(options.end(), {"--archive", ArchiveUrl()});
        EXPECT_EQ(RunCliToEnd(RunArguments(options)), ShortRunStatus) << CliProcess::Err();
        return CliProcess::Out();
    }
};

} // namespace tavrion::testing
