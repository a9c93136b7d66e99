/*
 * Opens the plate set-up window through its launcher over a local plate and works its controls as
 * an operator would. What is typed passes through the page's editor into that plate, so each test
 * compares the widget with the plate's own fields. Well edits take effect with the apply button,
 * target names as soon as their cell is edited. The tests also cover refused input, undo, a German
 * locale and leaving the target table by keyboard.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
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
    // The editor changes `plate` itself, and the change callback counts in `changes`. Both are
    // declared before the launcher, so they outlive it.
    PlateSetupLauncher launcher{
        nullptr,
        {toolkit, plate, nWells, [] { return std::filesystem::path(); }, [&] { ++changes; }}};
    launcher.Open();
    PlateSetupWindow* window = launcher.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Plate set-up");
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Checks controls that can take the keyboard focus; isVisibleTo leaves out those hidden
        // within the window, which a screen reader would not reach.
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

    // Button names count wells from 1, the editor and the plate from 0: "well3" selects index 2.
    well3->click();
    EXPECT_EQ(launcher.Page().Editor().Selection(), (std::set<int>{2}));
    TypeOver(*name, "Std 1e5");
    type->setCurrentIndex(1);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the test emits
    // it as well.
    emit type->activated(1);
    TypeOver(*quantity, "1e5");
    Button(*window, "&Apply to selected")->click();
    EXPECT_EQ(plate.wells[2], (Sample{"Std 1e5", SampleType::Standard, 1e5}));
    // Name, type and quantity were all edited, yet one apply reports one change.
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
    // The refused apply left the plate alone: the quantity is still the 1e5 applied before.
    EXPECT_EQ(plate.wells[2].quantity, 1e5);

    auto* targets = window->findChild<QTableWidget*>("targets");
    ASSERT_NE(targets, nullptr);
    EXPECT_EQ(targets->item(1, 1)->text(), "HEX");
    // Changing the item's text is reported by the table like a finished edit, so row 1 reaches
    // targets[1] without the apply button.
    targets->item(1, 1)->setText("GAPDH");
    EXPECT_EQ(plate.targets[1].name, "GAPDH");
    // The last step was the target's name, so that is what is undone, in the plate and in the
    // table alike.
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
    // The German locale has to be in force while the window is built; the window keeps it
    // afterwards. The default is put back before the first check, so a failure cannot leave it to
    // later tests.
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
        // The comma has already become a point here, before the apply button is pressed.
        EXPECT_EQ(quantity->text().toStdString(), c.shown);
        Button(window, "&Apply to selected")->click();
        EXPECT_EQ(plate.wells[0].quantity, c.stored) << c.typed;
    }
}

// A keyboard user moves on past the target table with Tab, Shift+Tab and Ctrl+Tab, also from
// a target being typed, which is then taken.
TEST(PlateSetupWindow, TabKeysMoveOnPastTheTargetTable) {
    testing::TestApplication();
    tavrion::testing::FakeToolkit toolkit;
    Plate plate;
    int nWells = 16;
    PlateSetupLauncher launcher{
        nullptr, {toolkit, plate, nWells, [] { return std::filesystem::path(); }, [] {}}};
    launcher.Open();
    PlateSetupWindow* window = launcher.Window();
    window->show();
    // focusWidget() is null while no window of the program is active, and the key presses below
    // are sent to it unchecked.
    QApplication::setActiveWindow(window);
    auto* targets = window->findChild<QTableWidget*>("targets");
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    // A cell's editor is a descendant of the table, so focus there still counts as inside. No
    // focus at all does not count as having moved on.
    const auto outsideTheTable = [&] {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && focus != targets && !targets->isAncestorOf(focus);
    };
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Tab", Qt::Key_Tab, Qt::NoModifier},
                {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
                {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        targets->setFocus();
        // From this cell a table with Qt's default tab navigation would go to the next cell and
        // keep the focus.
        targets->setCurrentCell(0, 1);
        press(k.key, k.modifiers);
        EXPECT_TRUE(outsideTheTable());

        targets->setFocus();
        targets->editItem(targets->item(2, 1));
        ASSERT_TRUE(targets->isAncestorOf(QApplication::focusWidget()));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // The text differs for each key, so a round cannot pass on the name that the previous one
        // left in row 2.
        editor->setText(QString("ACTB ") + k.name);
        press(k.key, k.modifiers);
        EXPECT_TRUE(outsideTheTable());
        EXPECT_EQ(plate.targets[2].name, std::string("ACTB ") + k.name);
    }
}

} // namespace
} // namespace tavrion::ui
