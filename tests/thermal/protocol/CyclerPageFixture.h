#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/CyclerShares.h"
#include "support/InstrumentLink.h"
#include "support/RecordingChart.h"
#include "thermal/COperationDlg.h"

namespace tavrion::testing {

// The cycler page on the virtual instrument, with a recording chart; the other pages are
// recording stand-ins (the imager's channel mask is 0x0F).
class CyclerPageFixture : public ::testing::Test {
  protected:
    CyclerPageFixture() {
        link.Connect(imager);
        page.SetChart(chart);
    }

    // The operator types `text` into a field and leaves it.
    void Enter(ProtocolField field, const std::string& text) {
        page.FieldText[field] = text;
        page.OnFieldLeave(field);
    }

    // The packets the instrument received from now on, each as upper-case hex pairs up to the
    // end of its payload (header, command, length, type, payload).
    void MarkPackets() { mark_ = link.instrument.ReceivedPackets().size(); }
    std::vector<std::string> PacketsSinceMark() const {
        std::vector<std::string> packets;
        const auto& received = link.instrument.ReceivedPackets();
        for (std::size_t i = mark_; i < received.size(); ++i) {
            const std::size_t end = 3 + received[i][2];
            std::string hex;
            for (std::size_t at = 0; at < end; ++at) {
                char pair[4];
                std::snprintf(pair, sizeof pair, at == 0 ? "%02X" : " %02X", received[i][at]);
                hex += pair;
            }
            packets.push_back(hex);
        }
        return packets;
    }
    long long Now() { return link.toolkit.SteadyMilliseconds(); }

    InstrumentLink link;
    RecordingImager imager{link.log};
    RecordingChart chart;
    CyclerShares shares;
    COperationDlg page{link.context, shares.For(imager)};

  private:
    std::size_t mark_ = 0;
};

} // namespace tavrion::testing
