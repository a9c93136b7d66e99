/*
 * Runs the page where an operator reads and sets the imager's sensor parameters. Its handlers pass
 * selections on to `Sensor`, or build a packet in the shared `context_.tx` and relay it.
 * Temperature and flash page replies come back through `OnImagerReply`, which fills the text boxes
 * or hands the page to `Flash`. Integration times exist twice, as edited text here and as accepted
 * text in `Sensor`; leaving a box makes the two agree. `OnInitDialog` needs the calibration to be
 * loaded, since it shows its channel count and position values.
 */
#include "sensor/CTrimDlg.h"

#include <span>

#include "common/RangeMessage.h"
#include "common/TextConversion.h"
#include "common/TextFormat.h"
#include "link/HidPorts.h"
#include "link/ReplyRouter.h"
#include "ports/Toolkit.h"
#include "sensor/IntTimeEntry.h"
#include "sensor/TrimRelay.h"

namespace tavrion {

namespace {

// Boards named in the "not attached" messages: most controls name the instrument, a few the
// sensor chip.
constexpr const char* Kymo8 = "Kymo8";
constexpr const char* Kvt88 = "KVT88";

constexpr double MaxCompensation = 2.0;
constexpr int MaxWellFormat = 2;
constexpr int MaxChannelFormat = 12;
constexpr double CompensationUnit = 64.0; // the positions keep 1/64 degC

constexpr int AddressedChip = 0; // no chip selection: the chip selected last
constexpr int FirstOptionalChannel = 3;

constexpr std::uint8_t ChipTemperatureReply = 0x11;
constexpr std::uint8_t PcrTemperatureReply = 0x12;
constexpr std::uint8_t FlashPageReply = 0x2D;
constexpr std::size_t ReplyFloatAt = 5;

bool IsChannel(int channel) {
    return channel >= 1 && channel <= SensorChannels;
}

std::size_t Index(int channel) {
    return static_cast<std::size_t>(channel - 1);
}

// The reading is a 32-bit float in bytes 5 to 8 of the reply.
std::string TemperatureText(const ReplyBuffer& reply) {
    return Format("%g", GetFloat32(std::span(reply.Bytes).subspan(ReplyFloatAt, 4)));
}

} // namespace

// `Sensor` and `Flash` are declared before `context_`, so they are built first and take the
// constructor's arguments, not the members. `Flash` receives this page while it is still under
// construction and must not call back into it from its own constructor.
CTrimDlg::CTrimDlg(PageContext& context, CalibrationState& calibration,
                   MainControlTarget& mainControl)
    : Sensor(context, calibration), Flash(context, calibration, mainControl, *this),
      context_(context), calibration_(calibration) {}

void CTrimDlg::OnInitDialog() {
    Selectors.Fill();
    ChanChecked[0] = true;
    ShowConfiguredChannels(calibration_.NChannels());
    IntTimeEdit = Sensor.IntTimeText;
    ShowPositionFormats();
}

void CTrimDlg::ShowConfiguredChannels(int channelCount) {
    // Channels 1 and 2 are not touched and stay as they were. A count of 3 enables channel 3 and
    // disables channel 4.
    for (int channel = FirstOptionalChannel; channel <= SensorChannels; ++channel) {
        const bool configured = channel <= channelCount;
        ChanEnabled[Index(channel)] = configured;
        IntTimeEditEnabled[Index(channel)] = configured;
    }
}

// Replaces the accepted compensations as well as their texts, so an entry refused later falls back
// to the table's values. A stored 96 becomes 96 / 64 = 1.5 and shows as "1.500".
void CTrimDlg::ShowPositionFormats() {
    const DataPositions& positions = *calibration_.currentPositions;
    Compensation95 = positions.compensation95 / CompensationUnit;
    Compensation55 = positions.compensation55 / CompensationUnit;
    Compensation95Text = Format("%0.3f", Compensation95);
    Compensation55Text = Format("%0.3f", Compensation55);
    WellFormatText = Format("%d", positions.wellformat);
    ChannelFormatText = Format("%d", positions.channelFormat);
}

void CTrimDlg::OnImagerReply() {
    ReplyBuffer& reply = context_.router.Reply;
    switch (reply.Type()) {
    case ChipTemperatureReply:
        ChipTemperatureText = TemperatureText(reply);
        break;
    case PcrTemperatureReply:
        PcrTemperatureText = TemperatureText(reply);
        break;
    case FlashPageReply:
        Flash.OnFlashReply(context_.router.Reply);
        break;
    }
    // Clearing comes last because the cases above still read the buffer; a reply of any other type
    // is dropped here too.
    reply.Clear();
}

// Channel n sits in bit n - 1: channels 1 and 3 checked give binary 101, or 5.
std::uint8_t CTrimDlg::ReadChannelMask() {
    std::uint8_t mask = 0;
    for (int channel = 1; channel <= SensorChannels; ++channel)
        if (ChanChecked[Index(channel)])
            mask |= static_cast<std::uint8_t>(1U << (channel - 1));
    Sensor.ChannelMask = mask;
    return mask;
}

// The inverse of `ReadChannelMask`: a mask of 6 checks channels 2 and 3 and unchecks the others.
void CTrimDlg::ShowChannelMask() {
    for (int channel = 1; channel <= SensorChannels; ++channel)
        ChanChecked[Index(channel)] = (Sensor.ChannelMask >> (channel - 1) & 1U) != 0;
}

// Sets the accepted text together with the box, so that a refused entry later returns to this
// text. The range is not checked here.
void CTrimDlg::SetIntTimeText(int channel, const std::string& text) {
    if (!IsChannel(channel))
        return;
    Sensor.IntTimeText[Index(channel)] = text;
    IntTimeEdit[Index(channel)] = text;
}

// Returns the accepted text, not what is being typed in the box.
std::string CTrimDlg::IntTimeText(int channel) const {
    return IsChannel(channel) ? Sensor.IntTimeText[Index(channel)] : std::string();
}

void CTrimDlg::ApplyGainAndIntegrationTimes() {
    Sensor.ApplyGainAndIntegrationTimes(GainModeLow);
}

// The selectors go back to their defaults along with the sensor, so the page does not keep showing
// the earlier choices.
void CTrimDlg::ResetSensorParameters() {
    Selectors.SelectDefaults();
    Sensor.ResetSensorParameters(GainModeLow);
}

// Only records the choice. The sensor gets it with the next `ApplyGainAndIntegrationTimes` or
// `ResetSensorParameters`.
void CTrimDlg::OnLowGain() {
    GainModeLow = true;
}

void CTrimDlg::OnHighGain() {
    GainModeLow = false;
}

// Both limits are accepted. A NaN fails both comparisons and is refused like a value out of range.
bool CTrimDlg::AcceptInRange(double value, double low, double high) {
    if (value >= low && value <= high)
        return true;
    context_.toolkit.ShowMessage(RangeMessage(low, high));
    return false;
}

void CTrimDlg::OnIntTimeLeave(int channel) {
    if (!IsChannel(channel))
        return;
    std::string& edit = IntTimeEdit[Index(channel)];
    std::string& accepted = Sensor.IntTimeText[Index(channel)];
    if (AcceptInRange(ParseDecimal(edit), IntTimeEntry.low, IntTimeEntry.high))
        accepted = edit;
    else
        edit = accepted;
}

// An accepted entry keeps the text as typed; a refused one is replaced by the last accepted value.
// With 1.5 accepted, typing 2.5 shows the range message and puts "1.500" back.
void CTrimDlg::OnCompensationLeave(std::string& text, double& accepted) {
    const double value = ParseDecimal(text);
    if (AcceptInRange(value, -MaxCompensation, MaxCompensation))
        accepted = value;
    else
        text = Format("%0.3f", accepted);
}

void CTrimDlg::OnCompensation95Leave() {
    OnCompensationLeave(Compensation95Text, Compensation95);
}

void CTrimDlg::OnCompensation55Leave() {
    OnCompensationLeave(Compensation55Text, Compensation55);
}

// The range is checked on the wide value before it is narrowed to a byte; narrowed first, 256
// would turn into 0 and pass.
void CTrimDlg::OnFormatLeave(std::string& text, std::uint8_t& accepted, int high) {
    const long long value = ParseInteger(text);
    if (AcceptInRange(static_cast<double>(value), 0, high))
        accepted = static_cast<std::uint8_t>(value);
    else
        text = Format("%d", accepted);
}

void CTrimDlg::OnWellFormatLeave() {
    // The table is looked up on each call, so the entry goes to whichever data positions are in
    // force at that moment.
    OnFormatLeave(WellFormatText, calibration_.currentPositions->wellformat, MaxWellFormat);
}

void CTrimDlg::OnChannelFormatLeave() {
    OnFormatLeave(ChannelFormatText, calibration_.currentPositions->channelFormat,
                  MaxChannelFormat);
}

void CTrimDlg::OnSendCmd() {
    commands::DebugPacket(context_.tx, CommandText, TypeText, SendDataText);
    RelayTrim(context_, RegisterMode);
}

void CTrimDlg::OnShowData() {
    ReceiveText = context_.router.ReplyHexText;
}

void CTrimDlg::OnFirmwareVersion() {
    if (!Attached(Kymo8))
        return;
    commands::FirmwareVersionQuery(context_.tx);
    RelayTrim(context_, RegisterMode);
    // Read after the relay, so the window shows the text the router holds once the query has been
    // sent.
    VersionWindowTexts.push_back(context_.router.FirmwareVersionText);
}

bool CTrimDlg::Attached(const char* deviceName) {
    if (context_.ports.HidConnected)
        return true;
    context_.toolkit.ShowMessage(std::string(deviceName) + " Device Not Attached");
    return false;
}

// Callers test whether there is a result, not its value, so the first item, position 0, is a valid
// choice.
std::optional<int> CTrimDlg::Choice(const Selector& selector, const char* problem) {
    const auto index = selector.SelectedIndex();
    if (!index)
        context_.toolkit.ShowMessage(problem);
    return index;
}

void CTrimDlg::OnRampgenSelected() {
    Sensor.SetRampgen(RegisterValue(Selectors.Rampgen.Selected));
}

void CTrimDlg::OnRangeSelected() {
    Sensor.SetRange(RegisterValue(Selectors.Range.Selected));
}

void CTrimDlg::OnV20Selected() {
    Sensor.SetV20(RegisterValue(Selectors.V20.Selected));
}

void CTrimDlg::OnV24Selected() {
    Sensor.SetRegister(commands::SensorRegister::V24, RegisterValue(Selectors.V24.Selected));
}

void CTrimDlg::OnIpixSelected() {
    Sensor.SetRegister(commands::SensorRegister::Ipix, RegisterValue(Selectors.Ipix.Selected));
}

void CTrimDlg::OnV15Selected() {
    if (Attached(Kvt88))
        Sensor.SetV15(RegisterValue(Selectors.V15.Selected));
}

// Item 1 asks for low gain and any other item for high gain. The page's own `GainModeLow` is left
// alone.
void CTrimDlg::OnSwitchSelected() {
    if (const auto low = Choice(Selectors.Switch, "please check the right item"))
        Sensor.SetGainMode(*low == 1, AddressedChip);
}

void CTrimDlg::OnAmuxSelected() {
    if (const auto source = Choice(Selectors.AmuxSelect, "please check right item"))
        Sensor.SetRegister(commands::SensorRegister::AmuxSelect, *source);
}

void CTrimDlg::OnTestAdcSelected() {
    if (const auto adc = Choice(Selectors.TestAdcSel, "please check the right item"))
        Sensor.SetRegister(commands::SensorRegister::TestAdcSel, *adc);
}

void CTrimDlg::OnPixBinningSelected(int chip) {
    if (!IsChannel(chip) || !Attached(Kvt88))
        return;
    // `SetBinning` is given no chip, so the chip has to be selected first.
    Sensor.SelectChip(chip);
    Sensor.SetBinning(RegisterValue(Selectors.PixBinning[Index(chip)].Selected));
}

void CTrimDlg::OnResetAllParameters() {
    if (Attached(Kymo8))
        ResetSensorParameters();
}

void CTrimDlg::OnIntTimeSet(int channel) {
    if (IsChannel(channel))
        Sensor.SetIntegrationTime(static_cast<float>(ParseDecimal(IntTimeEdit[Index(channel)])),
                                  channel);
}

void CTrimDlg::OnSensorSelected(int chip) {
    if (!IsChannel(chip))
        return;
    SensorChoice = chip;
    Sensor.SelectChip(chip, IntegrationTimeMode);
}

void CTrimDlg::On12X12Frame() {
    SelectFrameSize(0);
}

void CTrimDlg::On24X24Frame() {
    SelectFrameSize(1);
}

// The choice is kept even when nothing is attached, and `LargeFrameSelected` reports it from then
// on; only sending needs the instrument.
void CTrimDlg::SelectFrameSize(int selection) {
    Sensor.FrameSizeSelection = selection;
    if (Attached(Kymo8))
        Sensor.SendFrameSize();
}

void CTrimDlg::OnChipTemperature() {
    ReadTemperature(commands::ChipTemperatureRead);
}

void CTrimDlg::OnPcrTemperature() {
    ReadTemperature(commands::PcrTemperatureRead);
}

// `build` fills the shared packet, which must be complete before it is relayed. The reading is not
// returned here: `OnImagerReply` writes it to its box.
void CTrimDlg::ReadTemperature(void (*build)(TxPacket&)) {
    build(context_.tx);
    RelayTrim(context_, RegisterMode);
}

} // namespace tavrion
