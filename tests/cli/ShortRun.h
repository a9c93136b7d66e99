#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/WorkingFolder.h"

namespace tavrion::testing {

// A run of the short configuration ends with its thermal test failed: 2 s of initial
// denaturation give too few samples for it.
inline constexpr int ShortRunStatus = 1;

// The installed configuration with `cycles` short cycles (or a melt from 75 to 91 degC, over
// the plate's melting temperatures) on FAM and HEX, run at a speed where only the program's own
// polling takes time. `initialDenaturation` long enough lets the thermal test judge the run.
inline void WriteShortConfig(int cycles, const char* initialDenaturation = "2") {
    Json::Value config;
    ASSERT_TRUE(Json::Reader().parse(FileText("Config.json"), config));
    config["ANNCycle"] = std::to_string(cycles);
    for (const char* hold : {"DenTime", "AnnTime", "ExtTime", "HoldTime"})
        config[hold] = "2";
    config["InitDenTime"] = initialDenaturation;
    config["MeltStart"] = "75";
    config["MeltEnd"] = "91";
    config["PCRMask"] = 0b0011;
    std::ofstream("short.json") << Json::FastWriter().write(config);
}

inline std::vector<std::string> RunArguments(std::vector<std::string> more = {},
                                             const char* speed = "1000") {
    std::vector<std::string> arguments{"run",      "--simulator", "--sim-speed", speed,
                                       "--config", "short.json",  "--out",       "out"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

inline std::filesystem::path OutFile(const std::string& prefix) {
    if (std::filesystem::is_directory("out"))
        for (const auto& entry : std::filesystem::directory_iterator("out"))
            // A file being written whole is not the file until it is renamed.
            if (entry.path().filename().string().starts_with(prefix) &&
                entry.path().extension() != ".part")
                return entry.path();
    return {};
}

inline std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Captures in the run's data file: each starts with a FAM frame.
inline std::size_t CapturesOnDisk() {
    const std::filesystem::path data = OutFile("Fluorescence_Data_");
    return data.empty() ? 0 : Occurrences(FileText(data), "Chip#1\r\n");
}

} // namespace tavrion::testing
