#include <gtest/gtest.h>

#include <filesystem>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

#include "TestApplication.h"
#include "support/FakeToolkit.h"
#include "ui/PlateSetupWindow.h"

namespace tavrion::ui {
namespace {

using testing::Button;
using testing::TypeOver;

TEST(PlateSetupWindow, BindsItsControlsToThePlateEditor) {
    testing::TestApplication();
    tavrion::testing::FakeToolkit toolkit;
    Plate plate;
    int nWells = 16;
    int changes = 0;
    PlateSetupLauncher launcher{
        nullptr,
        {toolkit, plate, nWells, [] { return std::filesystem::path(); }, [&] { ++changes; }}};
    launcher.Open();
    PlateSetupWindow* window = launcher.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Plate set-up");
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(window)) {
            EXPECT_FALSE(control->accessibleName().isEmpty())
                << control->metaObject()->className() << " " << control->objectName().toStdString();
        }
    }
    for (const char* text : {"&Apply to selected", "&Copy", "&Paste", "&Undo", "&Import...",
                             "&Export...", "&Save with run", "Close"})
        ASSERT_NE(Button(*window, text), nullptr) << text;

    auto* name = window->findChild<QLineEdit*>("sampleName");
    auto* type = window->findChild<QComboBox*>("sampleType");
    auto* quantity = window->findChild<QLineEdit*>("quantity");
    auto* message = window->findChild<QLabel*>("plateMessage");
    auto* well3 = window->findChild<QPushButton*>("well3");
    ASSERT_TRUE(name && type && quantity && message && well3);

    well3->click();
    EXPECT_EQ(launcher.Page().Editor().Selection(), (std::set<int>{2}));
    TypeOver(*name, "Std 1e5");
    type->setCurrentIndex(1);
    emit type->activated(1);
    TypeOver(*quantity, "1e5");
    Button(*window, "&Apply to selected")->click();
    EXPECT_EQ(plate.wells[2], (Sample{"Std 1e5", SampleType::Standard, 1e5}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(well3->text().toStdString(), "Std 1e5\nstd 1e5");
    EXPECT_TRUE(well3->accessibleName().startsWith("Well 3: Std 1e5, std"));
    EXPECT_TRUE(message->isHidden());

    TypeOver(*quantity, "lots");
    Button(*window, "&Apply to selected")->click();
    EXPECT_FALSE(message->isHidden());
    EXPECT_EQ(message->text().toStdString(),
              "Quantity \"lots\" is not allowed: enter a positive number such as 1e5 or 250, or "
              "leave it empty.");
    EXPECT_EQ(plate.wells[2].quantity, 1e5);

    auto* targets = window->findChild<QTableWidget*>("targets");
    ASSERT_NE(targets, nullptr);
    EXPECT_EQ(targets->item(1, 1)->text(), "HEX");
    targets->item(1, 1)->setText("GAPDH");
    EXPECT_EQ(plate.targets[1].name, "GAPDH");
    Button(*window, "&Undo")->click();
    EXPECT_EQ(plate.targets[1].name, "HEX");
    EXPECT_EQ(targets->item(1, 1)->text(), "HEX");
}

// A German desktop types 0,5 for a quantity; the window keeps and shows it as 0.5, the way
// the samples file holds it, and takes what is typed with a '.' as well.
TEST(PlateSetupWindow, TakesTheLocalesDecimalSeparatorAndShowsAPoint) {
    testing::TestApplication();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    tavrion::testing::FakeToolkit toolkit;
    Plate plate;
    int nWells = 16;
    PlateSetupLauncher launcher{
        nullptr, {toolkit, plate, nWells, [] { return std::filesystem::path(); }, [] {}}};
    launcher.Open();
    QLocale::setDefault(before);
    PlateSetupWindow& window = *launcher.Window();
    auto* quantity = window.findChild<QLineEdit*>("quantity");
    ASSERT_NE(quantity, nullptr);
    window.findChild<QPushButton*>("well1")->click();
    const struct {
        const char* typed;
        const char* shown;
        double stored;
    } cases[] = {{"0,5", "0.5", 0.5}, {"0.25", "0.25", 0.25}, {"2.5e3", "2.5e3", 2500}};
    for (const auto& c : cases) {
        TypeOver(*quantity, c.typed);
        EXPECT_EQ(quantity->text().toStdString(), c.shown);
        Button(window, "&Apply to selected")->click();
        EXPECT_EQ(plate.wells[0].quantity, c.stored) << c.typed;
    }
}

} // namespace
} // namespace tavrion::ui
