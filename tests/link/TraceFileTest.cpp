#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <sstream>

#include "link/PacketTrace.h"
#include "link/TraceFile.h"
#include "support/ScriptedBackend.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

// Opening a named pipe would wait for a reader, and a device could swallow the trace: only a
// regular file, or a new one, is traced into, by the window as by the command line.
TEST(TraceFile, OpensOnlyARegularFileOrANewOne) {
    testing::WorkingFolder folder;
    std::filesystem::create_directory("folder");
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    const struct {
        const char* path;
        const char* problem;
    } cases[] = {
        {"new.txt", ""},
        {"fifo", "fifo: is not a regular file, so it cannot be written"},
        {"folder", "folder: is not a regular file, so it cannot be written"},
        {"/dev/full", "/dev/full: is not a regular file, so it cannot be written"},
        {"no-such-folder/t.txt", "no-such-folder/t.txt: cannot be written in no-such-folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TraceFile trace;
        EXPECT_EQ(trace.Open(c.path), c.problem);
        EXPECT_EQ(trace.IsOpen(), std::string(c.problem).empty());
    }
}

TEST(TraceFile, ALineTheStreamDoesNotTakeEndsTheTraceAndIsToldOnce) {
    testing::ScriptedBackend device;
    device.Add("board", 0x0483, 0x5750);
    std::ostringstream stream;
    int told = 0;
    TracingBackend tracing(device, stream, [&told] { ++told; });
    const auto board = tracing.Open("board");
    const std::array<std::uint8_t, 65> report{};

    board->Write(report);
    const std::string traced = stream.str();
    stream.setstate(std::ios::badbit); // a full disk
    board->Write(report);
    board->Write(report);
    EXPECT_EQ(told, 1);
    stream.clear();
    EXPECT_TRUE(board->Write(report)) << "the exchanges go on";
    EXPECT_EQ(stream.str(), traced) << "untraced";
    EXPECT_EQ(device.scripts["board"].written.size(), 4U);
}

} // namespace
} // namespace tavrion
