/*
 * Drives the plate set-up from three sides: the editor that changes a plate through a selection of
 * wells, the conversion between a plate and a samples file, and the page that puts typed fields
 * and files on top of the editor. Edits follow one pattern: select wells, apply, and compare the
 * returned text, where an empty string means success and other text is the refusal shown to the
 * operator. Well indices count from 0 in the code and from 1 in messages and files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "exchange/PlateEditor.h"
#include "exchange/PlateSetupPage.h"
#include "exchange/PlateSheet.h"
#include "plate/SamplesText.h"
#include "support/FakeToolkit.h"
#include "support/WorkingFolder.h"

namespace tavrion {
namespace {

struct EditorFixture : ::testing::Test {
    Plate plate;
    int nWells = 16;
    // Built from the two members above, so they are declared first. The editor follows later
    // changes of nWells, which the selection test relies on when it shrinks the plate.
    PlateEditor editor{plate, nWells};

    const Sample& Well(int well) const { return plate.wells[static_cast<std::size_t>(well)]; }
};

// Wells 0-7 are the top row, 8-15 the bottom one.
TEST_F(EditorFixture, SelectsWellsAndBlocksAsThePlateIsLaidOut) {
    // The two wells are opposite corners in either order: 10 is bottom row, column 2, and 1 is top
    // row, column 1, so columns 1 and 2 of both rows are taken.
    editor.SelectBlock(10, 1);
    EXPECT_EQ(editor.Selection(), (std::set<int>{1, 2, 9, 10}));
    // Toggling removes a selected well (9) and adds an unselected one (15), leaving the others
    // alone.
    editor.Toggle(9);
    editor.Toggle(15);
    EXPECT_EQ(editor.Selection(), (std::set<int>{1, 2, 10, 15}));
    editor.Select(16); // beyond the plate
    EXPECT_TRUE(editor.Selection().empty());
    nWells = 4; // a plate of four wells in one row
    editor.SelectBlock(0, 3);
    EXPECT_EQ(editor.Selection(), (std::set<int>{0, 1, 2, 3}));
    // Well 5 was valid with 16 wells but lies beyond the 4 there are now, so the selection ends up
    // empty.
    editor.Select(5);
    EXPECT_TRUE(editor.Selection().empty());
}

TEST_F(EditorFixture, EditsEverySelectedWellAtOnce) {
    editor.SelectBlock(8, 10);
    // The name loses its outer spaces, the type is accepted in capitals, and an empty quantity
    // means none.
    EXPECT_EQ(editor.Edit({" NTC ", "NTC", ""}), "");
    for (int well : {8, 9, 10})
        EXPECT_EQ(Well(well), (Sample{"NTC", SampleType::NoTemplate, std::nullopt}));
    editor.Select(0);
    EXPECT_EQ(editor.Edit({"Std 1e5", "std", "1e5"}), "");
    EXPECT_EQ(Well(0), (Sample{"Std 1e5", SampleType::Standard, 1e5}));
    // Only what the edit gives changes.
    EXPECT_EQ(editor.Edit({std::nullopt, std::nullopt, "2e5"}), "");
    EXPECT_EQ(Well(0), (Sample{"Std 1e5", SampleType::Standard, 2e5}));
}

TEST_F(EditorFixture, RefusesAnInvalidEditWholeAndSaysWhatIsAllowed) {
    editor.SelectBlock(0, 1);
    // Two wells may share the name S because type and quantity agree; this is the state that each
    // refused edit below must leave untouched.
    ASSERT_EQ(editor.Edit({"S", "std", "10"}), "");
    const Plate before = plate;
    const struct {
        WellEdit edit;
        const char* refusal;
    } cases[] = {
        {{std::nullopt, "standard", std::nullopt},
         "Type \"standard\" is not allowed: choose unkn, std, ntc, nac, ntp, nrt, pos or opt."},
        {{std::nullopt, std::nullopt, "-3"},
         "Quantity \"-3\" is not allowed: enter a positive number such as 1e5 or 250, or leave "
         "it empty."},
        {{std::nullopt, std::nullopt, "1e5 copies"},
         "Quantity \"1e5 copies\" is not allowed: enter a positive number such as 1e5 or 250, or "
         "leave it empty."},
        {{std::nullopt, std::nullopt, ""},
         "Well 1: a standard (std) needs a positive quantity, such as 1e5."},
        {{"Tab\there", std::nullopt, std::nullopt},
         "Well 1: the name \"Tab\there\" holds a line break or tab: a name is one line of text."},
    };
    // Wells 1 and 2 stay selected and remain standards throughout, which is why clearing the
    // quantity alone is refused.
    for (const auto& c : cases) {
        EXPECT_EQ(editor.Edit(c.edit), c.refusal);
        EXPECT_EQ(plate, before) << c.refusal;
    }
    editor.Select(2); // the name is taken by the standard of wells 1 and 2
    EXPECT_EQ(editor.Edit({"S", "ntc", std::nullopt}),
              "Well 1 and Well 3 are both \"S\" with another type or quantity: one name stands "
              "for one sample.");
    // Channel index 1 is HEX. FAM still has its default target, its own name, so HEX cannot take
    // it.
    EXPECT_EQ(editor.SetTarget(1, "FAM", true),
              "HEX target: \"FAM\" is the target of FAM already: each channel needs a target of "
              "its own.");
    EXPECT_EQ(plate, before);
    // A second editor on the same plate starts with no selection of its own, so the edit has
    // nothing to act on.
    PlateEditor none{plate, nWells};
    EXPECT_EQ(none.Edit({"A", std::nullopt, std::nullopt}), "Select one or more wells first.");
}

TEST_F(EditorFixture, UndoesTheLastChangesInTurn) {
    editor.Select(0);
    EXPECT_FALSE(editor.CanUndo());
    ASSERT_EQ(editor.Edit({"A", std::nullopt, std::nullopt}), "");
    ASSERT_EQ(editor.SetTarget(0, "GAPDH", false), "");
    ASSERT_NE(editor.Edit({std::nullopt, "bad", std::nullopt}), ""); // refused: nothing to undo
    // Takes back the target change, not the refused edit: a refusal leaves no step in the history.
    editor.Undo();
    EXPECT_EQ(plate.targets[0], (ChannelTarget{"FAM", true}));
    EXPECT_EQ(Well(0).name, "A");
    editor.Undo();
    EXPECT_EQ(plate, Plate());
    EXPECT_FALSE(editor.CanUndo());
}

TEST_F(EditorFixture, PastesASpreadsheetBlockAndCopiesOneBack) {
    editor.Select(3);
    // Gives the name NTC a type on the plate, for the paste below to find.
    ASSERT_EQ(editor.Edit({"NTC", "ntc", std::nullopt}), "");
    editor.Select(1);
    // A spreadsheet ends the block with a line end; a name on the plate brings its type.
    ASSERT_EQ(editor.Paste("Std 1\tStd 2\t\r\nP1\tNTC\tP3\r\n"), "");
    // The block's top left cell lands on the selected well 1, so its rows fill wells 1-3 and 9-11.
    EXPECT_EQ(Well(1).name, "Std 1");
    EXPECT_EQ(Well(2).name, "Std 2");
    EXPECT_EQ(Well(3).name, ""); // an empty cell clears the name
    // Well 3 loses the name NTC in this same paste, yet well 10 still receives the type that went
    // with it.
    EXPECT_EQ(Well(10), (Sample{"NTC", SampleType::NoTemplate, std::nullopt}));
    EXPECT_EQ(Well(11).name, "P3");
    editor.SelectBlock(1, 11);
    // Cells are parted by tabs and every row, the last included, ends in a plain line feed.
    EXPECT_EQ(editor.CopyBlock(), "Std 1\tStd 2\t\nP1\tNTC\tP3\n");

    const Plate before = plate;
    // Well 6 is in column 6 of 0-7, so three cells would need a column 8. They are refused, not
    // wrapped to the next row.
    editor.Select(6);
    EXPECT_EQ(editor.Paste("a\tb\tc"),
              "The block does not fit from well 7 on: the plate has 2 rows of 8 wells.");
    // Well 9 is in the bottom row already, so there is no row for the second line.
    editor.Select(9);
    EXPECT_EQ(editor.Paste("a\nb"),
              "The block does not fit from well 10 on: the plate has 2 rows of 8 wells.");
    EXPECT_EQ(plate, before);
}

// What the editor stores is what a run's plate file and a samples file carry, targets included.
TEST_F(EditorFixture, ComesBackWholeThroughASamplesFile) {
    editor.Select(0);
    // The comma and quotes force CSV quoting in the text: the field is quoted and its inner quotes
    // doubled.
    ASSERT_EQ(editor.Edit({"Std, \"A\"", "std", "100000"}), "");
    editor.Select(5);
    ASSERT_EQ(editor.Edit({std::nullopt, "pos", "0.25"}), ""); // unnamed: "Well 6"
    ASSERT_EQ(editor.SetTarget(1, "GAPDH", true), "");
    ASSERT_EQ(editor.SetTarget(3, "CY5", false), "");
    const std::string text = SamplesText(plate);
    // Only channels that differ from their defaults get a dye line: HEX for its name, CY5 for
    // being unused.
    EXPECT_EQ(text, "well,sample,type,quantity\n1,\"Std, \"\"A\"\"\",std,1e+05\n"
                    "6,Well 6,pos,0.25\ndye,HEX,GAPDH\ndye,CY5,CY5,unused\n");
    Plate expected = plate;
    // The one difference after the round trip: the unnamed well was written under its default name
    // and comes back with it.
    expected.wells[5].name = "Well 6";
    EXPECT_EQ(PlateOf(SampleSheet::Parse(text, "plate.csv"), "plate.csv"), expected);
    EXPECT_EQ(SheetOf(plate).Target(1).name, "GAPDH");
}

TEST(PlateSheet, RefusesWhatThePlateSetUpCannotHold) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"1,A,std,10\n1,A,unkn,,HEX\n",
         "s.csv: well 1 holds another type or quantity on HEX; the plate set-up holds one for "
         "every channel"},
        {"dye,HEX,X\ndye,2,Y\n", "s.csv: line 2: the target of HEX is named twice"},
        {"dye,ROX,HEX\n",
         "s.csv: line 1: target \"HEX\" is measured by HEX and ROX: each channel needs a target "
         "of its own"},
        {"dye,5,X\n", "s.csv: line 1: channel \"5\" is not 1-4 or FAM, HEX, ROX, CY5"},
        {"dye,ROX,X,off\n", "s.csv: line 1: \"off\" is not used or unused"},
    };
    // Each text must throw: ADD_FAILURE is reached only if PlateOf or Parse accepts it. In the
    // third case ROX collides with a target that HEX holds by default, without any line naming it.
    for (const auto& c : cases) {
        try {
            PlateOf(SampleSheet::Parse(c.text, "s.csv"), "s.csv");
            ADD_FAILURE() << c.text;
        } catch (const SampleSheetError& error) {
            EXPECT_EQ(std::string(error.what()), c.problem);
        }
    }
}

// Only the fields the operator changed reach the selected wells; the plate goes to files on
// request, and what cannot be read is said in the window.
TEST(PlateSetupPage, AppliesWhatWasTypedAndKeepsThePlateWithTheRun) {
    testing::WorkingFolder folder;
    testing::FakeToolkit toolkit;
    Plate plate;
    plate.wells[2] = {"Std", SampleType::Standard, 10};
    int nWells = 16;
    int changes = 0;
    std::filesystem::path dataFile;
    // The page asks for the data file through the callback at the time of use, so setting dataFile
    // later in the test takes effect.
    PlateSetupPage page({toolkit, plate, nWells, [&] { return dataFile; }, [&] { ++changes; }});
    page.OnWell(1, false, false);
    // The last flag extends the selection as a block from well 1 to well 3.
    page.OnWell(3, false, true);
    EXPECT_EQ(page.Editor().Selection(), (std::set<int>{1, 2, 3}));
    // The selected wells have different names, so the field shows none.
    EXPECT_EQ(page.NameText, "");
    // Only the type is touched, so applying it must leave the name and the quantity 10 of well 2
    // in place.
    page.OnTypeChosen("ntc");
    page.OnApply();
    EXPECT_EQ(page.Message, "");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(plate.wells[2], (Sample{"Std", SampleType::NoTemplate, 10})) << "the name stays";
    EXPECT_EQ(page.CellText(2), "Std\nntc 10");

    page.OnSaveWithRun();
    ASSERT_EQ(toolkit.shown.size(), 1U);
    EXPECT_EQ(toolkit.shown[0].text, PlateSetupPage::NoRun);
    dataFile = folder.Path() / "Fluorescence_Data_2026-01-02_030405.txt";
    page.OnSaveWithRun();
    // The plate file lands beside the data file and takes over its time stamp.
    EXPECT_EQ(testing::FileText("Plate_Data_2026-01-02_030405.csv"), SamplesText(plate));

    std::ofstream("channels.csv") << "1,A,std,1,FAM\n1,A,unkn,,HEX\n";
    toolkit.chosenFiles.push_back("channels.csv");
    page.OnImport();
    EXPECT_EQ(page.Message, "channels.csv: well 1 holds another type or quantity on HEX; the "
                            "plate set-up holds one for every channel");
    // Still 1 from the earlier edit: a failed import reports no change.
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace tavrion
