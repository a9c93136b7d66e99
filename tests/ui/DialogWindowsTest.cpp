/*
 * Tests the windows built for the factory setup, serial number and save data dialogs. Each test
 * prepares a dialog's model, opens the window made from it, types and presses buttons, and then
 * reads the model, the shown messages or the written file. Two tests use a fake toolkit; the
 * serial number test runs a real modal window and therefore has to arrange its input beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "TestApplication.h"
#include "acquisition/IntTimeDlg.h"
#include "sensor/SerialNumDlg.h"
#include "shell/CParsaveDlg.h"
#include "shell/CTavrionDlg.h"
#include "support/FakeToolkit.h"
#include "support/ScriptedBackend.h"
#include "support/WorkingFolder.h"
#include "ui/DialogWindows.h"
#include "ui/QtToolkit.h"

namespace tavrion::ui {
namespace {

void Press(QDialog& window, QDialogButtonBox::StandardButton button) {
    window.findChild<QDialogButtonBox*>()->button(button)->click();
}

std::string FileText(const std::filesystem::path& path) {
    // Binary mode keeps line ends as they are on disk, so the comparison is exact.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DialogWindows, FactorySetupBindsEachFieldToItsPath) {
    ui::testing::TestApplication();
    tavrion::testing::FakeToolkit toolkit;
    IntTimeDlg setup(toolkit);
    // Set before the window is made, to show that a new window starts with the model's value.
    setup.Paths[0] = "given.dat";
    const auto window = MakeDialogWindow(setup, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->findChild<QLineEdit*>("path0")->text(), "given.dat");

    auto* positions = window->findChild<QLineEdit*>("path4");
    testing::TypeOver(*positions, "typed.ini");
    EXPECT_EQ(setup.Paths[4], "typed.ini");

    // The answer the fake toolkit gives to the next file request; the button below asks for it.
    toolkit.chosenFiles = {"/chosen/chip3.dat"};
    // Controls and paths share an index that starts at zero, so load2 fills the third path.
    window->findChild<QPushButton*>("load2")->click();
    EXPECT_EQ(setup.Paths[2], "/chosen/chip3.dat");
    EXPECT_EQ(window->findChild<QLineEdit*>("path2")->text(), "/chosen/chip3.dat");
}

TEST(DialogWindows, SerialNumberReplacesTheModelTextOnlyOnOk) {
    ui::testing::TestApplication();
    // The real toolkit, because the dialog has to open as a true modal window.
    QtToolkit toolkit{FileLocations::InFolder(std::filesystem::current_path())};
    for (const auto button : {QDialogButtonBox::Cancel, QDialogButtonBox::Ok}) {
        std::string modelText = "T-24-117";
        QString shown;
        // Must be registered before Edit, which does not return until the modal window closes; the
        // presses have to happen from inside it.
        testing::WhenModalOpens<QDialog>([&](QDialog& window) {
            auto& edit = *window.findChild<QLineEdit*>("serialNumber");
            shown = edit.text();
            testing::TypeOver(edit, "T-24-118");
            Press(window, button);
        });
        SerialNumDlg::Edit(toolkit, modelText);
        EXPECT_EQ(shown, "T-24-117");
        EXPECT_EQ(modelText, button == QDialogButtonBox::Ok ? "T-24-118" : "T-24-117");
    }
}

TEST(DialogWindows, SaveDataOkSavesThenClosesAndCancelOnlyCloses) {
    ui::testing::TestApplication();
    // Files are saved into this temporary folder, so it is created before the windows that write.
    tavrion::testing::WorkingFolder folder;
    tavrion::testing::FakeToolkit toolkit;
    tavrion::testing::ScriptedBackend backend;
    CTavrionDlg mainWindow(toolkit, backend);
    mainWindow.Operation.ProtocolParamText = "95 60 ";
    struct Case {
        QString fileName;
        QDialogButtonBox::StandardButton button;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"cancelled", QDialogButtonBox::Cancel, {}},
        {"", QDialogButtonBox::Ok, {"Please fill the filename"}},
        {"run1", QDialogButtonBox::Ok, {}},
    };
    for (const Case& c : cases) {
        // Drops the previous case's messages, so that each case is compared with its own.
        toolkit.shown.clear();
        CParsaveDlg save(mainWindow);
        const auto window = MakeDialogWindow(save, nullptr);
        ASSERT_NE(window, nullptr);
        window->show();
        testing::TypeOver(*window->findChild<QLineEdit*>("creatorName"), "Ann");
        testing::TypeOver(*window->findChild<QLineEdit*>("fileName"), c.fileName);
        Press(*window, c.button);
        EXPECT_FALSE(window->isVisible()) << c.fileName.toStdString();
        EXPECT_EQ(toolkit.ShownTexts(), c.messages);
    }
    // The creator "Ann", the fixed text "builder: " and the protocol text follow one another
    // without a separator; ".txt" is added to the typed name.
    EXPECT_EQ(FileText(folder.Path() / "run1.txt"), "Annbuilder: 95 60 ");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "cancelled.txt"));
}

} // namespace
} // namespace tavrion::ui
