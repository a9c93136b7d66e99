#pragma once

#include <gtest/gtest.h>

#include <string>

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
    std::string ArchivedShortRun(int cycles) {
        WriteShortConfig(cycles);
        EXPECT_EQ(RunCliToEnd(RunArguments({"--archive", ArchiveUrl()})), ShortRunStatus)
            << CliProcess::Err();
        return CliProcess::Out();
    }
};

} // namespace tavrion::testing
