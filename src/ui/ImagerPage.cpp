/*
 * Builds the imager tab from group boxes whose controls are tied to the state of CTrimDlg, and
 * passes the operator's events back to it. The group methods run once, in the constructor, and
 * register their controls with bind_. After that Refresh carries the state to the screen: bind_
 * shows the bound controls, the receive log is filled directly, and windows are opened for version
 * texts that have come in since the last call. The page is held by reference and has to outlive
 * this widget.
 */
#include "ui/ImagerPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "sensor/CTrimDlg.h"
#include "ui/ImagerServiceControls.h"
#include "ui/LogBox.h"
#include "ui/PageLayout.h"
#include "ui/VersionWindow.h"

namespace tavrion::ui {

namespace {

// Channels count from 1 and the page's arrays from 0: channel 4 is element 3. Channel 0 would wrap
// to a huge index.
std::size_t Index(int channel) {
    return static_cast<std::size_t>(channel - 1);
}

// The member pointer lets one loop make a button for each action of page_.Flash.
struct FlashButton {
    const char* label;
    void (TrimFlash::*press)();
};

constexpr FlashButton FlashButtons[] = {
    {"Erase flash", &TrimFlash::EraseFlash},
    {"Write flash", &TrimFlash::WriteFlash},
    {"Read flash", &TrimFlash::OnReadFlash},
    {"Verify", &TrimFlash::VerifyFlash},
    {"Save Flash Image", &TrimFlash::SaveFlashImage},
    {"Read Flash Image", &TrimFlash::ReadFlashImage},
    {"Serial Number", &TrimFlash::EditModelText},
};

constexpr int FlashButtonColumns = 2;
constexpr int VersionWindowOffset = 24;         // pixels down and right
constexpr std::size_t VersionWindowCascade = 8; // then back to the first place

} // namespace

ImagerPage::ImagerPage(CTrimDlg& page, Forwarder forward, QWidget* parent)
    : QWidget(parent), page_(page), bind_(std::move(forward)) {
    auto* columns = new QHBoxLayout;
    columns->addLayout(Column({ChannelGroup(), GainGroup(), IntegrationTimeGroup()}));
    columns->addLayout(Column({CompensationGroup(), FlashGroup()}));
    columns->addLayout(Column({ProtocolDebugGroup(), FirmwareVersionButton()}));
    columns->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    // The service controls share this page's binder, so Refresh covers them as well.
    layout->addWidget(ImagerServiceControls(page_, bind_));
    layout->addStretch();
}

QWidget* ImagerPage::ChannelGroup() {
    auto* row = new QHBoxLayout;
    for (int channel = 1; channel <= SensorChannels; ++channel) {
        QCheckBox* box = bind_.Check(Numbered("Chan", channel), page_.ChanChecked[Index(channel)]);
        bind_.Enable(*box, page_.ChanEnabled[Index(channel)]);
        row->addWidget(box);
    }
    return Group("Channel select (1. FAM, 2. HEX, 3. ROX, 4. CY5)", row);
}

QWidget* ImagerPage::GainGroup() {
    // Both radios read the same flag, one of them negated, so exactly one of the two conditions
    // holds.
    QRadioButton* low = bind_.Radio(
        "Low gain", [this] { return page_.GainModeLow; }, Call(&CTrimDlg::OnLowGain));
    QRadioButton* high = bind_.Radio(
        "High gain", [this] { return !page_.GainModeLow; }, Call(&CTrimDlg::OnHighGain));
    return Group("Gain mode", Row({low, high}));
}

QWidget* ImagerPage::IntegrationTimeGroup() {
    auto* grid = new QGridLayout;
    for (int channel = 1; channel <= SensorChannels; ++channel) {
        // The channel is copied into the lambda, which runs long after the loop has ended.
        QLineEdit* edit =
            bind_.NumberEdit(Numbered("intTime", channel), page_.IntTimeEdit[Index(channel)],
                             [this, channel] { page_.OnIntTimeLeave(channel); });
        bind_.Enable(*edit, page_.IntTimeEditEnabled[Index(channel)]);
        const int i = channel - 1;
        // Two fields to a row: channel 3 has i = 2 and goes to row 1, column 0.
        AddField(*grid, i / 2, i % 2, Numbered("Ch", channel) + ":", edit);
    }
    return Group("Integration time (ms)", grid);
}

QWidget* ImagerPage::CompensationGroup() {
    auto* grid = new QGridLayout;
    AddField(*grid, 0, 0, "@95:",
             bind_.NumberEdit("compensation95", page_.Compensation95Text,
                              Call(&CTrimDlg::OnCompensation95Leave)));
    AddField(*grid, 0, 1, "@55:",
             bind_.NumberEdit("compensation55", page_.Compensation55Text,
                              Call(&CTrimDlg::OnCompensation55Leave)));
    return Group("Well temp compen (degC)", grid);
}

QWidget* ImagerPage::FlashGroup() {
    auto* grid = new QGridLayout;
    AddField(
        *grid, 0, 0, "Well Format:",
        bind_.NumberEdit("wellFormat", page_.WellFormatText, Call(&CTrimDlg::OnWellFormatLeave)));
    AddField(*grid, 1, 0, "Channel Format:",
             bind_.NumberEdit("channelFormat", page_.ChannelFormatText,
                              Call(&CTrimDlg::OnChannelFormatLeave)));
    auto* buttons = new QGridLayout;
    int at = 0;
    for (const FlashButton& button : FlashButtons) {
        // The counter fills the grid row by row: the seventh button, at 6, goes to row 3, column
        // 0.
        buttons->addWidget(
            bind_.Button(button.label, [this, press = button.press] { (page_.Flash.*press)(); }),
            at / FlashButtonColumns, at % FlashButtonColumns);
        ++at;
    }
    grid->addLayout(buttons, 2, 0, 1, 2);
    return Group("Flash", grid);
}

QWidget* ImagerPage::ProtocolDebugGroup() {
    auto* fields = new QGridLayout;
    AddField(*fields, 0, 0, "Command", bind_.Edit("command", page_.CommandText));
    AddField(*fields, 1, 0, "Type", bind_.Edit("type", page_.TypeText));
    AddField(*fields, 2, 0, "Send Data", bind_.Edit("sendData", page_.SendDataText));
    // Not made through bind_, so Refresh has to fill it itself.
    receive_ = new LogBox("(Receive)");
    receive_->setObjectName("receive");
    auto* layout = new QVBoxLayout;
    layout->addWidget(new QLabel("Example: 04 05 00 reads V15"));
    layout->addLayout(fields);
    layout->addLayout(Row({bind_.Button("Send Cmd", Call(&CTrimDlg::OnSendCmd))}));
    layout->addWidget(receive_);
    layout->addLayout(Row({bind_.Button("Show Data", Call(&CTrimDlg::OnShowData))}));
    return Group("Protocol debug", layout);
}

QWidget* ImagerPage::FirmwareVersionButton() {
    QPushButton* button = bind_.Button("FW version", Call(&CTrimDlg::OnFirmwareVersion));
    // As wide as its text, not as the column.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

std::function<void()> ImagerPage::Call(void (CTrimDlg::*handler)()) {
    // The handler is picked now but runs on page_ when the event comes; capturing this ties the
    // callable to the widget's lifetime.
    return [this, handler] { (page_.*handler)(); };
}

void ImagerPage::Refresh() {
    bind_.Show();
    receive_->ShowText(page_.ReceiveText);
    OpenVersionWindows();
}

// Each press of "FW version" leaves a text for a window of its own, which stays until the
// operator closes it. Each window is set off from the one before, so that none hides another.
void ImagerPage::OpenVersionWindows() {
    const auto& texts = page_.VersionWindowTexts;
    // versionWindows_ counts the texts already shown, so each text opens one window however often
    // Refresh runs. This relies on the page adding new texts at the end of the list.
    for (; versionWindows_ < texts.size(); ++versionWindows_) {
        auto* version = new VersionWindow(texts[versionWindows_], window());
        version->show();
        // Window 3 is moved by 72 pixels, window 7 by 168, and window 8 starts again at 0.
        const int offset = VersionWindowOffset * int(versionWindows_ % VersionWindowCascade);
        version->move(version->pos() + QPoint(offset, offset));
    }
}

} // namespace tavrion::ui
