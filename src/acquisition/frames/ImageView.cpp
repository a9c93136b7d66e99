/*
 * Draws corrected pixel values as grey squares on the attached canvas. PixelSquare turns channel,
 * row and column into a square for each drawing method, so painted pixels, etched frames and
 * labels line up. It uses canvas_ without a test, so its callers return early while no canvas is
 * attached.
 */
#include "acquisition/frames/ImageView.h"

#include <algorithm>

namespace tavrion {

namespace {

constexpr std::int32_t MetadataValue = 5000;
constexpr int MetadataGrey = 100;
constexpr CanvasColour LabelBackground{0xEE, 0xEE, 0xEE};
constexpr int SmallFrame = 12;

} // namespace

int GreyLevel(std::int32_t value, int divisor) {
    if (value >= MetadataValue)
        return MetadataGrey;
    // With divisor 5, a value of 1000 gives 200, and values from 1275 up to the metadata limit
    // give 255. The divisor must not be zero.
    return std::clamp(value / divisor, 0, 255);
}

int DivisorAtPosition(int sliderPosition) {
    // Integer division makes the divisor drop by one every seven positions: 0 gives 16, 80 gives
    // 16 - 11 = 5 and 100 gives 2, so it stays above zero over the slider's range.
    return 16 - sliderPosition / 7;
}

CanvasSquare ImageView::PixelSquare(int channel, int row, int column, int frameSize) const {
    const int dpi = canvas_->DotsPerInch();
    const int quadrant = SmallFrame * (dpi / 6);
    // At 96 dots per inch a small frame has 12 squares of 16 and a large one 24 squares of 8, both
    // 192 wide like the quadrant.
    const int size = frameSize == SmallFrame ? dpi / 6 : dpi / 12;
    const int index = channel - 1;
    return {(index % 2) * quadrant + column * size, (index / 2) * quadrant + row * size, size};
}

void ImageView::PaintRow(int channel, int row, std::span<const std::int32_t> values, int frameSize,
                         int divisor) {
    if (!canvas_)
        return;
    // The second bound keeps a span shorter than frameSize from being read past its end.
    for (int k = 0; k < frameSize && k < static_cast<int>(values.size()); ++k) {
        const auto grey =
            static_cast<std::uint8_t>(GreyLevel(values[static_cast<std::size_t>(k)], divisor));
        canvas_->FillSquare(PixelSquare(channel, row, k, frameSize), {grey, grey, grey});
    }
}

void ImageView::PaintFrame(int channel, const PixelFrame& frame, int frameSize, int divisor) {
    for (int row = 0; row < frameSize; ++row)
        PaintRow(channel, row, frame[static_cast<std::size_t>(row)], frameSize, divisor);
}

void ImageView::EtchPixel(int channel, const Cell& cell, int frameSize) {
    if (canvas_)
        canvas_->EtchedFrame(PixelSquare(channel, cell.row, cell.column, frameSize));
}

void ImageView::LabelPixel(int channel, const Cell& cell, int frameSize, const std::string& text) {
    if (!canvas_)
        return;
    const CanvasSquare square = PixelSquare(channel, cell.row, cell.column, frameSize);
    // The fill comes first because it would cover the edge and the text if drawn after them.
    canvas_->FillSquare(square, LabelBackground);
    canvas_->EtchedFrame(square);
    canvas_->CentredText(square, text);
}

void ImageView::Refresh() {
    if (canvas_)
        canvas_->Refresh();
}

} // namespace tavrion
