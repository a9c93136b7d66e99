/*
 * Hands the dialog's two fields to the main window before asking it to write.
 */
#include "shell/CParsaveDlg.h"

#include "shell/CTavrionDlg.h"

namespace tavrion {

void CParsaveDlg::OnOK() {
    mainWindow_.SaveContentText = CreatorName;
    mainWindow_.SaveFileName = FileName;
    mainWindow_.OnSaveData();
}

} // namespace tavrion
