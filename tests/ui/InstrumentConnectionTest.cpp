/*
 * Fails the stream under a trace file, then sends two reports through the connection's board, and
 * checks that both writes succeed and that the operator gets one warning from the event loop.
 */
#include "ui/InstrumentConnection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include <QCoreApplication>

#include "TestApplication.h"
#include "link/TraceFile.h"
#include "support/FakeToolkit.h"
#include "support/WorkingFolder.h"

namespace tavrion::ui {
namespace {

using ::testing::HasSubstr;

// A full disk under the trace: one warning, after the exchange that lost the line, and the
// exchanges go on.
TEST(InstrumentConnection, ATraceLineTheFileDoesNotTakeIsWarnedOfOnce) {
    testing::TestApplication();
    tavrion::testing::WorkingFolder folder;
    tavrion::testing::FakeToolkit toolkit;
    TraceFile trace;
    ASSERT_EQ(trace.Open("trace.txt"), "");
    InstrumentConnection connection(true, toolkit, &trace);
    HidBackend& backend = connection.Backend();
    const auto board = backend.Open(backend.Enumerate().at(0).path);
    ASSERT_TRUE(board);

    // With badbit set every later insertion fails, as on a full disk. The file is opened
    // beforehand, so the failure meets the writes and not the opening.
    trace.Stream().setstate(std::ios::badbit);
    const std::array<std::uint8_t, 65> report{};
    EXPECT_TRUE(board->Write(report));
    EXPECT_TRUE(board->Write(report));
    EXPECT_TRUE(toolkit.shown.empty()) << "not in the middle of an exchange";
    // The warning waits for the event loop, so it is counted after events have run: two writes,
    // one message.
    QCoreApplication::processEvents();
    ASSERT_EQ(toolkit.shown.size(), 1U);
    EXPECT_THAT(toolkit.shown[0].text,
                HasSubstr("trace.txt: a trace line could not be written; the trace is "
                          "incomplete; tracing has stopped, the program goes on."));
    EXPECT_EQ(toolkit.shown[0].icon, MessageIcon::Warning);
}

} // namespace
} // namespace tavrion::ui
