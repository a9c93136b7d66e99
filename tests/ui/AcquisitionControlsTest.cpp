/*
 * Checks that the contrast slider and the marker buttons act on the dialog's data and on the
 * picture. Both groups sit on a bare widget, bound to dlg.Gra; the binder runs each event and then
 * shows the data again. The tests work the widgets themselves and read back the divisor or the
 * painted pixels.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "MainWindowFixture.h"
#include "ui/AcquisitionControls.h"
#include "ui/ImageCanvasView.h"
#include "ui/PageBinder.h"

namespace tavrion::ui {
namespace {

// The image and position groups bound to the Main control page, on a widget of their own.
class AcquisitionControlsTest : public testing::MainWindowFixture {
  protected:
    PageBinder bind{[this](const std::function<void()>& event) {
        event();
        bind.Show();
    }};
    // Declared after bind, so it and its controls are destroyed before the binder they were made
    // with.
    QWidget host;

    AcquisitionControlsTest() {
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(FluorescenceImageGroup(dlg.Gra, bind));
        layout->addWidget(PositionToolsGroup(dlg.Gra, bind));
    }

    QPushButton& Button(const QString& text) {
        for (QPushButton* button : host.findChildren<QPushButton*>())
            if (button->text() == text)
                return *button;
        ADD_FAILURE() << text.toStdString();
        throw std::runtime_error("no button");
    }
};

TEST_F(AcquisitionControlsTest, ContrastFollowsStepsAndTheReleasedThumb) {
    auto& slider = *host.findChild<QSlider*>("contrastSlider");
    EXPECT_EQ(slider.value(), 80);
    // The step takes the slider from 80 to 90, and whole division gives 16 - 12 = 4; at 80 it was
    // 16 - 11 = 5.
    slider.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(dlg.Gra.ContrastDivisor, 4); // 16 - 90 / 7
    slider.setSliderDown(true);
    slider.setSliderPosition(0);
    EXPECT_EQ(dlg.Gra.ContrastDivisor, 4);
    slider.setSliderDown(false);
    EXPECT_EQ(dlg.Gra.ContrastDivisor, 16);
}

TEST_F(AcquisitionControlsTest, MarkerButtonsPaintTheSelectedChannelsFrames) {
    dlg.Trim.ChanChecked = {false, false, false, true};
    dlg.Gra.Frames.ChannelFrames[3][0].fill(1000); // grey 200 at the start divisor 5
    Button("Left").click();
    const auto& view = *host.findChild<ImageCanvasView*>("fluorescenceImage");
    // Each channel has a square two inches wide: the fourth starts this far right and down, while
    // the first, unchecked, keeps the window colour.
    const int quadrant = 2 * view.DotsPerInch();
    EXPECT_EQ(view.Image().pixelColor(quadrant + 1, quadrant + 1), QColor(200, 200, 200));
    EXPECT_EQ(view.Image().pixelColor(1, 1), view.palette().color(QPalette::Window));
}

} // namespace
} // namespace tavrion::ui
