/*
 * Saves the accepted protocol texts as one blank-separated line and loads such a line back through
 * the file dialog. A load drops everything before the first blank, takes the next twelve texts in
 * a fixed order and puts them into both the boxes and the accepted texts. The number of blanks is
 * the only check on the content, and a failed load changes nothing. Files to pick are queued on
 * the toolkit before the load that uses them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "CyclerPageFixture.h"
#include "support/UnreadablePaths.h"
#include "thermal/protocol/ProtocolParamFile.h"

namespace tavrion::testing {
namespace {

using F = ProtocolField;

// Adds a real file on disk to the page fixture, so loading goes through actual file reading.
class ProtocolParamFileTest : public CyclerPageFixture {
  protected:
    // The operator picks a file holding `content`.
    void ChooseFileHolding(const std::string& content) {
        {
            // Binary mode keeps line ends such as \r\n as given on every platform. The inner block
            // closes the stream, so the content is on disk before the page opens the file.
            std::ofstream file("protocol.txt", std::ios::binary);
            file << content;
        }
        // Each load takes one entry from this queue. The file name is the same every time, so a
        // second call replaces the earlier content.
        link.toolkit.chosenFiles.push_back("protocol.txt");
    }
};

// Every text is followed by a blank, the last one too, which gives twelve blanks. The text is
// saved as typed, so "94.5abc" keeps its letters.
TEST_F(ProtocolParamFileTest, SaveCollectsTwelveAcceptedTextsAndAsksForTheDialog) {
    Enter(F::DenTemp, "94.5abc");
    Enter(F::Cycles, "40");
    page.FieldText[F::HoldTime] = "11"; // typed but not left: not accepted yet
    page.OnSaveProtocol();
    EXPECT_EQ(page.ProtocolParamText, "105 95 120 94.5abc 15 60 20 40 60 20 50 10 ");
    EXPECT_EQ(page.SaveDataRequests, 1U);
    page.OnSaveProtocol();
    // A counter rather than a flag, so that a second save with unchanged text still shows up as a
    // new request.
    EXPECT_EQ(page.SaveDataRequests, 2U);
}

// What "Save data" writes ("Ann", "builder:", a blank and the parameter text) loads back.
TEST_F(ProtocolParamFileTest, LoadTakesBackWhatSaveWrote) {
    Enter(F::HotLidTemp, "110");
    Enter(F::ExtTime, "33");
    page.OnSaveProtocol();
    ChooseFileHolding("Ann" + std::string("builder: ") + page.ProtocolParamText);
    const ProtocolTexts saved = page.ProtocolText;
    // Both sets go back to their defaults first, so the changed 110 and 33 can only return by way
    // of the file.
    page.ProtocolText = ProtocolTexts{};
    page.FieldText = ProtocolTexts{};
    page.OnLoadProtocol();
    for (F field : ProtocolParamFields) {
        EXPECT_EQ(page.ProtocolText[field], saved[field]);
        EXPECT_EQ(page.FieldText[field], saved[field]);
    }
    ASSERT_EQ(link.toolkit.fileRequests.size(), 1U);
    EXPECT_EQ(link.toolkit.fileRequests[0].title, "Download Filename...");
    EXPECT_EQ(link.toolkit.fileRequests[0].filter, "TXT|*.txt|DAT|*.dat|All Files (*.*)|*.*||");
    // False asks for the open dialog, not the save dialog.
    EXPECT_FALSE(link.toolkit.fileRequests[0].save);
}

// The thirteen blanks are the one that ends the leading words plus one after each of the twelve
// texts. Numbers are not checked, so 500 for the hot lid is taken, and thirteen blanks alone load
// twelve empty texts. Anything after the last blank is ignored.
TEST_F(ProtocolParamFileTest, LoadIsUnguardedByRangesButNeedsThirteenBlanks) {
    struct Case {
        const char* name;
        std::string content;
        const char* message; // nullptr: loaded
        const char* hotLid;  // the hot lid text afterwards
        const char* holdTime;
    } const cases[] = {
        {"out of range", "Bob,builder: 500 1 2 3 4 5 6 7 8 9 10 11 ", nullptr, "500", "11"},
        {"tail ignored", "x 1 2 3 4 5 6 7 8 9 10 11 12 tail\r\n", nullptr, "1", "12"},
        {"empty texts", "             ", nullptr, "", ""},
        {"twelve blanks", "x 1 2 3 4 5 6 7 8 9 10 11 12", "The number of parameter is wrong", "105",
         "10"},
        {"fourteen blanks", "x 1 2 3 4 5 6 7 8 9 10 11 12 13 ", "The number of parameter is wrong",
         "105", "10"},
        {"empty file", "", "The number of parameter is wrong", "105", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting each case from the defaults makes 105 and 10 the sign that a refused file left
        // the texts alone.
        page.ProtocolText = ProtocolTexts{};
        link.toolkit.shown.clear();
        ChooseFileHolding(c.content);
        page.OnLoadProtocol();
        EXPECT_EQ(link.toolkit.ShownTexts(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(page.ProtocolText[F::HotLidTemp], c.hotLid);
        EXPECT_EQ(page.ProtocolText[F::HoldTime], c.holdTime);
    }
}

TEST_F(ProtocolParamFileTest, CancelledOrMissingFileIsNotFound) {
    // An empty entry stands for the operator closing the dialog without a choice; it gives the
    // same message as a name that does not exist.
    link.toolkit.chosenFiles.push_back(std::nullopt);
    link.toolkit.chosenFiles.push_back("no such file.txt");
    page.OnLoadProtocol();
    page.OnLoadProtocol();
    EXPECT_EQ(link.toolkit.ShownTexts(),
              (std::vector<std::string>{"Can't find the file", "Can't find the file"}));
    EXPECT_EQ(page.ProtocolText[F::HotLidTemp], "105");
}

// A file that is too large is treated like the unreadable paths: one message, and the texts stay
// as they were.
TEST_F(ProtocolParamFileTest, APathThatIsNoReadableFileIsNamedAndLoadsNothing) {
    std::vector<UnreadablePath> paths = UnreadablePaths();
    paths.push_back({"oversize", OversizeFile()});
    for (const auto& [kind, path] : paths) {
        SCOPED_TRACE(kind);
        link.toolkit.shown.clear();
        link.toolkit.chosenFiles.push_back(path.string());
        page.OnLoadProtocol();
        ASSERT_EQ(link.toolkit.ShownTexts().size(), 1U);
        const std::string shown = link.toolkit.ShownTexts()[0];
        // Only a missing file gets the general message. For the others just the start of the text
        // is compared, the path included, so the reason that follows may vary with the kind of
        // path.
        if (std::string(kind) == "missing file")
            EXPECT_EQ(shown, "Can't find the file");
        else
            EXPECT_EQ(shown.rfind("The file " + path.string() + " ", 0), 0U) << shown;
        EXPECT_EQ(page.ProtocolText[F::HotLidTemp], "105");
    }
}

} // namespace
} // namespace tavrion::testing
