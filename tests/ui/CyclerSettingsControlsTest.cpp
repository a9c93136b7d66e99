/*
 * Tests the cycler settings group without the page around it, but with the real operation page and
 * virtual instrument of a main window. Edits and clicks travel from a control through the binder
 * to the page and, for device commands, on to the instrument, whose received packets are
 * inspected. In the other direction, the binder's Show copies the page's values into the controls.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "ui/CyclerSettingsControls.h"
#include "ui/PageBinder.h"

namespace tavrion::ui {
namespace {

using testing::TypeOver;

// The cycler settings group alone, bound to the cycler page of a main window linked to the
// virtual instrument.
class CyclerSettingsControlsTest : public testing::MainWindowFixture {
  protected:
    COperationDlg& page = dlg.Operation;
    // Runs the control's event first and shows the page afterwards, so that whatever the event
    // changed is visible at once. The lambda uses the binder itself, which works because it is
    // called only after construction.
    PageBinder bind{[this](const std::function<void()>& event) {
        event();
        bind.Show();
    }};
    // Declared after the page and the binder it is built from, so it is destroyed before them.
    std::unique_ptr<QGroupBox> group{CyclerSettingsControls(page, bind)};

    CyclerSettingsControlsTest() {
        bind.Show();
        // isVisible is false for each child of a window that is not shown, so the visibility
        // checks need the group on screen.
        group->show();
    }

    // Finds a button by the text it shows, whereas Named goes by object name.
    QPushButton* Button(const QString& text) {
        for (QPushButton* button : group->findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    template <class Widget> Widget& Named(const char* name) {
        auto* widget = group->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
};

TEST_F(CyclerSettingsControlsTest, ShowsTheSettingsAndKeepsTheServiceControlsHidden) {
    for (const char* shown :
         {"KP Set", "KI Set", "KD Set", "KL Set", "Zone Set", "PID Read", "LED Set", "LED Read",
          "LED1 ON", "LED4 ON", "LED1 OFF", "LED4 OFF", "Commit", "show history"}) {
        QPushButton* button = Button(shown);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible()) << shown;
    }
    for (const char* hidden : {"More", "Save TestData"}) {
        QPushButton* button = Button(hidden);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isVisible()) << hidden;
    }
    // These are looked up by object name, as a group box or a repeated label could not be told
    // apart by button text.
    EXPECT_FALSE(Named<QPushButton>("overshootRead").isVisible());
    EXPECT_FALSE(Named<QGroupBox>("fanSetting").isVisible());
    EXPECT_FALSE(Named<QGroupBox>("displayStatus").isVisible());
    EXPECT_EQ(Named<QLineEdit>("kiZone1").text(), "0.75");
    EXPECT_EQ(Named<QLineEdit>("zoneSet").text(), "10");
}

TEST_F(CyclerSettingsControlsTest, EveryControlHasATextOrAnAccessibleName) {
    for (QPushButton* button : group->findChildren<QPushButton*>())
        EXPECT_FALSE(button->text().isEmpty()) << button->objectName().toStdString();
    for (QWidget* box : group->findChildren<QLineEdit*>())
        EXPECT_FALSE(box->accessibleName().isEmpty()) << box->objectName().toStdString();
    for (QWidget* box : group->findChildren<QPlainTextEdit*>())
        EXPECT_FALSE(box->accessibleName().isEmpty()) << box->objectName().toStdString();
}

TEST_F(CyclerSettingsControlsTest, FieldsAndButtonsReachThePage) {
    TypeOver(Named<QLineEdit>("kpZone1"), "62.5");
    EXPECT_EQ(page.Settings.Zone1.Kp, "62.5");
    // Packets may have been sent before this point, so the press is measured as a difference.
    const std::size_t before = instrument.ReceivedPackets().size();
    Button("KP Set")->click();
    ASSERT_EQ(instrument.ReceivedPackets().size(), before + 2);
    // Byte 3 is where a packet carries its type, the same place where the imager page's typed
    // packet has its 05.
    EXPECT_EQ(instrument.ReceivedPackets().back()[3], 0x11);

    page.Settings.LedReadHoldTime = "7.5"; // as a reply leaves it
    page.Status.Pwm0 = "1\r\n2\r\n";
    // The page was changed directly, not through a control's event, so the binder has to be told
    // to show it.
    bind.Show();
    EXPECT_EQ(Named<QLineEdit>("ledReadHoldTime").text(), "7.5");
    // The page ends lines with a carriage return and a line feed; the text box gives back plain
    // line feeds.
    EXPECT_EQ(Named<QPlainTextEdit>("pwm0").toPlainText(), "1\n2\n");

    QPushButton& recording = Named<QPushButton>("recording");
    // The double label stands until the first press; from then on the button names what the next
    // press does.
    EXPECT_EQ(recording.text(), "Start / Stop");
    recording.click();
    EXPECT_EQ(recording.text(), "Stop");
    recording.click();
    EXPECT_EQ(recording.text(), "Start");
}

TEST_F(CyclerSettingsControlsTest, MoreOpensAManualControlWindowEachTime) {
    QPushButton* more = Button("More");
    ASSERT_NE(more, nullptr);
    // The button is hidden, but click() works on a hidden button as long as it is enabled.
    more->click();
    more->click();
    int windows = 0;
    for (QDialog* dialog : group->findChildren<QDialog*>())
        windows += dialog->windowTitle() == "Manual Control" ? 1 : 0;
    EXPECT_EQ(windows, 2);
}

} // namespace
} // namespace tavrion::ui
