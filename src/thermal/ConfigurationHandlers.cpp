// The cycler page's configuration file: "Config.json" beside the executable, "Load Json",
// "Save default config" and the experiment files the main window saves.
#include <filesystem>

#include "common/AtomicFile.h"
#include "common/TextFormat.h"
#include "ports/Toolkit.h"
#include "thermal/COperationDlg.h"
#include "thermal/RunStartCheck.h"
#include "thermal/configuration/ExperimentFile.h"
#include "thermal/configuration/ExperimentJson.h"

namespace tavrion {

namespace {

using PF = ProtocolField;

// The eighteen protocol fields and the melt range, which loading shows in their boxes.
constexpr std::array ProtocolFields{
    PF::HotLidTemp, PF::InitDenTemp, PF::InitDenTime, PF::DenTemp,  PF::DenTime,  PF::DenRamp,
    PF::AnnTemp,    PF::AnnTime,     PF::AnnRamp,     PF::Ann2Temp, PF::Ann2Time, PF::Ann2Ramp,
    PF::ExtTemp,    PF::ExtTime,     PF::ExtRamp,     PF::HoldTemp, PF::HoldTime, PF::Cycles};
constexpr std::array MeltFields{PF::MeltStart, PF::MeltEnd};
constexpr std::array OvershootFields{PF::OverHeatTime, PF::OverHeatTemp, PF::OverCoolTime,
                                     PF::OverCoolTemp};

template <std::size_t N>
void CopyTexts(const std::array<PF, N>& fields, const ProtocolTexts& from, ProtocolTexts& to) {
    for (PF field : fields)
        to[field] = from[field];
}

} // namespace

std::string COperationDlg::ConfigurationPath() const {
    return context_.toolkit.Locations().ConfigurationFile().string();
}

void COperationDlg::LoadDefaultConfiguration() {
    LoadConfiguration(ConfigurationPath(), "Can't find the default Json file", true);
}

void COperationDlg::LoadConfigurationFile(const std::string& path) {
    LoadConfiguration(path, "Can't find the Json file", true);
}

void COperationDlg::OnLoadJson() {
    LoadConfiguration(ConfigurationPath(), "Can't find the Json file", false);
}

// The configuration is what runs start from, so it holds only settings a run takes: the fields
// accept values (0 cycles) that no run can start with. A run's experiment file keeps its data
// whatever its settings.
void COperationDlg::OnSaveDefaultConfig() {
    if (const std::string problem = SentValueProblem(*this, shared_.imager, false);
        !problem.empty()) {
        context_.toolkit.ShowMessage(ConfigurationPath() +
                                         " was not saved, as a run would refuse it: " + problem,
                                     {}, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    WriteExperimentFile(ConfigurationPath(), false);
}

void COperationDlg::LoadConfiguration(const std::string& path, const char* missingMessage,
                                      bool showMeltRange) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        context_.toolkit.ShowMessage(missingMessage);
        return;
    }
    ReadExperimentFile(path);
    CopyTexts(ProtocolFields, ProtocolText, FieldText);
    if (showMeltRange)
        CopyTexts(MeltFields, ProtocolText, FieldText);
    for (int channel = 1; channel <= 4; ++channel)
        shared_.imager.SetIntTimeText(channel, shared_.imager.IntTimeText(channel));
    shared_.imager.ShowChannelMask();
    DrawProtocolPreview();
}

void COperationDlg::WriteExperimentFile(const std::string& path, bool withData) {
    const ExperimentSettings settings = CollectSettings(withData);
    // A file that cannot be written leaves the old one as it was; nothing is said.
    WriteFileAtomically(
        path, FormatExperiment(settings, withData ? &shared_.wells : nullptr, shared_.nWells));
}

// The plate belongs to an experiment, the archive to the configuration: a run's file holds no
// archive and the default configuration no plate.
ExperimentSettings COperationDlg::CollectSettings(bool withPlate) {
    CopyTexts(OvershootFields, FieldText, ProtocolText);
    ExperimentSettings settings = SettingsInForce();
    if (withPlate)
        settings.plate = shared_.plate;
    else
        settings.archive = ArchiveUrl;
    return settings;
}

// The overshoot fields as their boxes hold them: what a run start sends.
ExperimentSettings COperationDlg::SettingsInForce() const {
    ExperimentSettings settings;
    settings.protocol = ProtocolText;
    CopyTexts(OvershootFields, FieldText, settings.protocol);
    for (int channel = 1; channel <= 4; ++channel)
        settings.intTimeText[static_cast<std::size_t>(channel - 1)] =
            shared_.imager.IntTimeText(channel);
    settings.switches = Switches;
    settings.thresholdFraction = shared_.thresholdFraction;
    settings.gainMode = shared_.imager.LowGainChecked() ? 0 : 1;
    settings.channelMask = shared_.imager.ReadChannelMask();
    return settings;
}

std::string COperationDlg::SettingsText() const {
    return FormatExperiment(SettingsInForce(), nullptr, shared_.nWells);
}

void COperationDlg::ReadExperimentFile(const std::string& path) {
    const LimitedFileText file = ReadExperimentText(path);
    if (file.problem == FileProblem::TooLong) {
        ReportIgnored(path, Format("is larger than %d MB; it was not read.",
                                   static_cast<int>(MaxExperimentFileBytes >> 20)));
        return;
    }
    // Any other file that cannot be read is ignored silently, as a malformed one is.
    if (!file.Read())
        return;
    ExperimentReading reading = ParseExperiment(file.text, shared_.wells);
    if (!reading.refused.empty())
        ReportIgnored(path, reading.refused + "; it was not read.");
    if (!reading.settings)
        return;
    ApplySettings(*reading.settings);
    if (reading.ignored.empty())
        return;
    std::string what = "holds what the program cannot take; ignored:";
    for (const std::string& item : reading.ignored)
        what += "\n- " + item;
    ReportIgnored(path, what + "\nThe rest of the file was read.");
}

void COperationDlg::ApplySettings(const ExperimentSettings& settings) {
    CopyTexts(ProtocolFields, settings.protocol, ProtocolText);
    CopyTexts(MeltFields, settings.protocol, ProtocolText);
    // The overshoot values reach the thermal board with the next commit or run start.
    CopyTexts(OvershootFields, settings.protocol, FieldText);
    OvershootPending = true;
    for (int channel = 1; channel <= 4; ++channel)
        shared_.imager.SetIntTimeText(channel,
                                      settings.intTimeText[static_cast<std::size_t>(channel - 1)]);
    ApplySwitches(settings.switches);
    shared_.thresholdFraction = settings.thresholdFraction;
    shared_.imager.CheckGainMode(settings.gainMode == 0);
    shared_.imager.SetChannelMask(settings.channelMask);
    if (!settings.archive.empty())
        ArchiveUrl = settings.archive;
    // A file without a plate (a configuration) leaves the operator's as it is.
    if (!settings.plate.IsBlank())
        shared_.plate = settings.plate;
}

// A loaded switch only enables or disables its fields; its other effects follow the operator.
void COperationDlg::ApplySwitches(const ProtocolSwitches& switches) {
    Switches.Annealing2Enabled = switches.Annealing2Enabled;
    EnableAnnealing2Fields(switches.Annealing2Enabled);
    Switches.ExtensionEnabled = switches.ExtensionEnabled;
    EnableExtensionFields(switches.ExtensionEnabled);
    Switches.MaxRamp = switches.MaxRamp;
    ApplyMaxRampEnabling();
}

void COperationDlg::ReportIgnored(const std::string& path, const std::string& what) {
    context_.toolkit.ShowMessage("The file " + path + " " + what, {}, MessageButtons::Ok,
                                 MessageIcon::Warning);
}

} // namespace tavrion
