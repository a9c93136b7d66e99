/*
 * Runs the dialog on a copy, so modelText changes only when RunModal returns true.
 */
#include "sensor/SerialNumDlg.h"

namespace tavrion {

void SerialNumDlg::Edit(Toolkit& toolkit, std::string& modelText) {
    SerialNumDlg dialog;
    dialog.SerialNumber = modelText;
    if (toolkit.RunModal(dialog))
        modelText = dialog.SerialNumber;
}

} // namespace tavrion
