#pragma once

class QGroupBox;

namespace tavrion {
class COperationDlg;
}

namespace tavrion::ui {

class PageBinder;

// The cycler page's controller settings (PID, zone, LEDs, overshoot, fan), its status display
// with temperature recording, "show history" and the RAM data dump.
QGroupBox* CyclerSettingsControls(COperationDlg& page, PageBinder& bind);

} // namespace tavrion::ui
