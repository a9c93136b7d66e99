/*
 * Presses buttons and reads boxes on the main control page, then compares them with the core
 * object `dlg` behind the window. The fixture supplies both, together with a virtual instrument,
 * so a click goes through the window into the core and the results come back to the widgets. Where
 * a test needs time to pass, it advances the toolkit itself and refreshes the window before it
 * reads.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "ui/PlateSetupWindow.h"

namespace tavrion::ui {
namespace {

class MainControlPageTest : public testing::MainWindowFixture {
  protected:
    // Searches by the text a button shows now, so a button that changes its label is found under
    // the new one. Callers that click use the result unchecked, so the text must match exactly.
    QPushButton* Named(const QString& text) {
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
};

TEST_F(MainControlPageTest, EveryControlIsThereAndNamed) {
    for (const char* label : {"Test capture", "Test cycler", "Start recording", "Stop recording",
                              "<Copy", "Copy>", "Clear Buffer", "Show fluorescence curve",
                              "Save data", "Report", "Plate set-up", "Run history"})
        EXPECT_NE(Named(label), nullptr) << label;
    for (const char* box : {"wellBox", "lidBox", "pixelOutput", "debugLog", "reportBox"})
        EXPECT_FALSE(Find<QPlainTextEdit>(box).accessibleName().isEmpty()) << box;
    EXPECT_EQ(Find<QLineEdit>("cycles").text(), "0");
    EXPECT_EQ(Find<QLineEdit>("cycles").accessibleName(), "PCR cycles and remaining cycle time");
    // Kept on the page, never shown.
    EXPECT_TRUE(Find<QLineEdit>("cyclerState").isHidden());
    for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
        if (box->text() == "Melting Curve") {
            EXPECT_TRUE(box->isHidden());
        }
    }
}

TEST_F(MainControlPageTest, PlateSetUpOpensTheWindowOfTheProgramsPlate) {
    Named("Plate set-up")->click();
    ASSERT_NE(window.PlateSetup(), nullptr);
    ASSERT_NE(window.PlateSetup()->Window(), nullptr);
    EXPECT_TRUE(window.PlateSetup()->Window()->isVisible());
    window.PlateSetup()->Page().OnNameEdited("NTC");
    window.PlateSetup()->Page().OnApply();
    // No well was clicked first, and the name lands on well 1, which is index 0.
    EXPECT_EQ(dlg.PlateSetUp.wells[0].name, "NTC") << "the window edits the program's plate";
    window.PlateSetup()->Window()->close();
}

TEST_F(MainControlPageTest, ARunStartedFromThePageShowsItsStateThere) {
    Named("Test cycler")->click();
    EXPECT_EQ(dlg.Run.State, RunState::Running);
    EXPECT_NE(Named("Pause Cycler"), nullptr);
    toolkit.Advance(1000); // status replies fill the boxes
    // The widgets are read after a refresh, so they show the state the core reached during the
    // advance.
    window.Refresh();
    EXPECT_FALSE(Find<QPlainTextEdit>("wellBox").toPlainText().isEmpty());
    EXPECT_FALSE(Find<QPlainTextEdit>("lidBox").toPlainText().isEmpty());
    EXPECT_TRUE(Find<QLineEdit>("cycles").text().startsWith("0 (Remain: "));
}

} // namespace
} // namespace tavrion::ui
