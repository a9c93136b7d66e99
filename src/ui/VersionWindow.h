#pragma once

#include <string>

#include <QDialog>

namespace tavrion::ui {

// The "Version" window: the firmware version text at the time it opened. Modeless; it deletes
// itself when closed.
class VersionWindow : public QDialog {
  public:
    VersionWindow(const std::string& versionText, QWidget* parent);
};

} // namespace tavrion::ui
