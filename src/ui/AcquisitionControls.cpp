#include "ui/AcquisitionControls.h"

#include <QGroupBox>

#include "acquisition/CGraDlg.h"
#include "ui/PageBinder.h"

namespace tavrion::ui {

QGroupBox* FluorescenceImageGroup(CGraDlg&, PageBinder&) {
    return new QGroupBox(QObject::tr("Fluorescence image"));
}

QGroupBox* PositionToolsGroup(CGraDlg&, PageBinder&) {
    return new QGroupBox(QObject::tr("Data positions"));
}

} // namespace tavrion::ui
