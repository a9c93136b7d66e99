/*
 * Runs the program on the virtual instrument with an archive open and checks what calibrations,
 * lid and power sessions and flash operations leave in it. The fixture starts the dialog and opens
 * the archive; records then go to a writer, so the tests wait for SendArchive before they read the
 * database through a connection of their own. Archive failures come back through a callback into a
 * list, while the operator's messages are looked up in the fake toolkit. The macro after the
 * fixture repeats the tests for each database engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <soci/soci.h>

#include "archive/ArchiveConnection.h"
#include "archive/ArchiveEngines.h"
#include "archive/InstrumentArchive.h"
#include "archive/RunArchiver.h"
#include "shell/CTavrionDlg.h"
#include "sim/VirtualInstrument.h"
#include "support/FakeToolkit.h"
#include "support/LidAndPowerEvents.h"

namespace tavrion {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using ::testing::StartsWith;

// The program on the virtual instrument keeping its factory tests in an archive.
class FactoryArchive : public testing::EachEngine {
  protected:
    FactoryArchive() : EachEngine(testing::WorkingFolder::Contents::InstalledAssets) {
        dlg.OnInitDialog();
        // OpenArchive answers with an empty string when it succeeded. EXPECT is used because
        // GoogleTest's ASSERT macros return from the function and so do not compile in a
        // constructor.
        EXPECT_EQ(
            dlg.OpenArchive(ArchiveUrl(),
                            [this](const std::string& failure) { failures.push_back(failure); }),
            "");
    }

    // Once the records handed to the archive's writer arrived.
    InstrumentHistory History() {
        // Without this wait a record still on its way to the database would be missing from the
        // history. The result is also checked, so a send that times out is not mistaken for an
        // empty archive.
        EXPECT_TRUE(dlg.SendArchive(std::chrono::seconds(30)));
        ArchiveConnection connection(ArchiveUrl());
        return InstrumentArchive(connection).History(dlg.Calibration.SystemIdText);
    }

    // A calibration of channels 1 and 2, to its end.
    void Calibrate() {
        for (std::size_t i = 0; i < 4; ++i)
            dlg.Trim.ChanChecked[i] = i < 2;
        dlg.Gra.OnTestFluorescence();
        // The fake toolkit's clock moves on by 16 seconds, long enough for a calibration of two
        // channels to finish inside this call.
        toolkit.Advance(16'000);
    }

    // The order of these members matters: the instrument refers to the toolkit and the dialog to
    // both, so they are built in this order and destroyed in reverse.
    testing::FakeToolkit toolkit;
    sim::VirtualInstrument instrument{toolkit};
    CTavrionDlg dlg{toolkit, instrument};
    std::vector<std::string> failures;
};
TAVRION_ON_EACH_ENGINE(FactoryArchive);

TEST_P(FactoryArchive, ACalibrationIsKeptWithEachChannelsFiguresAndTheVerdict) {
    Calibrate();
    const LocalTime end = toolkit.Now();
    ASSERT_EQ(toolkit.shown.back().text, "Optical system test pass!");

    const InstrumentHistory history = History();
    ASSERT_THAT(history.tests, SizeIs(1));
    const FactoryTestRecord& test = history.tests[0];
    EXPECT_EQ(test.stamp.at, ArchiveTime(end));
    EXPECT_EQ(test.stamp.operatorName, OperatorName());
    EXPECT_FALSE(test.stamp.systemId.empty());
    EXPECT_THAT(test.stamp.trim, StartsWith("file: "));
    // std::get throws when the record holds another kind of result, so a wrongly filed test fails
    // here.
    const auto& result = std::get<CalibrationResult>(test.result);
    EXPECT_TRUE(result.opticalPassed);
    ASSERT_THAT(result.channels, SizeIs(2));
    const auto& times = dlg.Gra.FluorescenceTest.Times;
    for (std::size_t i = 0; i < 2; ++i) {
        const CalibratedChannel& channel = result.channels[i];
        // The archive counts channels from 1, the arrays of the program from 0.
        EXPECT_EQ(channel.channel, static_cast<int>(i + 1));
        EXPECT_FLOAT_EQ(channel.timeMs, times[i]);
        ASSERT_TRUE(channel.maximum);
        EXPECT_GT(*channel.maximum, 1000);
    }
    EXPECT_THAT(failures, ::testing::IsEmpty());
}

TEST_P(FactoryArchive, ALidAndPowerSessionIsKeptWithItsCountsWhenItsBoxIsUnchecked) {
    // What the box shows when the handler runs decides: checked starts a session, unchecked ends
    // one. Ending without a session must not leave a record.
    dlg.Gra.LidAndPowerChecked = false;
    dlg.Gra.OnTestLidAndPower();
    EXPECT_THAT(History().tests, ::testing::IsEmpty()) << "no session was started";

    dlg.Gra.LidAndPowerChecked = true;
    dlg.Gra.OnTestLidAndPower();
    testing::CloseLidTwiceAndRestorePower(instrument, toolkit);
    dlg.Gra.LidAndPowerChecked = false;
    dlg.Gra.OnTestLidAndPower();

    const InstrumentHistory history = History();
    ASSERT_THAT(history.tests, SizeIs(1));
    const auto& counts = std::get<LidPowerResult>(history.tests[0].result);
    EXPECT_EQ(counts.lidCloses, 2);
    EXPECT_EQ(counts.powerOns, 1);
}

TEST_P(FactoryArchive, AFlashOperationWithoutTheInstrumentIsKeptAsFailed) {
    // Only the flag is cleared; the virtual instrument stays plugged in. The verify then fails
    // before it reads a page, which is why the record has 0 pages.
    dlg.Ports.HidConnected = false;
    dlg.Trim.Flash.VerifyFlash();
    const InstrumentHistory history = History();
    ASSERT_THAT(history.flash, SizeIs(1));
    const FlashRecord& verify = history.flash[0];
    EXPECT_EQ(verify.operation, FlashOperationKind::Verify);
    EXPECT_FALSE(verify.ok);
    EXPECT_EQ(verify.message, toolkit.shown.back().text);
    EXPECT_EQ(verify.pages, 0);
}

TEST_P(FactoryArchive, AnArchiveThatFailsIsReportedOnceAndTheTestGoesOn) {
    ArchiveConnection connection(ArchiveUrl());
    // Only the table of the channel figures is dropped, so factory_tests still exists and could
    // take the first half of a record.
    connection.Session() << "DROP TABLE calibration_channels";
    Calibrate();
    EXPECT_EQ(toolkit.shown.back().text, "Optical system test pass!");
    // The send still reports success: a record that failed is given up and does not hold up the
    // queue.
    EXPECT_TRUE(dlg.SendArchive(std::chrono::seconds(30)));
    ASSERT_THAT(failures, SizeIs(1));
    EXPECT_THAT(failures[0], HasSubstr("could not record the calibration"));
    EXPECT_THAT(failures[0], HasSubstr("this calibration is not archived"));
    // Starts at -1 so that a query that delivers nothing cannot pass for a count of 0.
    int kept = -1;
    connection.Session() << "SELECT COUNT(*) FROM factory_tests", soci::into(kept);
    EXPECT_EQ(kept, 0) << "nothing of it is kept half";
}

} // namespace
} // namespace tavrion
