#pragma once

class QGroupBox;

namespace tavrion {
class CTrimDlg;
}

namespace tavrion::ui {

class PageBinder;

// The imager page's service controls: register selectors, "Reset all parameters", the Set
// buttons, the Sensor and frame radios and the temperature readings. The group shows only
// while the page lets its service controls show.
QGroupBox* ImagerServiceControls(CTrimDlg& page, PageBinder& bind);

} // namespace tavrion::ui
