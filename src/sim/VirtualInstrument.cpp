/*
 * Plays the instrument's main and imaging boards behind the HID interface, so the program can
 * enumerate, open, write and read them without hardware. A packet written to the main board goes
 * through Exchange to the firmware and then the fault filter, and the replies left over wait in
 * that handle's queue, where each successful Read takes one. The handles share the instrument's
 * firmware, faults and plug state. Losing the boards raises plugging_, which cuts off the handles
 * opened before.
 */
#include "sim/VirtualInstrument.h"

#include <algorithm>
#include <array>
#include <deque>
#include <utility>

#include "link/HidPorts.h"
#include "ports/Toolkit.h"
#include "sensor/FlashImage.h"
#include "sim/ScenarioFile.h"

namespace tavrion::sim {

// One opened board. Replies wait in the handle that wrote the packet, in order.
class VirtualInstrument::BoardHandle : public HidDevice {
  public:
    // Keeps the count in force at opening: a handle opened at 0 fails once an unplug makes it 1,
    // and PlugIn leaves it at 1, so only a newly opened handle works.
    BoardHandle(VirtualInstrument& instrument, Board board)
        : instrument_(instrument), board_(board), plugging_(instrument.plugging_) {}

    bool Write(std::span<const std::uint8_t> report) override {
        if (!instrument_.Reaches(plugging_) || report.size() != ReportLength || report[0] != 0)
            return false;
        // The imaging board accepts a valid report but queues nothing, so a read on its handle
        // times out.
        if (board_ == Board::Main)
            Queue(instrument_.Exchange(ToPacket(report)));
        return true;
    }

    HidReadResult Read(std::span<std::uint8_t> report, int timeoutMs) override {
        if (!instrument_.Reaches(plugging_))
            return HidReadResult::Failed;
        // Only an empty queue waits; a reply already queued is returned without spending any of
        // the timeout.
        if (replies_.empty())
            instrument_.toolkit_.Wait(timeoutMs);
        instrument_.firmware_.CatchUp(); // the board runs on while the program reads
        if (replies_.empty())
            return HidReadResult::TimedOut;
        std::array<std::uint8_t, ReportLength> full{}; // report id 0
        const PacketBytes reply = replies_.front();
        replies_.pop_front();
        std::copy(reply.begin(), reply.end(), full.begin() + 1);
        // Packet byte 0 lands at index 1, behind the report id. Clearing first leaves zeros past
        // the 65 bytes in a longer buffer, and a 64-byte buffer loses the last packet byte.
        std::fill(report.begin(), report.end(), 0);
        std::copy_n(full.begin(), std::min(report.size(), full.size()), report.begin());
        // Checked after the copy, so the program still gets this reply and only its next read
        // fails.
        if (instrument_.faults_.VanishesAfterReading(reply))
            instrument_.Vanish();
        return HidReadResult::Completed;
    }

  private:
    // Relies on the length check in Write, as it copies from index 1 without looking at the
    // report's size.
    static PacketBytes ToPacket(std::span<const std::uint8_t> report) {
        PacketBytes packet{};
        std::copy_n(report.begin() + 1, PacketSize, packet.begin());
        return packet;
    }

    void Queue(const std::vector<PacketBytes>& replies) {
        replies_.insert(replies_.end(), replies.begin(), replies.end());
    }

    VirtualInstrument& instrument_;
    Board board_;
    unsigned plugging_;
    std::deque<PacketBytes> replies_;
};

namespace {

HidDeviceInfo BoardInfo(std::string_view path, std::uint16_t vendor, std::uint16_t product) {
    return {std::string(path), vendor, product, VirtualInstrument::ReportLength,
            VirtualInstrument::ReportLength};
}

} // namespace

// startMs_ is declared before firmware_, so the clock handed to the firmware can already be read
// while the firmware is being built.
VirtualInstrument::VirtualInstrument(Toolkit& toolkit)
    : toolkit_(toolkit), startMs_(toolkit.SteadyMilliseconds()),
      firmware_([this] { return InstrumentMilliseconds(); }) {
    const FileLocations& locations = toolkit.Locations();
    const FactoryCalibration& factory = firmware_.Imaging().Factory();
    firmware_.Flash().UseFile(locations.WorkFolder() / "VirtualFlash.bin", factory);
    SetScenario(BuiltInPlateScenario());
    // Where the program keeps each instrument's calibration apart, this one comes with its
    // factory's files, as a real one comes with its calibration sheet (should the folder refuse
    // them, the program offers the flash's instead).
    if (locations.KeepsCalibrationPerInstrument())
        ProvideFactoryFiles(factory,
                            locations.InstrumentFolder(SystemIdentification(factory.positions)));
}

// Both places are changed together, so the calibration in the flash keeps matching the chips that
// produce the frames.
void VirtualInstrument::SetFactoryCalibration(const FactoryCalibration& factory) {
    firmware_.Imaging().SetFactory(factory);
    firmware_.Flash().ProgramFactoryImage(factory);
}

long long VirtualInstrument::InstrumentMilliseconds() const {
    return toolkit_.SteadyMilliseconds() - startMs_;
}

std::vector<HidDeviceInfo> VirtualInstrument::Enumerate() {
    if (!plugged_)
        return {};
    return {BoardInfo(MainBoardPath, TemHidVendor, TemHidProduct),
            BoardInfo(ImagingBoardPath, GraHidVendor, GraHidProduct)};
}

std::unique_ptr<HidDevice> VirtualInstrument::Open(const std::string& path) {
    if (!plugged_)
        return nullptr;
    if (path == MainBoardPath)
        return std::make_unique<BoardHandle>(*this, Board::Main);
    if (path == ImagingBoardPath)
        return std::make_unique<BoardHandle>(*this, Board::Imaging);
    return nullptr;
}

void VirtualInstrument::SetNoticeHandler(std::function<void(DeviceNotice)> handler) {
    noticeHandler_ = std::move(handler);
}

// The state changes before the notice goes out, so a handler that enumerates at once finds no
// boards. A second call returns early and sends no second notice.
void VirtualInstrument::Unplug() {
    if (!plugged_)
        return;
    plugged_ = false;
    ++plugging_;
    Notify(DeviceNotice::RemovalComplete);
}

void VirtualInstrument::PlugIn() {
    if (plugged_)
        return;
    plugged_ = true;
    Notify(DeviceNotice::Arrival);
}

std::vector<PacketBytes> VirtualInstrument::Exchange(const PacketBytes& packet) {
    // The firmware has taken the packet before the filter runs, so a dropped reply loses the
    // answer but not the command's effect.
    auto replies = firmware_.Receive(packet);
    faults_.Filter(packet, replies);
    return replies;
}

// Cuts the boards off at once but leaves the notice to a timer of zero delay, because the caller
// is still inside Read and the handler should not run there.
void VirtualInstrument::Vanish() {
    plugged_ = false;
    ++plugging_;
    const TimerId notice{this, 0};
    toolkit_.StartTimer(notice, 0, [this, notice] {
        // Stopped before notifying, so the notice comes once.
        toolkit_.StopTimer(notice);
        Notify(DeviceNotice::RemovalComplete);
    });
}

void VirtualInstrument::Notify(DeviceNotice notice) {
    // Calling an empty std::function would throw, and no handler need be set.
    if (noticeHandler_)
        noticeHandler_(notice);
}

} // namespace tavrion::sim
