#pragma once

#include <cstddef>
#include <functional>

#include <QWidget>

#include "ui/PageBinder.h"

namespace tavrion {
class CTrimDlg;
}

namespace tavrion::ui {

class LogBox;

// The "Imager parameters" tab: shows the state of the CTrimDlg page and forwards the
// operator's events to it.
class ImagerPage : public QWidget {
  public:
    ImagerPage(CTrimDlg& page, Forwarder forward, QWidget* parent = nullptr);

    // Shows the page's state, and a "Version" window for each version text not shown yet.
    void Refresh();

  private:
    QWidget* ChannelGroup();
    QWidget* GainGroup();
    QWidget* IntegrationTimeGroup();
    QWidget* CompensationGroup();
    QWidget* FlashGroup();
    QWidget* ProtocolDebugGroup();
    QWidget* FirmwareVersionButton();
    std::function<void()> Call(void (CTrimDlg::*handler)());
    void OpenVersionWindows();

    CTrimDlg& page_;
    PageBinder bind_;
    LogBox* receive_ = nullptr;
    std::size_t versionWindows_ = 0;
};

} // namespace tavrion::ui
