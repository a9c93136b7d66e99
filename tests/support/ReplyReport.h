#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "link/Packet.h"

namespace tavrion::testing {

// A reply report: report id 0, header, error code, command, length, type, then data from
// byte 5 on.
inline std::vector<std::uint8_t> Reply(std::uint8_t cmd, std::uint8_t type,
                                       std::initializer_list<std::uint8_t> data = {},
                                       std::uint8_t length = 0, std::uint8_t error = 0) {
    std::vector<std::uint8_t> report(65, 0);
    report[1] = 0xAA;
    report[2] = error;
    report[3] = cmd;
    report[4] = length;
    report[5] = type;
    std::size_t at = 6;
    for (const std::uint8_t b : data)
        report[at++] = b;
    return report;
}

// The reply buffer as the router fills it from `report`.
inline ReplyBuffer Decoded(const std::vector<std::uint8_t>& report) {
    ReplyBuffer reply;
    reply.Fill(std::span(report).subspan(1));
    return reply;
}

} // namespace tavrion::testing
