#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/PageContext.h"
#include "link/PageTargets.h"
#include "sensor/CalibrationState.h"
#include "sensor/RegisterSelectors.h"
#include "sensor/SensorControl.h"
#include "sensor/TrimFlash.h"

namespace tavrion {

// The "Imager parameters" page: sensor registers, gain, integration times, chips and the trim
// image in the instrument's flash. It keeps the state of its controls; the sensor settings
// and the commands other pages use are `Sensor`'s.
class CTrimDlg : public ImagerTarget, public FlashPageHost {
  public:
    // `mainControl` keeps the debug log the flash operations write to.
    CTrimDlg(PageContext& context, CalibrationState& calibration, MainControlTarget& mainControl);

    // Fills the selectors and shows the channels the position file configures; runs once the
    // position file is read.
    void OnInitDialog();

    CommandWorkArea& WorkArea() override { return workArea_; }
    void OnImagerReply() override; // 0x591
    // ChannelMask := the channel check boxes.
    std::uint8_t ReadChannelMask() override;
    void ApplyGainAndIntegrationTimes() override;
    float ScaleIntegrationTime(float factor, int channelIndex) override {
        return Sensor.ScaleIntegrationTime(factor, channelIndex);
    }
    void SetIntegrationTime(float ms, int channel) override {
        Sensor.SetIntegrationTime(ms, channel);
    }
    bool LargeFrameSelected() const override { return Sensor.FrameSizeSelection == 1; }
    bool FlashReadPending() const override { return Flash.FlashReadPending(); }

    // Brings every sensor chip to its start-up settings: at start-up and after re-attach.
    void ResetSensorParameters() override;
    // The check boxes := ChannelMask.
    void ShowChannelMask() override;
    // Channel 1-4; other channels are ignored (and read as empty).
    void SetIntTimeText(int channel, const std::string& text) override;
    std::string IntTimeText(int channel) const override;
    bool LowGainChecked() const override { return GainModeLow; }
    void CheckGainMode(bool low) override { GainModeLow = low; }
    void SetChannelMask(std::uint8_t mask) override { Sensor.ChannelMask = mask; }
    // Reads trim and data positions from the instrument's flash; returns the system identity,
    // or nothing when the read fell short and the calibration in force was kept.
    std::optional<std::string> ReadTrimFromFlash() { return Flash.ReadTrimFromFlash(); }
    // Enables channels 3 and 4 (check box and integration time) only within `channelCount`.
    void ShowConfiguredChannels(int channelCount) override;
    // Shows the compensation values and plate formats of the data positions in force.
    void ShowPositionFormats() override;
    double Compensation95Celsius() const override { return Compensation95; }
    double Compensation55Celsius() const override { return Compensation55; }

    // --- handlers ---
    void OnLowGain();
    void OnHighGain();
    void OnIntTimeLeave(int channel); // "Ch1:" .. "Ch4:"
    void OnCompensation95Leave();
    void OnCompensation55Leave();
    void OnWellFormatLeave();
    void OnChannelFormatLeave();
    void OnSendCmd();
    void OnShowData();
    void OnFirmwareVersion();
    void OnRampgenSelected();
    void OnRangeSelected();
    void OnV24Selected();
    void OnV20Selected();
    void OnV15Selected();
    void OnIpixSelected();
    void OnSwitchSelected();
    void OnAmuxSelected();
    void OnTestAdcSelected();
    void OnPixBinningSelected(int chip); // "Pix Binning1" .. "Pix Binning4"
    void OnResetAllParameters();
    void OnIntTimeSet(int channel);  // "Ch1 Set" .. "Ch4 Set"
    void OnSensorSelected(int chip); // "Sensor1" .. "Sensor4"
    void On12X12Frame();
    void On24X24Frame();
    void OnChipTemperature(); // "CIS_TEMP"
    void OnPcrTemperature();  // "PCR_TEMP2"

    SensorControl Sensor;
    // "Erase flash", "Write flash", "Read flash", "Verify", "Save Flash Image",
    // "Read Flash Image" and "Serial Number".
    TrimFlash Flash;

    // --- controls ---
    std::array<bool, SensorChannels> ChanChecked{}; // "Chan1" .. "Chan4"
    std::array<bool, SensorChannels> ChanEnabled{true, true, true, true};
    bool GainModeLow = false;                            // "Low gain" radio; "High gain" otherwise
    std::array<std::string, SensorChannels> IntTimeEdit; // "Ch1:" .. "Ch4:"
    std::array<bool, SensorChannels> IntTimeEditEnabled{true, true, true, true};
    std::string Compensation95Text; // "@95:"
    std::string Compensation55Text; // "@55:"
    std::string WellFormatText;
    std::string ChannelFormatText;
    std::string CommandText; // protocol debug: command, type and payload as hex text
    std::string TypeText;
    std::string SendDataText;
    std::string ReceiveText;
    RegisterSelectors Selectors;
    int SensorChoice = 0;            // "Sensor1" .. "Sensor4" radio checked, 0 none
    std::string ChipTemperatureText; // beside "CIS_TEMP"
    std::string PcrTemperatureText;  // beside "PCR_TEMP2"
    // The register selectors, "Reset all parameters", the Set buttons, the Sensor and frame
    // radios and the temperature buttons with their boxes exist on the page but stay hidden.
    bool ServiceControlsVisible = false;

    // Accepted values of the well temperature compensation (degC); the flash image takes them
    // from here. Accepted plate formats go straight to the data positions in force.
    double Compensation95 = 0.0;
    double Compensation55 = 0.0;

    // One text per "FW version" press: the version text each "Version" window shows.
    std::vector<std::string> VersionWindowTexts;

  private:
    // False, after telling the operator, when the instrument is not attached.
    bool Attached(const char* deviceName);
    bool AcceptInRange(double value, double low, double high);
    void OnCompensationLeave(std::string& text, double& accepted);
    void OnFormatLeave(std::string& text, std::uint8_t& accepted, int high);
    // The position of the selected item, or nothing after showing `problem`.
    std::optional<int> Choice(const Selector& selector, const char* problem);
    void SelectFrameSize(int selection);
    void ReadTemperature(void (*build)(TxPacket&));

    PageContext& context_;
    CalibrationState& calibration_;
    CommandWorkArea workArea_{};
};

} // namespace tavrion
