/*
 * Plays HID devices from scripts keyed by path. Open hands the caller a device that works on the
 * backend's own script, so a test can queue replies or read what was written while the device is
 * open. The backend must therefore outlive its devices.
 */
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "link/HidBackend.h"

namespace tavrion::testing {

// A HID backend whose devices and read results a test lays out in advance.
class ScriptedBackend : public HidBackend {
  public:
    struct Script {
        std::vector<std::vector<std::uint8_t>> written;
        std::deque<std::vector<std::uint8_t>> replies; // a missing reply times out
        bool failWrites = false;
        bool failReads = false;
    };

    std::vector<HidDeviceInfo> devices;
    std::map<std::string, Script> scripts;
    int opens = 0;

    // One length serves both directions; 65 is the report id byte plus 64 bytes of data.
    void Add(const std::string& path, std::uint16_t vendor, std::uint16_t product,
             std::size_t reportLength = 65) {
        devices.push_back({path, vendor, product, reportLength, reportLength});
    }

    std::vector<HidDeviceInfo> Enumerate() override { return devices; }

    std::unique_ptr<HidDevice> Open(const std::string& path) override {
        ++opens;
        // An unknown path gets an empty script, so it opens too and its reads time out. Opening a
        // path again carries on with the same script.
        return std::make_unique<Device>(scripts[path]);
    }

  private:
    class Device : public HidDevice {
      public:
        explicit Device(Script& script) : script_(script) {}
        bool Write(std::span<const std::uint8_t> report) override {
            // Recorded even when the write is then reported as failed.
            script_.written.emplace_back(report.begin(), report.end());
            return !script_.failWrites;
        }
        HidReadResult Read(std::span<std::uint8_t> report, int) override {
            // Comes before the queue, so replies stay in place for when reads work again.
            if (script_.failReads)
                return HidReadResult::Failed;
            if (script_.replies.empty())
                return HidReadResult::TimedOut;
            const auto reply = script_.replies.front();
            script_.replies.pop_front();
            // Fills the whole buffer: a 10-byte reply leaves bytes 10 to 64 of 65 at zero, and a
            // longer reply is cut.
            for (std::size_t i = 0; i < report.size(); ++i)
                report[i] = i < reply.size() ? reply[i] : 0;
            return HidReadResult::Completed;
        }

      private:
        Script& script_;
    };
};

} // namespace tavrion::testing
