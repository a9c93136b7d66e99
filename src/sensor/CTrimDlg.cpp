#include "sensor/CTrimDlg.h"

namespace tavrion {

CTrimDlg::CTrimDlg(PageContext& context, CalibrationState& calibration,
                   MainControlTarget& mainControl)
    : context_(context), calibration_(calibration), mainControl_(mainControl) {}

// Sensor control and the flash image join this page with the sensor subsystem; until then the
// page keeps all four channels selected and sends nothing.
void CTrimDlg::OnImagerReply() {}
std::uint8_t CTrimDlg::ReadChannelMask() { return ChannelMask; }
void CTrimDlg::ApplyGainAndIntegrationTimes() {}
void CTrimDlg::ResetSensorParameters() {}
std::string CTrimDlg::ReadTrimFromFlash() { return {}; }

} // namespace tavrion
