#include "ui/CyclerSettingsControls.h"

#include <QGroupBox>

#include "thermal/COperationDlg.h"
#include "ui/PageBinder.h"

namespace tavrion::ui {

QGroupBox* CyclerSettingsControls(COperationDlg&, PageBinder&) {
    return new QGroupBox(QObject::tr("Cycler settings"));
}

} // namespace tavrion::ui
