#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include "TestApplication.h"
#include "shell/CTavrionDlg.h"
#include "sim/VirtualInstrument.h"
#include "support/FakeToolkit.h"
#include "support/WorkingFolder.h"
#include "ui/MainWindow.h"

namespace tavrion::ui::testing {

// The main window over the core as the program builds it, started in a working folder of its
// own with the virtual instrument plugged in and the operator's answers scripted.
class MainWindowFixture : public ::testing::Test {
  protected:
    explicit MainWindowFixture(tavrion::testing::WorkingFolder::Contents contents =
                                   tavrion::testing::WorkingFolder::Contents::Empty)
        : folder(contents) {
        instrument.SetNoticeHandler([this](DeviceNotice notice) { window.OnDeviceNotice(notice); });
        window.OnInitDialog();
    }

    // The window's widget of that type and object name; null, with a failure, when none is.
    template <class Widget> Widget& Find(const char* name) {
        auto* widget = window.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }

    QApplication& application = TestApplication();
    tavrion::testing::WorkingFolder folder;
    tavrion::testing::FakeToolkit toolkit;
    sim::VirtualInstrument instrument{toolkit};
    CTavrionDlg dlg{toolkit, instrument};
    MainWindow window{dlg};
};

} // namespace tavrion::ui::testing
