#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "link/HidBackend.h"
#include "link/Packet.h"
#include "sim/Firmware.h"
#include "sim/LinkFaults.h"

namespace tavrion {
class Toolkit;
}

namespace tavrion::sim {

// The instrument emulated as a HID backend: the main board, whose firmware answers every
// packet, and the imaging board, which is found and opened but carries nothing. It runs on the
// program's clock, so a read that waits for a reply costs no real time under a manual clock.
// Handles it opens must not outlive it.
class VirtualInstrument : public HidBackend {
  public:
    static constexpr std::string_view MainBoardPath = "sim:main";
    static constexpr std::string_view ImagingBoardPath = "sim:imaging";
    static constexpr std::size_t ReportLength = 65; // report id and 64 packet bytes, both ways

    // The calibration flash is kept in "VirtualFlash.bin" in the program's work folder; a fresh
    // one (no file yet) holds the factory calibration of the program's Trim files. The plate is
    // the built-in one.
    explicit VirtualInstrument(Toolkit& toolkit);

    std::vector<HidDeviceInfo> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const std::string& path) override;

    // Faults on request, for tests and demos. Plugging notices are delivered synchronously.
    void SetNoticeHandler(std::function<void(DeviceNotice)> handler);
    // Both boards vanish; handles opened before fail every write and read, even after PlugIn.
    void Unplug();
    void PlugIn();
    // The reply to the next packet never comes, so the program's read times out.
    void DropNextReply() { faults_.DropNextReply(); }
    // The same for the next packet of this command and type only, such as a poll.
    void DropNextReplyTo(std::uint8_t command, std::uint8_t type) {
        faults_.DropNextReplyTo(command, type);
    }
    // Both boards vanish once the program has read `rows` more image rows: its next read fails,
    // and the removal notice comes when the program is back in its event loop, as the device
    // monitor's would.
    void VanishAfterImageRows(int rows) { faults_.VanishAfterImageRows(rows); }
    // The next image reply reports the chip sampling fault (row byte 0xF1).
    void FailNextChipSampling() { firmware_.Imaging().FailNextChipSampling(); }
    // The next whole frame stops after `rowsSent` rows; the program's read of the next times out.
    void CutNextFrame(int rowsSent) { firmware_.Imaging().CutNextFrame(rowsSent); }

    // The plate the frames show (the built-in one until set).
    void SetScenario(const PlateScenario& scenario) { firmware_.Imaging().SetScenario(scenario); }
    // Another instrument: its chips and optics, with their image in its flash.
    void SetFactoryCalibration(const FactoryCalibration& factory);
    // The lid switch and the main power, as the lid and power poll reports them.
    void OpenLid() { Thermal().SetLidOpen(true); }
    void CloseLid() { Thermal().SetLidOpen(false); }
    void CutMainPower() { Thermal().SetMainPowerOff(true); }
    void RestoreMainPower() { Thermal().SetMainPowerOff(false); }

    // The thermal board brought up to the program's clock, for tests and faults.
    ThermalBoard& Thermal() { return firmware_.Thermal(); }

    const std::vector<PacketBytes>& ReceivedPackets() const { return firmware_.ReceivedPackets(); }
    const SensorState& Sensor() const { return firmware_.Sensor(); }
    // The calibration flash, for its fault switch.
    FlashMemory& Flash() { return firmware_.Flash(); }

  private:
    enum class Board { Main, Imaging };
    class BoardHandle;

    bool Reaches(unsigned plugging) const { return plugged_ && plugging == plugging_; }
    // The instrument's own time: the program's clock since the start.
    long long InstrumentMilliseconds() const;
    std::vector<PacketBytes> Exchange(const PacketBytes& packet);
    void Notify(DeviceNotice notice);
    void Vanish();

    Toolkit& toolkit_;
    long long startMs_;
    Firmware firmware_;
    bool plugged_ = true;
    unsigned plugging_ = 0; // counts unplugs; a handle remembers the count it was opened at
    LinkFaults faults_;
    std::function<void(DeviceNotice)> noticeHandler_;
};

} // namespace tavrion::sim
