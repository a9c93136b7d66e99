/*
 * Checks how a recorded run is corrected afterwards, and which texts and changes are accepted.
 * RecordedRun puts a run with one named well into the archive; corrections then go in directly
 * through Correct, from the plate set-up page, or from the run history page, and Load shows the
 * current values together with the trail. The last two tests need no database: they cover the
 * rules for a text to be kept and for turning a request into field changes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <soci/soci.h>

#include <filesystem>

#include "archive/ArchiveConnection.h"
#include "archive/ArchiveEngines.h"
#include "archive/ArchiveError.h"
#include "archive/ArchivedPlate.h"
#include "archive/RecordedText.h"
#include "archive/RunArchive.h"
#include "archive/RunHistoryPage.h"
#include "archive/RunPlateCorrection.h"
#include "exchange/PlateSetupPage.h"
#include "plate/SamplesText.h"
#include "support/FakeToolkit.h"

namespace tavrion {
namespace {

using testing::EachEngine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr const char* DataFileName = "Fluorescence_Data_2026-12-15_093005.txt";

// The data file is the part a caller varies, because a run is found again by that file's name.
RunHeader Header(const std::string& dataFile = std::string("ImgData/") + DataFileName) {
    RunHeader h;
    h.stamp = "2026-12-15_093005";
    h.startedAt = "2026-12-15T09:30:05";
    h.operatorName = "ann";
    h.dataFile = dataFile;
    h.nWells = 8;
    return h;
}

class RunCorrectionTest : public EachEngine {
  protected:
    // A run of 8 wells whose well 2 holds S1.
    long long RecordedRun(const RunHeader& header = Header()) {
        const long long id = archive.BeginRun(header);
        Plate plate;
        // Wells are numbered from 1 in the archive but from 0 in the plate, so index 1 is well 2.
        plate.wells[1].name = "S1";
        archive.RecordPlate(id, ArchivedSamples(plate, 8), ArchivedTargets(plate));
        return id;
    }

    // connection stands before archive because members are built in the order declared and archive
    // needs it.
    ArchiveConnection connection{ArchiveUrl()};
    RunArchive archive{connection};
};
TAVRION_ON_EACH_ENGINE(RunCorrectionTest);

// Each correction keeps who, when, why and the value it replaced; the run reads back with the
// latest values, and what the run recorded stays as it was.
TEST_P(RunCorrectionTest, ACorrectionKeepsItsTrailAndTheRunReadsBackCorrected) {
    const long long id = RecordedRun();
    const CorrectionStamp first{"2026-12-16T08:00:00", "bob", "typo on the sheet"};
    const CorrectionStamp second{"2026-12-16T09:00:00", "cy", "second look"};
    using F = CorrectedField;
    // Correct returns how many values it recorded. Fields of the run as a whole, such as its
    // comment, go with well 0.
    EXPECT_EQ(archive.Correct(id, first,
                              {{F::SampleName, 2, "S2"},
                               {F::SampleType, 2, "std"},
                               {F::Quantity, 2, "100000"},
                               {F::Comment, 0, "lid re-seated"}}),
              4);
    // Four changes are asked for and three counted, since the comment equals the one the first
    // correction left. The comparison is thus with the corrected value, not with the one first
    // recorded.
    EXPECT_EQ(archive.Correct(id, second,
                              {{F::SampleName, 2, "S3"},
                               {F::Comment, 0, "lid re-seated"}, // the value it has: left out
                               {F::Target, 2, "GAPDH"},
                               {F::RunName, 0, "Plate 7"}}),
              3);

    const std::optional<ArchivedRun> run = archive.Load(id);
    ASSERT_TRUE(run);
    const ArchivedSample& well2 = run->samples.at(1);
    EXPECT_EQ(well2.name, "S3");
    EXPECT_EQ(well2.type, "std");
    EXPECT_EQ(well2.quantity, 1e5);
    EXPECT_EQ(run->targets.at(1).name, "GAPDH");
    EXPECT_EQ(run->comment, "lid re-seated");
    EXPECT_EQ(run->name, "Plate 7");
    // RecordedRun leaves the targets at their defaults, so the value replaced is the name a new
    // Plate gives its second target.
    const std::string dye = Plate().targets[1].name;
    // The records come in the order made, and each old value is the one in force just before: the
    // name goes from S1 to S2, then from S2 to S3. A value that was not set shows as empty text.
    EXPECT_THAT(run->corrections,
                ElementsAre(CorrectionRecord{first, {F::SampleName, 2, "S2"}, "S1"},
                            CorrectionRecord{first, {F::SampleType, 2, "std"}, "unkn"},
                            CorrectionRecord{first, {F::Quantity, 2, "100000"}, ""},
                            CorrectionRecord{first, {F::Comment, 0, "lid re-seated"}, ""},
                            CorrectionRecord{second, {F::SampleName, 2, "S3"}, "S2"},
                            CorrectionRecord{second, {F::Target, 2, "GAPDH"}, dye},
                            CorrectionRecord{second, {F::RunName, 0, "Plate 7"}, ""}));

    // The table is read past RunArchive, because Load would lay the corrections over the recorded
    // name.
    std::string recorded;
    *testing::RawSession(ArchiveUrl())
        << "SELECT name FROM samples WHERE run_id = :run AND well = 2",
        soci::use(id), soci::into(recorded);
    EXPECT_EQ(recorded, "S1") << "nothing recorded is overwritten";

    // No run was recorded under id + 1, and a correction for it must throw rather than return 0.
    EXPECT_THROW(archive.Correct(id + 1, first, {{F::Comment, 0, "x"}}), ArchiveError);
}

// An imported data file is the archived run when its name and its captures are the run's,
// whatever folder it is in and whatever its plate file says.
TEST_P(RunCorrectionTest, ARunIsFoundByItsDataFilesNameAndCaptures) {
    const long long id = RecordedRun();
    WellSeries wells;
    wells.Clear(8);
    // Thirds have no finite decimal form, so the match below also depends on how closely the
    // archive keeps the values.
    for (int capture = 1; capture <= 4; ++capture)
        for (int well = 0; well < 8; ++well)
            wells.AppendValue(1, well, 100.0 / 3 * capture + well);
    std::array<std::size_t, WellSeries::Channels> stored{};
    archive.AppendCaptures(id, wells, 8, stored);
    // This file name ends in the whole name of the first one, so comparing just the endings would
    // confuse the two runs.
    RecordedRun(Header(std::string("ImgData/X") + DataFileName)); // another name

    EXPECT_EQ(archive.RunWithData(std::string("/copied/") + DataFileName, wells), id);
    EXPECT_EQ(archive.RunWithData(DataFileName, wells), id);
    EXPECT_EQ(archive.RunWithData("/copied/Fluorescence_Data_other.txt", wells), std::nullopt);
    WellSeries other = wells;
    // One value of the last well differs by 0.5, which is enough to make it another run's data.
    other.Values(1, 7).back() += 0.5;
    EXPECT_EQ(archive.RunWithData(DataFileName, other), std::nullopt);
}

// "Save with run" asks first, then keeps the plate in the archive and in the plate file
// together: a correction the archive refuses leaves the file as it was.
TEST_P(RunCorrectionTest, SaveWithRunAsksThenWritesThePlateFileAndTheArchiveTogether) {
    // The data file's path lies in the test's own folder, since the plate file is written beside
    // it under the same time stamp.
    const std::filesystem::path dataFile = folder.Path() / DataFileName;
    const std::filesystem::path plateFile = folder.Path() / "Plate_Data_2026-12-15_093005.csv";
    const long long id = RecordedRun(Header(dataFile.string()));
    testing::FakeToolkit toolkit;
    // The plate starts out as the archive has it, so the one name edited below is the one
    // difference to record.
    Plate plate = PlateOfArchive(archive.Load(id)->samples, archive.Load(id)->targets);
    int nWells = 8;
    PlateSetupPage page(
        {toolkit,
         plate,
         nWells,
         [&] { return dataFile; },
         {},
         [&](const std::filesystem::path& file, const Plate& corrected, const std::string& reason) {
             return CorrectRunPlate(ArchiveUrl(), file, corrected,
                                    {"2026-12-16T08:00:00", "ann", reason});
         }});
    // A well is chosen, then edited, then applied, by index: 1 is well 2. Applying changes the
    // test's own plate, which the file is compared with further down.
    page.OnWell(1, false, false);
    page.OnNameEdited("Patient 7");
    page.OnApply();

    // One answer is set, for the first save. The later saves find none left and go ahead, so the
    // toolkit's answer without one lets the page continue.
    toolkit.answers = {MessageAnswer::No};
    page.OnSaveWithRun();
    EXPECT_THAT(toolkit.asked, ElementsAre(Question::SavePlateWithRun));
    EXPECT_FALSE(std::filesystem::exists(plateFile));
    EXPECT_THAT(archive.Load(id)->corrections, IsEmpty());

    // The user agrees this time, but the reason is still empty. The refusal must come before
    // anything is written, so the plate file may not exist yet.
    page.OnSaveWithRun();
    EXPECT_THAT(page.Message, HasSubstr("the reason is empty"));
    EXPECT_FALSE(std::filesystem::exists(plateFile));

    page.ReasonText = "labels swapped";
    page.OnSaveWithRun();
    EXPECT_EQ(page.Message, "");
    EXPECT_EQ(testing::FileText(plateFile), SamplesText(plate));
    const std::optional<ArchivedRun> run = archive.Load(id);
    EXPECT_EQ(run->samples.at(1).name, "Patient 7");
    ASSERT_THAT(run->corrections, SizeIs(1));
    EXPECT_EQ(run->corrections[0].stamp.reason, "labels swapped");

    // Saving again finds the archive equal to the plate, so the trail keeps its single record.
    page.OnSaveWithRun();
    EXPECT_THAT(archive.Load(id)->corrections, SizeIs(1)) << "nothing more to record";
}

// Run history corrects the name and comment of the run opened, from the ones it has.
TEST_P(RunCorrectionTest, RunHistoryCorrectsTheOpenedRunsNameAndComment) {
    const long long id = RecordedRun();
    // The run gets one capture because the history page does not show a run without any.
    WellSeries wells;
    wells.Clear(8);
    wells.AppendValue(1, 0, 100);
    std::array<std::size_t, WellSeries::Channels> stored{};
    archive.AppendCaptures(id, wells, 8, stored);
    RunHistoryPage page({[&] { return ArchiveUrl(); },
                         [](const ShownRun&) { return std::string(); },
                         [](const std::string& reason) {
                             return CorrectionStamp{"2026-12-16T08:00:00", "ann", KeptText(reason)};
                         }});
    // The run is selected but not opened, and that is not enough: the fields do not hold its name
    // and comment yet.
    page.OnSearch();
    page.OnSelect(0);
    page.OnCorrect();
    EXPECT_EQ(page.Message, RunHistoryPage::OpenBeforeCorrecting);

    // Opening fills the name and comment fields from the archive, so it has to come before the
    // edits, or it would overwrite them.
    page.OnOpen();
    page.RunNameText = "Plate 7";
    page.CommentText = "lid re-seated";
    page.OnCorrect();
    EXPECT_EQ(page.Message, "Not corrected: the reason is empty.");
    page.ReasonText = "notes";
    page.OnCorrect();
    const std::string run = "Run " + std::to_string(id);
    // Both values differ from the empty ones recorded, hence two. The attempt without a reason
    // changed nothing.
    EXPECT_EQ(page.Message, run + ": 2 value(s) corrected.");
    EXPECT_EQ(archive.Load(id)->name, "Plate 7");
    EXPECT_EQ(archive.Load(id)->comment, "lid re-seated");

    page.RunNameText.clear();
    page.OnOpen();
    EXPECT_EQ(page.RunNameText, "Plate 7") << "the fields show the run's current values";
}

// RecordedTextProblem gives an empty text for an input that can be kept, otherwise the message to
// show. The kind decides the rules: an operator or a reason must be present, a run name may be
// empty, and a comment may have several lines.
TEST(RecordedText, IsRefusedWhenItCannotBeKept) {
    struct Case {
        RecordedText kind;
        std::string text;
        std::string problem;
    };
    const std::string longName(65, 'a');
    std::string accented;
    for (int i = 0; i < 64; ++i)
        accented += "\xC3\xA9"; // 64 characters in 128 bytes
    // The limit of 64 counts characters, not bytes: accented has 64 in 128 bytes and passes, while
    // longName has 65 and does not. Blanks around a name are no fault, but a name of blanks alone
    // counts as empty.
    const Case cases[] = {
        {RecordedText::Operator, " Ann Lee ", ""},
        {RecordedText::Operator, " \t ", "the operator's name is empty"},
        {RecordedText::Operator, "Ann\nLee", "the operator's name must be one line of text"},
        {RecordedText::Operator, "Ann\x7F", "the operator's name must be one line of text"},
        {RecordedText::Operator, "\xFF", "the operator's name is not UTF-8 text"},
        {RecordedText::Operator, accented, ""},
        {RecordedText::Operator, longName, "the operator's name is longer than 64 characters"},
        {RecordedText::Reason, "", "the reason is empty"},
        {RecordedText::RunName, "", ""},
        {RecordedText::Comment, "two\nlines", ""},
        {RecordedText::Comment, "bell\a", "the comment holds a control character"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordedTextProblem(c.kind, c.text), c.problem) << c.text;
    // Blanks, tabs and line ends are cut at both ends, while the blank inside the name stays.
    EXPECT_EQ(KeptText(" \tAnn Lee\r\n"), "Ann Lee");
}

// A request is checked as the plate set-up checks an edit, and gives only what it changes.
TEST(RequestedChanges, FollowThePlateSetUpsRules) {
    CorrectableRun run;
    run.plate.wells[1] = {"S1", SampleType::Unknown, std::nullopt};
    run.comment = "old";
    struct Case {
        const char* name;
        CorrectionRequest request;
        std::vector<FieldChange> changes;
        std::string problem;
    };
    using F = CorrectedField;
    // An absent optional leaves its field alone, while an empty text is a value: the "" for the
    // comment clears "old". Quantities are written anew from the number, so "1e5" becomes "1e+05",
    // and " Plate 7 " loses its outer blanks. A request with a problem gives no changes at all,
    // and one that repeats the present name gives neither changes nor a problem.
    const Case cases[] = {
        {"a standard with its quantity",
         {2, {std::nullopt, "std", "1e5"}, {}, {}},
         {{F::SampleType, 2, "std"}, {F::Quantity, 2, "1e+05"}},
         ""},
        {"a standard without one",
         {2, {std::nullopt, "std", std::nullopt}, {}, {}},
         {},
         "needs a positive quantity"},
        {"a well beyond the run's", {9, {"x", {}, {}}, {}, {}}, {}, "has no well 9 (it has 8)"},
        {"the name it has", {2, {"S1", {}, {}}, {}, {}}, {}, ""},
        {"the run's texts",
         {{}, {}, " Plate 7 ", ""},
         {{F::RunName, 0, "Plate 7"}, {F::Comment, 0, ""}},
         ""},
        {"a name of two lines", {{}, {}, "a\nb", {}}, {}, "must be one line"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(RequestedChanges(run, 8, c.request, problem), c.changes) << c.name;
        if (c.problem.empty())
            EXPECT_EQ(problem, "") << c.name;
        else
            EXPECT_THAT(problem, HasSubstr(c.problem)) << c.name;
    }
}

} // namespace
} // namespace tavrion
