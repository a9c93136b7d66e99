/*
 * Lets the operator choose the file for one setup field; a field outside 0 to 4 is ignored, and
 * without a choice the old path stays.
 */
#include "acquisition/IntTimeDlg.h"

namespace tavrion {

void IntTimeDlg::OnLoad(int field) {
    if (field < 0 || field > PositionField)
        return;
    FileChooserRequest request;
    request.title = "Download Filename...";
    request.filter = field == PositionField ? "INI(*.ini)|*.ini|All Files (*.*)|*.*||"
                                            : "DAT(*.dat)|*.dat|All Files (*.*)|*.*||";
    if (const auto chosen = toolkit_.ChooseFile(request))
        Paths[static_cast<std::size_t>(field)] = *chosen;
}

} // namespace tavrion
