/*
 * Builds the image group and the position group and wires their controls to the page. User actions
 * reach the page's methods through the PageBinder. The slider's handlers hold references to the
 * page and the binder, so both must outlive the slider. The contrast is reported as a step, a drag
 * or a release, and the page decides what to do with each.
 */
#include "ui/AcquisitionControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <optional>

#include "acquisition/CGraDlg.h"
#include "ui/ImageCanvasView.h"
#include "ui/PageBinder.h"
#include "ui/PageLayout.h"

namespace tavrion::ui {

namespace {

constexpr int ContrastMaximum = 100;

// Line and page steps move the contrast; the thumb moves it when released, not while dragged.
std::optional<ContrastMove> MoveOf(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub:
        return ContrastMove::Step;
    case QAbstractSlider::SliderMove:
        return ContrastMove::Drag;
    // The jumps to either end and SliderNoAction give no move, and the caller then forwards
    // nothing.
    default:
        return std::nullopt;
    }
}

QSlider* ContrastSlider(CGraDlg& page, PageBinder& bind) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName("contrastSlider");
    slider->setAccessibleName("Contrast:");
    // The range must come before the value: Qt's default range ends at 99, so a stored position of
    // 100 would be cut to 99.
    slider->setRange(0, ContrastMaximum);
    slider->setValue(page.ContrastPosition);
    // The slider has moved its thumb when it reports the action, not yet its value.
    QObject::connect(slider, &QAbstractSlider::actionTriggered, [&page, &bind, slider](int action) {
        if (const auto move = MoveOf(action))
            bind.Forward([&] { page.OnContrast(*move, slider->sliderPosition()); });
    });
    QObject::connect(slider, &QAbstractSlider::sliderReleased, [&page, &bind, slider] {
        // With Qt's default tracking the value has followed the thumb by the time it is released,
        // so value() is current here.
        bind.Forward([&] { page.OnContrast(ContrastMove::Release, slider->value()); });
    });
    return slider;
}

} // namespace

QGroupBox* FluorescenceImageGroup(CGraDlg& page, PageBinder& bind) {
    auto* view = new ImageCanvasView;
    view->setObjectName("fluorescenceImage");
    page.SetImageView(*view);
    auto* contrast = new QHBoxLayout;
    contrast->addWidget(new QLabel(QObject::tr("Contrast:")));
    // The stretch of 1 gives the slider the spare width beside its label.
    contrast->addWidget(ContrastSlider(page, bind), 1);
    auto* layout = new QVBoxLayout;
    layout->addWidget(view, 0, Qt::AlignHCenter);
    layout->addLayout(contrast);
    return Group(QObject::tr("Fluorescence image"), layout);
}

QGroupBox* PositionToolsGroup(CGraDlg& page, PageBinder& bind) {
    auto* markers = new QGridLayout;
    // The four buttons form a cross in a 3 by 3 grid, with the middle cell (1, 1) left empty.
    markers->addWidget(bind.Button("up", [&page] { page.OnMarkerUp(); }), 0, 1);
    markers->addWidget(bind.Button("Left", [&page] { page.OnMarkerLeft(); }), 1, 0);
    markers->addWidget(bind.Button("Right", [&page] { page.OnMarkerRight(); }), 1, 2);
    markers->addWidget(bind.Button("Down", [&page] { page.OnMarkerDown(); }), 2, 1);
    auto* layout = new QVBoxLayout;
    layout->addWidget(bind.Check("Test dataposition", page.TestDataPositionChecked,
                                 [&page] { page.OnTestDataPosition(); }));
    layout->addLayout(markers);
    layout->addWidget(bind.Button("Save DP File", [&page] { page.OnSaveDpFile(); }));
    return Group(QObject::tr("Data positions"), layout);
}

} // namespace tavrion::ui
