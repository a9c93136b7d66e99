#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/CyclerShares.h"
#include "support/InstrumentLink.h"
#include "support/RecordingChart.h"
#include "support/ReplyReport.h"
#include "thermal/COperationDlg.h"

namespace tavrion::testing {

// The cycler page linked to the virtual instrument as the main window links it, in a fresh
// working folder, drawing into a recording chart.
class CyclerPageTest : public ::testing::Test, public InstrumentLink {
  protected:
    RecordingImager imager{log};
    CyclerShares shares;
    COperationDlg page{context, shares.For(imager)};
    RecordingChart chart;

    void SetUp() override {
        ASSERT_TRUE(Connect(imager, page));
        page.SetChart(chart);
    }

    // A hand-made reply, routed as if the instrument had sent it.
    void Route(const std::vector<std::uint8_t>& report) { router.Route(report); }

    // The files of the working folder, by name.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace tavrion::testing
