#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "acquisition/CGraDlg.h"
#include "sensor/CTrimDlg.h"
#include "support/InstrumentLink.h"
#include "support/RecordingCanvas.h"
#include "support/ReplyReport.h"

namespace tavrion::testing {

// The Main control page behind the real reply router, with a trim under which a pixel's
// coarse and fine bytes read back as the value they encode, and a recording image view.
class FramePageTest : public ::testing::Test, public InstrumentLink {
  protected:
    WellSeries wells;
    Plate plate;
    CTrimDlg imager{context, calibration, page};
    CGraDlg page{context, {calibration, wells, imager, plate}};
    RecordingCanvas canvas;

    void SetUp() override {
        router.SetTargets(page, imager, cycler);
        page.SetImageView(canvas);
        for (TrimChip& chip : calibration.mainTrim.Chips)
            for (auto& row : chip.Kb)
                row.fill(0.0);
        calibration.currentTrim = &calibration.mainTrim;
    }

    // The fine and coarse bytes that read back as `value` (100 to 4195) under that trim.
    static void Encode(std::vector<std::uint8_t>& data, std::int32_t value) {
        const int signal = value - 100;
        const auto lo = static_cast<std::uint8_t>(signal & 0xFF);
        data.push_back(lo);
        data.push_back(static_cast<std::uint8_t>(((signal >> 8) << 4) | (lo >> 4)));
    }

    // An image reply of `type` for `row` whose pixels read `values`.
    static std::vector<std::uint8_t> ImageRow(std::uint8_t type, int row,
                                              const std::vector<std::int32_t>& values) {
        std::vector<std::uint8_t> report = Reply(0x02, type, {static_cast<std::uint8_t>(row)});
        std::vector<std::uint8_t> pixels;
        for (const std::int32_t v : values)
            Encode(pixels, v);
        std::copy(pixels.begin(), pixels.end(), report.begin() + 7);
        return report;
    }

    void RouteRow(std::uint8_t type, int row, const std::vector<std::int32_t>& values) {
        router.Route(ImageRow(type, row, values));
    }

    // A whole 12 x 12 frame of channel index `index` whose pixels are `pixel(row, column)`.
    template <typename Pixel> void RouteFrame(int index, Pixel pixel) {
        for (int row = 0; row < 12; ++row) {
            std::vector<std::int32_t> values;
            for (int column = 0; column < 12; ++column)
                values.push_back(pixel(row, column));
            RouteRow(static_cast<std::uint8_t>(index * 16 + 2), row, values);
        }
    }
};

} // namespace tavrion::testing
