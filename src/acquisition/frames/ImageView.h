#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "acquisition/frames/PixelFrame.h"
#include "plate/DataPositions.h"
#include "ports/ImageCanvas.h"

namespace tavrion {

// Grey level of a corrected value under contrast divisor `divisor`: value / divisor clamped to
// 0-255; values of 5000 and more carry file metadata, not light, and are drawn at 100.
int GreyLevel(std::int32_t value, int divisor);

// How the operator moved the "Contrast:" slider: the divisor follows steps and a released
// thumb, never a thumb being dragged.
enum class ContrastMove { Step, Drag, Release };
inline constexpr int ContrastStartPosition = 80;
inline constexpr int ContrastStartDivisor = 5;
int DivisorAtPosition(int sliderPosition); // slider positions 0-100

// The "Fluorescence image" box: up to four frames side by side, channel 1 top left, 2 top
// right, 3 bottom left, 4 bottom right. A 12 x 12 frame and a 24 x 24 frame fill the same
// quadrant. Draws nothing until a canvas is attached.
class ImageView {
  public:
    void Attach(ImageCanvas& canvas) { canvas_ = &canvas; }

    void PaintRow(int channel, int row, std::span<const std::int32_t> values, int frameSize,
                  int divisor);
    // Rows and columns 0 .. frameSize - 1 of `frame`.
    void PaintFrame(int channel, const PixelFrame& frame, int frameSize, int divisor);
    void EtchPixel(int channel, const Cell& cell, int frameSize);
    // Text centred on light grey inside an etched frame, over the pixel's square.
    void LabelPixel(int channel, const Cell& cell, int frameSize, const std::string& text);
    void Refresh();

  private:
    CanvasSquare PixelSquare(int channel, int row, int column, int frameSize) const;

    ImageCanvas* canvas_ = nullptr;
};

} // namespace tavrion
