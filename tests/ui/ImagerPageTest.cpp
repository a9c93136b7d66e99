/*
 * Operates the imager page in the main window against a virtual instrument and checks both ends.
 * Entries and clicks must reach the page's state or the instrument's packets, and page changes
 * must reach the controls after Refresh. Messages, file requests and modal windows end up in the
 * fake toolkit, where the tests read them. Unplugging the instrument lasts for the rest of a test,
 * so the checks that need it come first.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "MainWindowFixture.h"

namespace tavrion::ui {
namespace {

using tavrion::testing::WorkingFolder;
using testing::TypeOver;

// Gives a model text as the controls show it, without carriage returns.
QString Shown(const std::string& text) {
    return QString::fromStdString(text).remove('\r');
}

// The imager page in the main window, started with the installed calibration files, so that
// the virtual instrument's flash holds the same calibration.
class ImagerPageTest : public testing::MainWindowFixture {
  protected:
    ImagerPageTest() : MainWindowFixture(WorkingFolder::Contents::InstalledAssets) {}

    // The window's button of that type and text; null, with a failure, when there is none.
    template <class Button = QPushButton> Button* Named(const QString& text) {
        for (Button* button : window.findChildren<Button*>())
            if (button->text() == text)
                return button;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    // A missing button has already been reported by Named, so the click is simply left out.
    void Click(const QString& text) {
        if (auto* button = Named(text))
            button->click();
    }
    // Return ends an entry as leaving the box does.
    static void Leave(QLineEdit& edit) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&edit, &enter);
    }
    std::string LastMessage() const {
        return toolkit.shown.empty() ? std::string() : toolkit.shown.back().text;
    }
    // Collected anew on each call, because windows come and go during a test.
    QList<QDialog*> VersionWindows() {
        QList<QDialog*> windows;
        for (QDialog* dialog : window.findChildren<QDialog*>())
            if (dialog->windowTitle() == "Version")
                windows.push_back(dialog);
        return windows;
    }

    CTrimDlg& page = dlg.Trim;
};

TEST_F(ImagerPageTest, IntegrationTimeIsCheckedWhenTheOperatorLeavesTheBox) {
    // Channels count from 1 here, while IntTimeText below starts at 0.
    page.SetIntTimeText(1, "100");
    window.Refresh();
    auto& edit = Find<QLineEdit>("intTime1");
    ASSERT_EQ(edit.text(), "100");
    struct Case {
        QString entry;
        bool accepted;
    };
    // The accepted value comes last: a refused entry falls back to the last accepted one, which
    // must still be 100. 0 lies just under the range, and 65000 is its upper limit.
    for (const Case& c : {Case{"70000", false}, Case{"0", false}, Case{"65000", true}}) {
        const std::size_t messages = toolkit.shown.size();
        TypeOver(edit, c.entry);
        window.Refresh(); // as a timer tick does while the operator types
        // The page still holds the old value at this point, so a refresh must not overwrite an
        // unfinished entry.
        EXPECT_EQ(edit.text(), c.entry);
        Leave(edit);
        const QString kept = c.accepted ? c.entry : "100";
        EXPECT_EQ(edit.text(), kept) << c.entry.toStdString();
        EXPECT_EQ(page.Sensor.IntTimeText[0], kept.toStdString());
        if (c.accepted)
            EXPECT_EQ(toolkit.shown.size(), messages);
        else
            EXPECT_EQ(LastMessage(), "Please set value between 1 and 65000");
    }
}

TEST_F(ImagerPageTest, ChoicesReachThePageAndChannelsFollowTheConfiguration) {
    Named<QCheckBox>("Chan2")->click(); // the installed configuration checks all four
    // Channel 1 is the lowest bit, so clearing channel 2 turns 1111 into 1101.
    EXPECT_EQ(page.ReadChannelMask(), 0b1101);
    Named<QRadioButton>("Low gain")->click();
    EXPECT_TRUE(page.GainModeLow);
    EXPECT_FALSE(Named<QRadioButton>("High gain")->isChecked());

    // With two channels configured, the boxes and times of channels 3 and 4 must be disabled.
    page.ShowConfiguredChannels(2);
    window.Refresh();
    for (int channel = 1; channel <= 4; ++channel) {
        const bool configured = channel <= 2;
        EXPECT_EQ(Named<QCheckBox>(QString("Chan%1").arg(channel))->isEnabled(), configured);
        const auto name = "intTime" + std::to_string(channel);
        EXPECT_EQ(Find<QLineEdit>(name.c_str()).isEnabled(), configured) << name;
    }
}

TEST_F(ImagerPageTest, ServiceControlsShowOnlyWhenThePageLetsThem) {
    auto& service = Find<QGroupBox>("serviceControls");
    EXPECT_TRUE(service.isHidden());
    // The button sits inside the group, so hiding the group hides it as well.
    EXPECT_EQ(Named("Reset all parameters")->parentWidget(), &service);

    page.ServiceControlsVisible = true;
    window.Refresh();
    EXPECT_FALSE(service.isHidden());

    auto& gainSwitch = Find<QComboBox>("switch");
    ASSERT_EQ(gainSwitch.count(), 2);
    EXPECT_EQ(gainSwitch.currentText(), "0 high gain");
    gainSwitch.setCurrentIndex(1);
    // Qt emits activated for a user's choice, not for setCurrentIndex, so the signal is sent by
    // hand.
    emit gainSwitch.activated(1); // as the operator's pick does
    EXPECT_EQ(page.Selectors.Switch.Selected, "1 low gain");
    EXPECT_EQ(page.Sensor.LowGainFlag, 1);

    // No chip is chosen until the operator picks one.
    for (int chip = 1; chip <= 4; ++chip)
        EXPECT_FALSE(Named<QRadioButton>(QString("Sensor%1").arg(chip))->isChecked());
    Named<QRadioButton>("Sensor3")->click();
    EXPECT_EQ(page.SensorChoice, 3);
    // Zero stands for no chip. An auto-exclusive radio button does not give up its check to a
    // plain setChecked(false), so showing this state is worth a check of its own.
    page.SensorChoice = 0;
    window.Refresh();
    EXPECT_FALSE(Named<QRadioButton>("Sensor3")->isChecked());
}

TEST_F(ImagerPageTest, FlashButtonsNeedingTheInstrumentReachTheirOperations) {
    struct Case {
        const char* button;
        bool plugged;
        std::string message;
    };
    // Plugged cases stand first, because nothing plugs the instrument in again.
    const Case cases[] = {
        {"Read flash", true, "Flash read success!"},
        {"Verify", true, "Flash verify success!"},
        {"Erase flash", false, "Kymo8 Device Not Attached"},
        {"Write flash", false, "KVT88 Device Not Attached"},
    };
    for (const Case& c : cases) {
        if (!c.plugged)
            instrument.Unplug();
        Click(c.button);
        // Compares the beginning alone, so a message may continue with details.
        EXPECT_TRUE(LastMessage().starts_with(c.message)) << c.button << ": " << LastMessage();
    }
}

TEST_F(ImagerPageTest, FlashButtonsForFilesAndTheSerialNumberReachTheirOperations) {
    Click("Save Flash Image");
    // The count shows that each press makes one request; the save flag tells writing a file from
    // reading one.
    ASSERT_EQ(toolkit.fileRequests.size(), 1u);
    EXPECT_TRUE(toolkit.fileRequests.back().save);
    Click("Read Flash Image");
    ASSERT_EQ(toolkit.fileRequests.size(), 2u);
    EXPECT_FALSE(toolkit.fileRequests.back().save);
    Click("Serial Number");
    EXPECT_EQ(toolkit.modalTemplates.back(), "SerialNumber");
}

TEST_F(ImagerPageTest, EachFirmwareVersionPressOpensAWindowOfItsOwn) {
    Click("FW version");
    // The second press can reach the button because the first window is not modal.
    Click("FW version");
    const QList<QDialog*> windows = VersionWindows();
    ASSERT_EQ(windows.size(), 2);
    for (QDialog* version : windows) {
        EXPECT_TRUE(version->isVisible());
        EXPECT_FALSE(version->isModal());
        EXPECT_EQ(version->findChild<QLabel*>("versionText")->text(),
                  Shown(dlg.Router.FirmwareVersionText));
    }

    // Either button must close its own window.
    windows[0]->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    windows[1]->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    // No event loop runs here, so deferred deletions are delivered by hand; until then the closed
    // windows would still be found as children.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(VersionWindows().isEmpty());

    // Without the instrument the press must give a message instead of a window.
    instrument.Unplug();
    Click("FW version");
    EXPECT_EQ(LastMessage(), "Kymo8 Device Not Attached");
    EXPECT_TRUE(VersionWindows().isEmpty());
}

TEST_F(ImagerPageTest, ProtocolDebugSendsTheTypedPacketAndShowsTheReply) {
    TypeOver(Find<QLineEdit>("command"), "04");
    TypeOver(Find<QLineEdit>("type"), "05");
    TypeOver(Find<QLineEdit>("sendData"), "00");
    Click("Send Cmd");
    // The last packet received is the one just sent.
    const PacketBytes& sent = instrument.ReceivedPackets().back();
    // Bytes 1, 3 and 4 are the typed 04, 05 and 00. Byte 2 counts type and data together, here 2,
    // and byte 5 is the sum of the four before it: 04 + 02 + 05 + 00 = 0B. Only the first eight
    // bytes are compared.
    EXPECT_EQ(std::vector<int>(sent.begin(), sent.begin() + 8),
              (std::vector<int>{0xAA, 0x04, 0x02, 0x05, 0x00, 0x0B, 0x17, 0x17}));

    // The reply is read from the box after this press, and it must repeat the command and the type
    // that were sent.
    Click("Show Data");
    const QString receive = Find<QPlainTextEdit>("receive").toPlainText();
    EXPECT_TRUE(receive.startsWith("AA 00 04 02 05")) << receive.toStdString();
    EXPECT_EQ(receive, Shown(dlg.Router.ReplyHexText));
}

} // namespace
} // namespace tavrion::ui
