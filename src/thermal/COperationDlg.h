#pragma once

#include <array>
#include <string>

#include "acquisition/wells/WellSeries.h"
#include "analysis/state/ThresholdFraction.h"
#include "link/PageContext.h"
#include "link/PageTargets.h"
#include "thermal/protocol/ProtocolText.h"
#include "thermal/settings/ControllerSettings.h"
#include "thermal/settings/RamDataDump.h"
#include "thermal/settings/StatusDisplay.h"
#include "thermal/settings/StatusPoll.h"
#include "thermal/settings/TemperatureRecording.h"

namespace tavrion {

class Chart;
struct ExperimentSettings;

// What the cycler page shares with the other pages and the curve analysis.
struct CyclerShared {
    ImagerTarget& imager;
    WellSeries& wells;
    ThresholdFractions& thresholdFraction;
    const int& nWells; // wells per channel the data positions configure
};

// The "Cycler parameters" page: the protocol and its download, the configuration file, the
// cycler's settings and status, and temperature recording.
class COperationDlg : public CyclerTarget {
  public:
    COperationDlg(PageContext& context, CyclerShared shared);

    CommandWorkArea& WorkArea() override { return workArea_; }
    void OnStatusReply() override;
    void OnPidReply() override;
    void OnSettingsReply() override;
    void OnOvershootReply() override;
    void OnRamDataReply() override;
    void RamDataStep() override;
    void PollCyclerStateOnce() override;
    void Start() override;
    void Stop() override;

    // The page's chart: the protocol preview and the temperature history share it.
    void SetChart(Chart& chart) { chart_ = &chart; }

    // Shows the protocol's defaults after the instrument was found.
    void RefreshProtocolDefaults();
    // "Config.json" beside the executable: read after the instrument was looked for.
    void LoadDefaultConfiguration();
    // The configuration and, with data, the run's well series.
    void WriteExperimentFile(const std::string& path, bool withData);
    // Takes a configuration or experiment file into the page, the imager page's settings,
    // the thresholds and the well series.
    void ReadExperimentFile(const std::string& path);
    std::string ConfigurationPath() const;
    // Simulates the protocol in the edit boxes, draws it and sets EstCycleSeconds.
    void DrawProtocolPreview();
    // Sends the four overshoot fields to the thermal board ("Commit", and a run start while
    // OvershootPending is set).
    void CommitOvershoot();

    // --- handlers of the configuration file ---
    void OnSaveDefaultConfig(); // "Save default config"
    void OnLoadJson();          // "Load Json" (hidden)

    // Field enabling that the switches imply.
    void EnableAnnealing2Fields(bool on);
    void EnableExtensionFields(bool on);
    void ApplyMaxRampEnabling();

    // --- the protocol ---
    ProtocolTexts ProtocolText; // as last accepted, read by the rest of the program
    ProtocolTexts FieldText;    // the edit boxes
    std::array<bool, ProtocolFieldCount> FieldEnabled;
    ProtocolSwitches Switches;
    SentProtocol Sent;
    bool OvershootPending = false;
    std::string EstCycleText; // "Est. cycle time (s):"

    // The protocol parameters as the "Save data" file records them.
    std::string ProtocolParamText;

    // --- controller settings, status display, RAM dump and temperature recording ---
    ControllerSettings Settings; // PID, LEDs, fan and overshoot read
    StatusDisplay Status;        // "Display Status"
    StatusPoll Poll;             // runs while recording is on
    TemperatureRecording Recording;
    RamDataDump RamDump;
    void ToggleRecording();        // "Start / Stop"
    void OnStatusPollTick();       // timer 1
    void OnSaveDisplayStatus();    // "Save"
    void OnClearDisplayStatus();   // "Clear"
    void DumpRamData();            // "Save TestData"
    void DrawTemperatureHistory(); // "show history"

  private:
    void EnableField(ProtocolField field, bool on) {
        FieldEnabled[static_cast<std::size_t>(field)] = on;
    }
    void LoadConfiguration(const char* missingMessage, bool showMeltRange);
    ExperimentSettings CollectSettings();
    void ApplySettings(const ExperimentSettings& settings);
    void ApplySwitches(const ProtocolSwitches& switches);
    void ReportIgnored(const std::string& path, const std::string& what);

    PageContext& context_;
    CyclerShared shared_;
    Chart* chart_ = nullptr;
    CommandWorkArea workArea_{};
};

} // namespace tavrion
