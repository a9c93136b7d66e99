#pragma once

#include <string>

#include "link/PageContext.h"
#include "link/PageTargets.h"

namespace tavrion {

// The "Cycler parameters" page: the protocol and its download, the configuration file, the
// cycler's settings and status, and temperature recording.
class COperationDlg : public CyclerTarget {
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

    // Shows the protocol's defaults after the instrument was found.
    void RefreshProtocolDefaults();
    // Loads a configuration file; an empty path loads "Config.json" beside the executable.
    void LoadConfiguration(const std::string& path, int flag);

    // The protocol parameters as the "Save data" file records them.
    std::string ProtocolParamText;

  private:
    PageContext& context_;
    CommandWorkArea workArea_{};
};

} // namespace tavrion
