#pragma once

#include <string>

#include "ports/Toolkit.h"

namespace tavrion {

class CTavrionDlg;

// The "Save data" dialog: who made the protocol and the file to keep it in. OK hands both to
// the main window, which writes the file before the dialog closes.
class CParsaveDlg : public DialogLogic {
  public:
    explicit CParsaveDlg(CTavrionDlg& mainWindow) : mainWindow_(mainWindow) {}
    std::string_view Template() const override { return "SaveData"; }

    void OnOK();

    std::string CreatorName;
    std::string FileName;

  private:
    CTavrionDlg& mainWindow_;
};

} // namespace tavrion
