/*
 * Runs flash commands and a short run against one archive on each engine, then reads the
 * instrument's history back in two ways: through InstrumentArchive and through the archive
 * instrument command. The fixture's Flash and History methods share the archive's URL and the
 * System ID that History looks up. The tests compare order, results and image digests, and check
 * that a refused operator name leaves no record.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <soci/soci.h>

#include "CliOnEachEngine.h"
#include "archive/ArchiveConnection.h"
#include "archive/InstrumentArchive.h"

namespace tavrion {
namespace {

using testing::CliProcess;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::RunCliToEnd;
using ::testing::SizeIs;
using ::testing::StartsWith;

class InstrumentHistoryCommand : public testing::CliOnEachEngine {
  protected:
    int Flash(const std::string& operation, const std::string& image = {},
              const std::vector<std::string>& options = {}) {
        std::vector<std::string> arguments{"flash", operation,   "--simulator",
                                           "--yes", "--archive", ArchiveUrl()};
        // Options go at the end and the image at index 2, straight after the operation, giving for
        // example: flash read image.txt --simulator --yes.
        arguments.insert(arguments.end(), options.begin(), options.end());
        if (!image.empty())
            arguments.insert(arguments.begin() + 2, image);
        return RunCliToEnd(arguments);
    }
    // The one instrument the archive knows of, and its history.
    InstrumentHistory History() {
        ArchiveConnection connection(ArchiveUrl());
        // MIN gives a single row whatever the number of operations, but at least one flash record
        // must exist, as a null result has no indicator here to receive it.
        connection.Session() << "SELECT MIN(system_id) FROM flash_operations", soci::into(systemId);
        return InstrumentArchive(connection).History(systemId);
    }
    // Empty until History() fills it, so a test calls that before it uses the ID in a command or a
    // stamp.
    std::string systemId;
};
TAVRION_ON_EACH_ENGINE(InstrumentHistoryCommand);

TEST_P(InstrumentHistoryCommand, FlashOperationsAreKeptWithTheirImageAndResultBesideTheRuns) {
    ArchivedShortRun(3);
    ASSERT_EQ(Flash("read", "image.txt"), 0) << CliProcess::Err();
    ASSERT_EQ(Flash("erase"), 0) << CliProcess::Err();
    // The flash has just been erased, so it differs from the image and verify ends with 1. That
    // gives the history a failed operation between successful ones.
    ASSERT_EQ(Flash("verify", "image.txt"), 1) << CliProcess::Err();
    ASSERT_EQ(Flash("write", "image.txt"), 0) << CliProcess::Err();
    ASSERT_EQ(Flash("read", "again.txt"), 0) << CliProcess::Err();

    const InstrumentHistory history = History();
    ASSERT_THAT(history.flash, SizeIs(5));
    std::vector<std::string> done;
    for (const FlashRecord& f : history.flash)
        done.push_back(std::string(FlashOperationText(f.operation)) + (f.ok ? " ok" : " failed"));
    EXPECT_THAT(done, ElementsAre("read ok", "erase ok", "verify failed", "write ok", "read ok"));
    // An erase moves no image, so its record has no pages and an empty digest.
    const FlashRecord& erase = history.flash[1];
    EXPECT_EQ(erase.pages, 0);
    EXPECT_EQ(erase.digest, "");
    const FlashRecord& verify = history.flash[2];
    EXPECT_THAT(verify.message, StartsWith("Flash verify failed. err count: "));
    const FlashRecord& write = history.flash[3];
    EXPECT_EQ(write.imageFile, "image.txt");
    EXPECT_EQ(write.pages, 28);
    // A SHA-256 digest is 32 bytes, written as 64 hexadecimal digits.
    EXPECT_THAT(write.digest, SizeIs(64));
    EXPECT_EQ(history.flash[4].digest, write.digest) << "the flash holds what was written";
    EXPECT_EQ(write.stamp.systemId, history.runs.at(0).header.systemId);

    // Factory tests of a station whose clock was behind come first.
    ArchiveConnection connection(ArchiveUrl());
    InstrumentArchive archive(connection);
    // These records are added last but dated before the others, so finding them first below shows
    // that the history is ordered by time and not by insertion.
    const InstrumentStamp early{"2000-01-01T00:00:00", "ann", systemId, "", "file:"};
    // Channel 2 has no maximum, which the listing prints as "not imaged"; channel 1's 57.25
    // appears with two decimals.
    archive.RecordCalibration(early, {{{1, 57.25F, 1987}, {2, 1.0F, std::nullopt}}, true});
    archive.RecordLidPower(early, {2, 1});

    ASSERT_EQ(RunCliToEnd({"archive", "instrument", systemId, "--archive", ArchiveUrl()}), 0)
        << CliProcess::Err();
    EXPECT_THAT(CliProcess::Out(),
                StartsWith("time,record,id,kind,outcome,verdict,details\n"
                           "2000-01-01T00:00:00,factory test,1,calibration,done,pass,"
                           "ch1 57.25 ms max 1987; ch2 1.00 ms not imaged\n"
                           "2000-01-01T00:00:00,factory test,2,lid and power,done,,"
                           "\"lid closes 2, power ons 1\"\n"));
    EXPECT_THAT(CliProcess::Out(), HasSubstr(",run,1,amplification,done,fail,"));
    // The write was the fourth flash operation, hence number 4. The message is in quotes because
    // the details hold commas.
    EXPECT_THAT(CliProcess::Out(),
                HasSubstr(",flash,4,write,ok,,\"image image.txt, 28 pages, sha256 " + write.digest +
                          ": Flash program success!\"\n"));
    EXPECT_THAT(CliProcess::Out(), HasSubstr(",flash,3,verify,failed,,\"image image.txt"));
    EXPECT_LT(CliProcess::Out().find(",run,1,"), CliProcess::Out().find(",flash,1,"));

    ASSERT_EQ(RunCliToEnd({"archive", "instrument", systemId, "--archive", ArchiveUrl(), "--format",
                           "json"}),
              0)
        << CliProcess::Err();
    EXPECT_THAT(CliProcess::Out(), HasSubstr("\"record\" : \"flash\""));

    // An instrument without records is an error with status 2, not an empty table.
    EXPECT_EQ(RunCliToEnd({"archive", "instrument", "X-0-0", "--archive", ArchiveUrl()}), 2);
    EXPECT_THAT(CliProcess::Err(), HasSubstr("the archive holds nothing of instrument \"X-0-0\""));
}

// The operator given on the command line is kept with each run and flash record; a name the
// archive cannot keep is refused before anything is done.
TEST_P(InstrumentHistoryCommand, TheOperatorGivenIsKeptWithEachRecord) {
    ArchivedShortRun(2, {"--operator", "Ann Lee"});
    // The blanks around the name are dropped before it is kept: the record must hold "Bo".
    ASSERT_EQ(Flash("read", "image.txt", {"--operator", " Bo "}), 0) << CliProcess::Err();
    const InstrumentHistory history = History();
    EXPECT_EQ(history.runs.at(0).header.operatorName, "Ann Lee");
    EXPECT_EQ(history.flash.at(0).stamp.operatorName, "Bo");

    // The tab makes the name unusable. The option itself is refused, with a status over 100, and
    // the count below stays at the one earlier read.
    EXPECT_GT(Flash("read", "other.txt", {"--operator", "Ann\tLee"}), 100);
    EXPECT_THAT(CliProcess::Err(), HasSubstr("the operator's name must be one line of text"));
    EXPECT_THAT(History().flash, SizeIs(1));
}

} // namespace
} // namespace tavrion
