#pragma once

#include <array>
#include <string>

#include "link/PageContext.h"
#include "link/PageTargets.h"
#include "thermal/protocol/ProtocolDownload.h"
#include "thermal/protocol/ProtocolEditor.h"
#include "thermal/protocol/ProtocolPageState.h"

namespace tavrion {

class Chart;

// The "Cycler parameters" page: the protocol and its download, the configuration file, the
// cycler's settings and status, and temperature recording.
// The protocol's texts, switches and sent values are the page's own state (ProtocolPageState).
class COperationDlg : public CyclerTarget, public ProtocolPageState {
  public:
    explicit COperationDlg(PageContext& context);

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

    // Loads a configuration file; an empty path loads "Config.json" beside the executable.
    void LoadConfiguration(const std::string& path, int flag);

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

    // --- handlers of the configuration file ---
    void OnSaveDefaultConfig(); // "Save default config"
    void OnLoadJson();          // "Load Json" (hidden)

  private:
    PageContext& context_;
    Chart* chart_ = nullptr;
    ProtocolEditor protocolEditor_;
    ProtocolDownload protocolDownload_;
    CommandWorkArea workArea_{};
};

} // namespace tavrion
