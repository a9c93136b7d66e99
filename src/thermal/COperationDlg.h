#pragma once

#include <string>

#include "link/PageContext.h"
#include "link/PageTargets.h"
#include "plate/Plate.h"
#include "plate/ThresholdFraction.h"
#include "plate/WellSeries.h"
#include "thermal/protocol/ProtocolDownload.h"
#include "thermal/protocol/ProtocolEditor.h"
#include "thermal/protocol/ProtocolPageState.h"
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
    Plate& plate;      // an experiment file carries it
};

// The "Cycler parameters" page: the protocol and its download, the configuration file, the
// cycler's settings and status, and temperature recording.
// The protocol's texts, switches and sent values are the page's own state (ProtocolPageState).
class COperationDlg : public CyclerTarget, public ProtocolPageState {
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

    // --- the protocol: its fields, switches, preview, parameter file and download ---
    // The page's chart: the protocol preview and the temperature history share it. Opening
    // the chart gives it its axes and legend and draws the preview.
    void SetChart(Chart& chart);
    void OnFieldLeave(ProtocolField field);
    void OnAnnealing2Switch(); // "Enable annealing2"
    void OnExtensionSwitch();  // "Enable extension"
    void OnMaxRampSwitch();    // "Max Ramp"
    void OnShowSimulation();   // "Show simulation"
    void OnSaveProtocol();     // "Save" (hidden)
    void OnLoadProtocol();     // "Load" (hidden)
    // Simulates the protocol in the edit boxes, draws it and sets EstCycleSeconds.
    void DrawProtocolPreview();
    // Sends the four overshoot fields to the thermal board ("Commit", and a run start while
    // OvershootPending is set).
    void CommitOvershoot();
    void StartRun();
    void StopRun();
    // The sent protocol's defaults, after the instrument was found, unless a run is counting.
    void ResetSentProtocol();

    // --- the configuration file ---
    // "Config.json" beside the executable: read after the instrument was looked for.
    void LoadDefaultConfiguration();
    // Another configuration file, taken in as the default one is.
    void LoadConfigurationFile(const std::string& path);
    // The configuration and, with data, the run's well series.
    void WriteExperimentFile(const std::string& path, bool withData);
    // Takes a configuration or experiment file into the page, the imager page's settings,
    // the thresholds and the well series.
    void ReadExperimentFile(const std::string& path);
    std::string ConfigurationPath() const;
    // The settings in force as a run's experiment file keeps them, without its values.
    std::string SettingsText() const;
    // The run archive a configuration names; empty when none did.
    std::string ArchiveUrl;
    void OnSaveDefaultConfig(); // "Save default config"
    void OnLoadJson();          // "Load Json" (hidden)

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
    void LoadConfiguration(const std::string& path, const char* missingMessage, bool showMeltRange);
    ExperimentSettings CollectSettings(bool withPlate);
    ExperimentSettings SettingsInForce() const;
    void ApplySettings(const ExperimentSettings& settings);
    void ApplySwitches(const ProtocolSwitches& switches);
    void ReportIgnored(const std::string& path, const std::string& what);

    PageContext& context_;
    CyclerShared shared_;
    Chart* chart_ = nullptr;
    ProtocolEditor protocolEditor_;
    ProtocolDownload protocolDownload_;
    CommandWorkArea workArea_{};
};

} // namespace tavrion
