#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "TestApplication.h"
#include "acquisition/IntTimeDlg.h"
#include "support/FakeToolkit.h"
#include "ui/DialogWindows.h"

namespace tavrion::ui {
namespace {

TEST(DialogWindows, FactorySetupBindsEachFieldToItsPath) {
    ui::testing::TestApplication();
    tavrion::testing::FakeToolkit toolkit;
    IntTimeDlg setup(toolkit);
    setup.Paths[0] = "given.dat";
    const auto window = MakeDialogWindow(setup, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->findChild<QLineEdit*>("path0")->text(), "given.dat");

    auto* positions = window->findChild<QLineEdit*>("path4");
    positions->setFocus();
    positions->selectAll();
    positions->insert("typed.ini"); // as the operator types
    EXPECT_EQ(setup.Paths[4], "typed.ini");

    toolkit.chosenFiles = {"/chosen/chip3.dat"};
    window->findChild<QPushButton*>("load2")->click();
    EXPECT_EQ(setup.Paths[2], "/chosen/chip3.dat");
    EXPECT_EQ(window->findChild<QLineEdit*>("path2")->text(), "/chosen/chip3.dat");
}

} // namespace
} // namespace tavrion::ui
