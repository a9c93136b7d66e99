#pragma once

class QGroupBox;

namespace tavrion {
class CGraDlg;
}

namespace tavrion::ui {

class PageBinder;

// The "Fluorescence image" view with its "Contrast:" slider.
QGroupBox* FluorescenceImageGroup(CGraDlg& page, PageBinder& bind);
// "Test dataposition", the marker buttons and "Save DP File".
QGroupBox* PositionToolsGroup(CGraDlg& page, PageBinder& bind);

} // namespace tavrion::ui
